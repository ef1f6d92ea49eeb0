#!/bin/bash
# Save states in the real window under Xvfb: F5 saves, the sprite is moved away, F7 brings the
# picture back to the saved one; the state file lies beside the image and the headless host
# resumes from it.
# Arguments: build directory, source directory, test images directory.
set -u
BUILD=$1
WORK=$(mktemp -d)
# The controls file goes here, never into the home of whoever runs the tests.
export XDG_CONFIG_HOME=$WORK/config
export SDL_AUDIODRIVER=dummy
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cleanup() {
    [ -n "${EMU:-}" ] && kill "$EMU" 2>/dev/null
    [ -n "${WM:-}" ] && kill "$WM" 2>/dev/null
    [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null
    [ -n "${KEEP:-}" ] && cp "$WORK"/*.png "$KEEP"/ 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

XSERVER_FIRST=141
XSERVER_SIZE=640x480
. "$2/tests/scripts/lib/xserver.sh"
xserver_start

cp "$BUILD/demo.nes" "$WORK/demo.nes"
"$BUILD/ombrix" "$WORK/demo.nes" >"$WORK/emu.log" 2>&1 &
EMU=$!
WINDOW=""
for _ in $(seq 100); do
    WINDOW=$(xdotool search --name "Ombrix v0.97J RC1" 2>/dev/null | head -1)
    [ -n "$WINDOW" ] && break
    sleep 0.1
done
[ -n "$WINDOW" ] || { fail "no window titled Ombrix v0.97J RC1"; cat "$WORK/emu.log"; exit 1; }
sleep 2

# The ship's red (console colour $16, exactly: the surface's palette holds the master colours),
# and the box around it.
SPRITE_COLOUR="#D82800"
sprite_box() {
    convert "$1" -fill black +opaque "$SPRITE_COLOUR" -fill white -opaque "$SPRITE_COLOUR" \
        -format "%@" info: 2>/dev/null
}
shot() { import -window root "$WORK/$1.png"; sprite_box "$WORK/$1.png"; }
hold() { xdotool keydown --window "$WINDOW" "$1"; sleep "$2"; xdotool keyup --window "$WINDOW" "$1"; sleep 0.3; }

# Pixels that differ between two screenshots inside a region (WxH+X+Y).
differ() { compare -metric AE -extract "$3" "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 | cut -d' ' -f1; }
# Power-on count and help, still while the game runs: the picture's rows 30-75, below the
# on-screen messages (which say what each key did, and so differ) and above the split where
# the stars scroll. Full screen on 640x480 shows the picture at the largest scale that fits,
# 2, centred by itself (the border off screen): 512 x 480 at (64, 0).
TOP=512x92+64+60

# Move away from the start position first, so the saved picture is not the power-on one.
# The stars and hills scroll on in real time, so only what stands still is compared: the
# ship, which moves only when told, and the top of the picture.
hold Down 0.5
xdotool key --window "$WINDOW" F5
sleep 0.3
saved=$(shot saved)
[ -s "$WORK/demo.ss1" ] || fail "F5 wrote no demo.ss1 beside the image"
grep -q "Saved the state to" "$WORK/emu.log" || fail "no message for the save"

hold Right 1
moved=$(shot moved)
[ "$moved" != "$saved" ] || fail "the sprite did not move after the save ($saved)"

xdotool key --window "$WINDOW" F7
sleep 0.3
back=$(shot back)
if [ "$back" = "$saved" ]; then
    echo "ok: sprite at $saved, moved to $moved, back at $back after F7"
else
    fail "after F7 the sprite is at $back, not at the saved $saved"
fi
[ "$(differ saved back $TOP)" = 0 ] || fail "the top of the picture changed after F7"
# F9, the reset button: the game boots again and counts one more power-on.
xdotool key --window "$WINDOW" F9
sleep 0.5
shot reset >/dev/null
[ "$(differ back reset $TOP)" != 0 ] || fail "F9 did not boot the game again (same power-on count)"

# Slot 2 is empty: F8 then F7 is refused and the game goes on where it is.
xdotool key --window "$WINDOW" F8
sleep 0.3
xdotool key --window "$WINDOW" F7
sleep 0.5
grep -q "Can't read the state .*demo.ss2" "$WORK/emu.log" || fail "no message for the empty slot"
kill -0 "$EMU" 2>/dev/null || fail "the emulator ended on an empty slot"

xdotool key --window "$WINDOW" Escape
for _ in $(seq 50); do kill -0 "$EMU" 2>/dev/null || break; sleep 0.1; done
kill -0 "$EMU" 2>/dev/null && fail "Escape did not end the program"
wait "$EMU" 2>/dev/null; EMU=""

# The window's state is the headless host's too.
"$BUILD/ombrix-headless" "$WORK/demo.nes" --frames 2 --load-state "$WORK/demo.ss1" \
    >"$WORK/headless.log" 2>&1 || fail "the headless host refused the window's state: $(cat "$WORK/headless.log")"

[ "$failures" = 0 ] && echo "ok: save-state window test"
exit $((failures > 0))
