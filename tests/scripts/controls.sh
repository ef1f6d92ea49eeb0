#!/bin/bash
# The player's controls in the real window, under Xvfb: pause, fast-forward, screenshots,
# a remapped key from the controls file, the second controller, short taps; and no window
# at all for a bad image.
# Arguments: build directory, source directory, test images directory.
set -u
BUILD=$1
WORK=$(mktemp -d)
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME=$WORK/config
CONF=$XDG_CONFIG_HOME/ombrix/ombrix.conf
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

cleanup() {
    [ -n "${EMU:-}" ] && kill "$EMU" 2>/dev/null
    [ -n "${WM:-}" ] && kill "$WM" 2>/dev/null
    [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

XSERVER_FIRST=141
XSERVER_SIZE=640x480
. "$2/tests/scripts/lib/xserver.sh"
xserver_start

cp "$BUILD/demo.nes" "$WORK/demo.nes"
cp "$BUILD/fixtures/pads.nes" "$WORK/pads.nes"
cp "$BUILD/fixtures/latch_tiles.nes" "$WORK/tiles.nes"

# Starts the emulator on an image (border 0) in a window (-w), so a capture of the window is
# the picture pixel for pixel. Sets EMU and WINDOW.
start() {
    "$BUILD/ombrix" "$@" -b 0 -w >"$WORK/emu.log" 2>&1 &
    EMU=$!
    WINDOW=""
    for _ in $(seq 100); do
        WINDOW=$(xdotool search --name "Ombrix v0.97J RC1" 2>/dev/null | head -1)
        [ -n "$WINDOW" ] && break
        sleep 0.1
    done
    [ -n "$WINDOW" ] || { fail "no window for $*"; cat "$WORK/emu.log"; return 1; }
    sleep 1
}
stop() {
    [ -n "${WINDOW:-}" ] && xdotool key --window "$WINDOW" Escape
    for _ in $(seq 50); do kill -0 "$EMU" 2>/dev/null || break; sleep 0.1; done
    kill "$EMU" 2>/dev/null
    wait "$EMU" 2>/dev/null
    EMU=""
    # The closed window never took Escape's release: let it go, or the server repeats it.
    xdotool keyup Escape 2>/dev/null
    WINDOW=""
}
shot() { import -window "$WINDOW" "$1"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 | sed 's/ .*//'; }
# Left edge of the ship: the first column holding its red (console colour $16).
ship_x() {
    convert "$1" -fill black +opaque "#D82800" -fill white -opaque "#D82800" -format "%@" info: |
        sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+.*/\1/'
}
hold() {  # hold SECONDS KEY...
    local seconds=$1 key
    shift
    for key in "$@"; do xdotool keydown --window "$WINDOW" "$key"; done
    sleep "$seconds"
    for key in "$@"; do xdotool keyup --window "$WINDOW" "$key"; done
    sleep 0.2
}

# --- The first run writes the controls file with the built-in controls and comments.
start "$WORK/demo.nes" || exit 1
if grep -qx "pad1.a = x" "$CONF" && grep -qx "pad2.right = l" "$CONF" && grep -q "^# " "$CONF"; then
    pass "the controls file was created with the defaults"
else
    fail "no controls file with the defaults at $CONF"
fi

# --- Pause: the demo scrolls, so two captures a second apart differ; paused, they are equal.
shot "$WORK/run1.png"; sleep 1; shot "$WORK/run2.png"
[ "$(differing "$WORK/run1.png" "$WORK/run2.png")" != 0 ] || fail "the demo does not move unpaused"
xdotool key --window "$WINDOW" p
sleep 0.5
shot "$WORK/pause1.png"; sleep 1; shot "$WORK/pause2.png"
d=$(differing "$WORK/pause1.png" "$WORK/pause2.png")
[ "$d" = 0 ] && pass "paused: two captures a second apart are equal" ||
    fail "paused, yet $d pixels changed in a second"
convert "$WORK/pause1.png" -crop 60x14+0+0 -format %c histogram:info:- | grep -qi "#F8F8F8" &&
    pass "\"Paused\" is shown over the picture" || fail "no message over the paused picture"
# A state saved while paused is written at once.
xdotool key --window "$WINDOW" F5
sleep 0.5
[ -s "$WORK/demo.ss1" ] && pass "F5 while paused saved the state" || fail "F5 while paused wrote no demo.ss1"
# The window still answers while paused: Alt+Return goes full screen and back.
xdotool key --window "$WINDOW" alt+Return; sleep 1
w=$(xwininfo -id "$WINDOW" | awk '/Width:/{print $2}')
xdotool key --window "$WINDOW" alt+Return; sleep 1
[ "$w" = 640 ] && pass "paused, the window still answers" || fail "paused, Alt+Return gave width $w"
xdotool key --window "$WINDOW" p
sleep 0.5
shot "$WORK/resumed1.png"; sleep 0.5; shot "$WORK/resumed2.png"
[ "$(differing "$WORK/resumed1.png" "$WORK/resumed2.png")" != 0 ] && pass "p again resumes" ||
    fail "the game did not resume"

# --- A tap shorter than a frame still reaches the game: each of eight taps of Right (through
# XTEST, the way a real keyboard's keys arrive, 1 ms from press to release) moves the ship.
# Frames run in bursts between the sound device's buffers, so a tap may span two of them.
xdotool windowactivate --sync "$WINDOW" 2>/dev/null || xdotool windowfocus --sync "$WINDOW"
x=$(ship_x "$WORK/resumed2.png")
moves=""
lost=0
for _ in 1 2 3 4 5 6 7 8; do
    xdotool keydown Right sleep 0.001 keyup Right
    sleep 0.2
    shot "$WORK/tapped.png"
    next=$(ship_x "$WORK/tapped.png")
    moves="$moves $((next - x))"
    [ "$next" -gt "$x" ] || lost=$((lost + 1))
    x=$next
done
[ "$lost" = 0 ] && pass "each of eight 1 ms taps moved the ship (by$moves)" ||
    fail "$lost of eight 1 ms taps did not move the ship (moves:$moves)"

# --- Fast-forward: Tab held with Right for 0.4 s takes the ship to its right limit (x 232),
# 96 frames away, which takes 1.6 s at the console's speed.
hold 0.4 Tab Right
shot "$WORK/fast.png"
x=$(ship_x "$WORK/fast.png")
[ "$x" -ge 200 ] && pass "Tab held ran faster than real time (ship at x $x)" ||
    fail "with Tab held 0.4 s of Right took the ship only to x $x"
# Never a slower game afterwards: a second of Left covers at least 80 pixels (40 frames).
hold 1 Left
shot "$WORK/after_fast.png"
x2=$(ship_x "$WORK/after_fast.png")
[ "$((x - x2))" -ge 80 ] && pass "after fast-forward, a second of Left moved $((x - x2)) pixels" ||
    fail "after fast-forward, a second of Left moved only $((x - x2)) pixels"
stop

# --- F12: a PNG beside the image, numbered, equal to the headless picture of the same
# (still) frame, without the on-screen message that the window shows.
"$BUILD/ombrix-headless" "$WORK/tiles.nes" --frames 60 --screenshot "$WORK/headless.png"
start "$WORK/tiles.nes" || exit 1
xdotool key --window "$WINDOW" F12
sleep 0.3
shot "$WORK/with_message.png"
xdotool key --window "$WINDOW" F12
sleep 0.3
stop
if [ ! -s "$WORK/tiles-1.png" ] || [ ! -s "$WORK/tiles-2.png" ]; then
    fail "F12 did not write tiles-1.png and tiles-2.png beside the image"
else
    d=$(differing "$WORK/tiles-1.png" "$WORK/headless.png")
    [ "$d" = 0 ] && pass "F12 wrote the headless picture of the frame" ||
        fail "the F12 picture differs from the headless one in $d pixels"
    d=$(differing "$WORK/tiles-1.png" "$WORK/with_message.png")
    [ "$d" != 0 ] && pass "the window showed a message the PNG does not hold ($d pixels)" ||
        fail "no on-screen message after F12"
fi

# --- The controls file: Right moved to d, a bad line reported with its number and ignored.
printf '# mine\npad1.jump = q\npad1.right = d\npad2.left = escape\n' >"$CONF"
start "$WORK/demo.nes" || exit 1
grep -qF "ombrix.conf:2: unknown control \"pad1.jump\"" "$WORK/emu.log" &&
    grep -qF "ombrix.conf:4: the key \"escape\" is kept for the emulator itself" "$WORK/emu.log" &&
    pass "bad lines reported with their numbers" || { fail "bad lines not reported:"; cat "$WORK/emu.log"; }
shot "$WORK/remap0.png"
hold 0.5 d
shot "$WORK/remap1.png"
hold 0.5 Right
shot "$WORK/remap2.png"
a=$(ship_x "$WORK/remap0.png"); b=$(ship_x "$WORK/remap1.png"); c=$(ship_x "$WORK/remap2.png")
[ "$b" -gt "$a" ] && pass "the remapped key d moved the ship ($a to $b)" ||
    fail "the remapped key d did not move the ship ($a to $b)"
[ "$c" = "$b" ] && pass "Right, unbound now, no longer moves it" || fail "Right still moved the ship ($b to $c)"
stop
rm -f "$CONF"

# --- The second controller: its keys light controller 2's row of the fixture, the arrow
# keys controller 1's. Square i of row r covers columns 32 + 24 i.. and lines 80 + 64 r..
lit() {  # lit FILE ROW BUTTON: 1 when that square shows its colour
    local colour="#F8F8F8"
    [ "$2" = 2 ] && colour="#48D848"
    convert "$1" -crop "4x4+$((34 + 24 * $3))+$((82 + 64 * ($2 - 1)))" -format %c histogram:info:- |
        grep -qi "$colour" && echo 1 || echo 0
}
start "$WORK/pads.nes" || exit 1
xdotool keydown --window "$WINDOW" l h; sleep 0.3
shot "$WORK/pad2.png"
xdotool keyup --window "$WINDOW" l h; xdotool keydown --window "$WINDOW" Right; sleep 0.3
shot "$WORK/pad1.png"
xdotool keyup --window "$WINDOW" Right
stop
got="$(lit "$WORK/pad2.png" 2 7)$(lit "$WORK/pad2.png" 2 0)$(lit "$WORK/pad2.png" 1 7)$(lit "$WORK/pad1.png" 1 7)$(lit "$WORK/pad1.png" 2 7)"
[ "$got" = 11010 ] && pass "l and h reach controller 2 (Right, A), the arrows controller 1" ||
    fail "controller squares (pad 2 Right, pad 2 A, pad 1 Right; then pad 1 Right, pad 2 Right): $got, want 11010"

# --- A bad image never opens a window: the program is watched until it ends.
printf 'NES\x1a\x02\x01' >"$WORK/short.nes"
"$BUILD/ombrix" "$WORK/short.nes" >"$WORK/bad.log" 2>&1 &
BAD=$!
seen=0
while kill -0 "$BAD" 2>/dev/null; do
    xdotool search --name "Ombrix" >/dev/null 2>&1 && seen=1
done
wait "$BAD"; status=$?
xdotool search --name "Ombrix" >/dev/null 2>&1 && seen=1
[ "$status" = 1 ] && [ "$seen" = 0 ] && grep -q "is cut short" "$WORK/bad.log" &&
    pass "a bad image: its message, status 1, no window" ||
    fail "a bad image: status $status, window seen $seen, output: $(cat "$WORK/bad.log")"

[ "$failures" = 0 ] && echo "ok: controls test"
exit $((failures > 0))
