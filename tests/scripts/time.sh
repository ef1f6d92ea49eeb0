#!/bin/bash
# Time control in the real window under Xvfb, read from a fixture that draws its frame count
# (tests/asm/frame_count.s) in F12 screenshots: Backspace held 2 s goes back about 120 frames
# and the game then runs forward again; Tab held 2 s runs about 8 x 60 frames; frame advance
# moves exactly one frame per press; a movie recorded in the window replays in the headless
# host to the same picture. Real-time figures are ranges, never exact.
# Arguments: build directory, source directory, test images directory.
set -u
BUILD=$1
WORK=$(mktemp -d)
export SDL_AUDIODRIVER=dummy
# The controls file goes here, never into the home of whoever runs the tests.
export XDG_CONFIG_HOME=$WORK/config
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cleanup() {
    [ -n "${EMU:-}" ] && kill "$EMU" 2>/dev/null
    [ -n "${WM:-}" ] && kill "$WM" 2>/dev/null
    [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null
    [ -n "${KEEP:-}" ] && cp -r "$WORK" "$KEEP"
    rm -rf "$WORK"
}
trap cleanup EXIT

XSERVER_FIRST=191
XSERVER_SIZE=640x480
. "$2/tests/scripts/lib/xserver.sh"
xserver_start

cp "$BUILD/fixtures/frame_count.nes" "$WORK/count.nes"

# start ARGUMENT...: the window on the fixture; sets EMU and WINDOW.
start() {
    "$BUILD/ombrix" "$WORK/count.nes" -w "$@" >>"$WORK/emu.log" 2>&1 &
    EMU=$!
    WINDOW=""
    for _ in $(seq 100); do
        WINDOW=$(xdotool search --name "Ombrix v0.97J RC1" 2>/dev/null | head -1)
        [ -n "$WINDOW" ] && break
        sleep 0.1
    done
    [ -n "$WINDOW" ] || { fail "no window"; cat "$WORK/emu.log"; exit 1; }
    sleep 1
}
stop() {
    xdotool key --window "$WINDOW" Escape
    for _ in $(seq 50); do kill -0 "$EMU" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$EMU" 2>/dev/null && fail "Escape did not end the program"
    wait "$EMU"; STATUS=$?; EMU=""
    # The closed window never took Escape's release: let it go, or the server repeats it.
    xdotool keyup Escape 2>/dev/null
}

# The count a picture shows: the 16 tiles of row 14 from column 8, bit 15 first.
count_in() {
    convert "$1" -crop 128x1+64+116 +repage txt:- 2>/dev/null | awk -F'[,: ]+' '
        NR > 1 && $1 % 8 == 4 { bits[int($1 / 8)] = ($0 ~ /#FFFFFF|#F8F8F8/) ? 1 : 0 }
        END { n = 0; for (i = 0; i < 16; i++) n = n * 2 + bits[i]; print n }'
}
# F12, then COUNT is the count in the screenshot it wrote (count-N.png, N counting up).
SHOTS=0
shot() {
    SHOTS=$((SHOTS + 1))
    COUNT=0
    xdotool key --window "$WINDOW" F12
    for _ in $(seq 50); do [ -s "$WORK/count-$SHOTS.png" ] && break; sleep 0.05; done
    [ -s "$WORK/count-$SHOTS.png" ] || { fail "F12 wrote no count-$SHOTS.png"; return; }
    sleep 0.1
    COUNT=$(count_in "$WORK/count-$SHOTS.png")
}
in_range() {  # in_range WHAT VALUE LOW HIGH
    if [ "$2" -ge "$3" ] && [ "$2" -le "$4" ]; then
        echo "ok: $1 $2 (expected $3-$4)"
    else
        fail "$1 $2, expected $3-$4"
    fi
}

start
sleep 3
shot; before=$COUNT
xdotool keydown --window "$WINDOW" BackSpace
sleep 2
shot; during=$COUNT
xdotool keyup --window "$WINDOW" BackSpace
sleep 1
shot; after=$COUNT
in_range "frames gone back by holding Backspace 2 s:" $((before - during)) 80 170
in_range "frames run in the second after letting go:" $((after - during)) 40 80

shot; before=$COUNT
xdotool keydown --window "$WINDOW" Tab
sleep 2
xdotool keyup --window "$WINDOW" Tab
shot; after=$COUNT
in_range "frames run by holding Tab 2 s:" $((after - before)) 380 620

xdotool key --window "$WINDOW" backslash
sleep 0.3
shot; paused=$COUNT
sleep 0.5
shot; again=$COUNT
[ "$again" = "$paused" ] || fail "frame advance did not pause: $paused then $again"
steps=""
for n in 1 2 3; do
    xdotool key --window "$WINDOW" backslash
    sleep 0.2
    shot
    steps="$steps $((COUNT - paused))"
done
[ "$steps" = " 1 2 3" ] && echo "ok: frame advance, frames$steps" ||
    fail "frame advance moved by$steps frames, not 1 2 3"
stop
[ "$STATUS" = 0 ] || fail "exit status $STATUS"

# A movie recorded in the window, with the controller and a rewind in it, replays in the
# headless host to the same picture (paused on the last frame before quitting, so the
# screenshot is the movie's last picture).
rm -f "$WORK"/count-*.png
SHOTS=0
start --record "$WORK/take.fm2"
xdotool keydown --window "$WINDOW" Right; sleep 0.5; xdotool keydown --window "$WINDOW" x
sleep 0.5
xdotool keyup --window "$WINDOW" Right
xdotool keydown --window "$WINDOW" BackSpace; sleep 0.3; xdotool keyup --window "$WINDOW" BackSpace
sleep 0.5
xdotool keyup --window "$WINDOW" x
xdotool key --window "$WINDOW" backslash
sleep 0.3
shot; window_count=$COUNT
stop
[ "$STATUS" = 0 ] || fail "exit status $STATUS after recording"
grep -q "Movie .*take.fm2 written" "$WORK/emu.log" || fail "no message for the movie written"
frames=$(grep -c '^|' "$WORK/take.fm2")
grep -q "^rerecordCount [1-9]" "$WORK/take.fm2" || fail "the rewind counted no rerecord"
"$BUILD/ombrix-headless" "$WORK/count.nes" --play "$WORK/take.fm2" \
    --screenshot "$WORK/headless.png" >"$WORK/headless.log" 2>&1 ||
    fail "the headless host refused the window's movie: $(cat "$WORK/headless.log")"
pixels=$(compare -metric AE "$WORK/count-1.png" "$WORK/headless.png" null: 2>&1 | cut -d' ' -f1)
if [ "$pixels" = 0 ]; then
    echo "ok: the window's movie ($frames frames, count $window_count) replays headless to the same picture"
else
    fail "the headless replay of the window's movie differs in $pixels pixels (count $window_count vs $(count_in "$WORK/headless.png"))"
fi

# F10 records from the current moment: the movie starts from a state kept beside it, and
# replays headless from there to the same picture.
rm -f "$WORK"/count-*.png
SHOTS=0
start
sleep 1
xdotool key --window "$WINDOW" F10
sleep 0.3
xdotool keydown --window "$WINDOW" Left; sleep 0.4; xdotool keyup --window "$WINDOW" Left
xdotool key --window "$WINDOW" backslash
sleep 0.3
shot; window_count=$COUNT
stop
[ -s "$WORK/count-1.fm2" ] || fail "F10 wrote no count-1.fm2 beside the image"
state=$(awk '/^ombrixState /{print $2}' "$WORK/count-1.fm2")
[ -n "$state" ] && [ -s "$WORK/$state" ] || fail "no start state named in count-1.fm2 beside it"
"$BUILD/ombrix-headless" "$WORK/count.nes" --play "$WORK/count-1.fm2" \
    --screenshot "$WORK/here.png" >"$WORK/headless.log" 2>&1 ||
    fail "the headless host refused the F10 movie: $(cat "$WORK/headless.log")"
pixels=$(compare -metric AE "$WORK/count-1.png" "$WORK/here.png" null: 2>&1 | cut -d' ' -f1)
[ "$pixels" = 0 ] && echo "ok: the movie from the moment of F10 (count $window_count) replays headless" ||
    fail "the F10 movie's headless replay differs in $pixels pixels"

# Played back in the window, the movie ends on the same picture, then the player has the
# controllers back.
start --play "$WORK/take.fm2"
sleep $(( frames / 60 + 2 ))
grep -q "ended after $frames frames: the controllers are yours" "$WORK/emu.log" ||
    fail "no message at the end of the movie"
stop

# The other way round: a movie recorded by the headless host from a script plays in the
# window. Paused a little after its end (no key held since), the window's picture is the
# headless host's at the same frame: the count shown gives the frame (two more than the count,
# as the first movie above showed).
printf '0\n20 Right\n50 Right A\n80 Left\n110\n' >"$WORK/script.txt"
"$BUILD/ombrix-headless" "$WORK/count.nes" --frames 130 --input "$WORK/script.txt" \
    --record "$WORK/headless.fm2" >"$WORK/headless.log" 2>&1 || fail "headless --record failed"
rm -f "$WORK"/count-*.png
SHOTS=0
start --play "$WORK/headless.fm2"
sleep 3
xdotool key --window "$WINDOW" backslash
sleep 0.3
shot; played=$COUNT
stop
"$BUILD/ombrix-headless" "$WORK/count.nes" --play "$WORK/headless.fm2" --frames $((played + 2)) \
    --screenshot "$WORK/there.png" >"$WORK/headless.log" 2>&1 || fail "headless --play failed"
pixels=$(compare -metric AE "$WORK/count-1.png" "$WORK/there.png" null: 2>&1 | cut -d' ' -f1)
[ "$pixels" = 0 ] && echo "ok: the headless host's movie plays in the window to the same picture (count $played)" ||
    fail "the headless movie in the window differs from the headless picture in $pixels pixels (count $played)"

[ "$failures" = 0 ] && echo "ok: time control window test"
exit $((failures > 0))
