#!/bin/bash
# The player's program under Xvfb: the game list on a folder (a bad image keeps its place and
# says why, Return starts the next one, F2 comes back to the list with it first and the battery
# saved), F1 shows the keys, the first start says how to get help, and messages grow with the
# picture's scale.
# Arguments: build directory, source directory, test images directory.
set -u
BUILD=$1
WORK=${KEEP:-$(mktemp -d)}
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME=$WORK/config
export XDG_STATE_HOME=$WORK/state
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cleanup() {
    [ -n "${EMU:-}" ] && kill "$EMU" 2>/dev/null
    [ -n "${WM:-}" ] && kill "$WM" 2>/dev/null
    [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null
    [ -n "${KEEP:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

XSERVER_FIRST=141
XSERVER_SIZE=1280x1024
. "$2/tests/scripts/lib/xserver.sh"
xserver_start

# shot FILE: the window WIN as a picture; fails (rather than waiting for ever) when the window
# went away or the capture hangs.
shot() {
    [ -n "$WIN" ] && kill -0 "$EMU" 2>/dev/null && timeout 20 import -window "$WIN" "$1"
}
# window TITLE: waits for a window of that title, sets WIN ("" when none came).
window() {
    WIN=""
    for _ in $(seq 100); do
        WIN=$(xdotool search --name "^Ombrix v0.97J RC1 - $1\$" 2>/dev/null | head -1)
        [ -n "$WIN" ] && return 0
        sleep 0.1
    done
    return 1
}
# pixels FILE COLOUR: how many pixels of FILE are exactly COLOUR.
pixels() {
    convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format "%[fx:mean*w*h]" info: |
        awk '{printf "%d", $1 + 0.5}'
}
# rows FILE COLOUR: the height of the box around the pixels of that colour (0 when none).
rows() {
    [ "$(pixels "$1" "$2")" -gt 0 ] || { echo 0; return; }
    convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -trim -format "%h" info: 2>/dev/null
}
WHITE="#F8F8F8"   # the messages' ink, console colour $30
CURSOR="#0000A8"  # the list's cursor line, console colour $02
ORANGE="#F0B838"  # the demo's title, console colour $28
finish() {  # ends the emulator with Escape, sets STATUS
    [ -n "$WIN" ] && xdotool key --window "$WIN" Escape
    for _ in $(seq 50); do kill -0 "$EMU" 2>/dev/null || break; sleep 0.1; done
    kill "$EMU" 2>/dev/null
    wait "$EMU"
    STATUS=$?
    # A window that closes on the key press never takes its release: the server would keep
    # Escape down and repeat it into the next window, which then quits at once.
    xdotool keyup Escape 2>/dev/null
}

# --- the game list --------------------------------------------------------------------------
mkdir -p "$WORK/games/sub"
echo "not an image" >"$WORK/games/1-broken.nes"
cp "$BUILD/demo.nes" "$WORK/games/2-demo.nes"
cp "$BUILD/fixtures/colour_card.nes" "$WORK/games/sub/3-card.nes"
echo "not listed" >"$WORK/games/notes.txt"
# A well-made image for a board not emulated (20, the disk system's number).
{ printf 'NES\x1a\x01\x01\x40\x10'; head -c 8 /dev/zero; head -c 24576 /dev/zero; } >"$WORK/games/4-board20.nes"

"$BUILD/ombrix" -w -s 2 "$WORK/games" >"$WORK/list.log" 2>&1 &
EMU=$!
window games || fail "no window titled Ombrix v0.97J RC1 - games"
sleep 1
shot "$WORK/list.png"
[ "$(pixels "$WORK/list.png" "$CURSOR")" -gt 1000 ] || fail "the list shows no cursor line"
[ "$(pixels "$WORK/list.png" "$WHITE")" -gt 500 ] || fail "the list shows no text"

# Return on the broken image: refused, its reason said, the list stays.
xdotool key --window "$WIN" Return
sleep 0.5
window games || fail "the list went away after a bad image"
grep -q "isn't a NES format file\|not an iNES" "$WORK/list.log" || fail "the bad image's reason was not given: $(cat "$WORK/list.log")"
shot "$WORK/list-refused.png"
before=$(pixels "$WORK/list.png" "$WHITE")
after=$(pixels "$WORK/list-refused.png" "$WHITE")
[ "$after" -gt "$before" ] && echo "ok: the refused image shows its reason in the list" ||
    fail "the refused image's line did not grow a reason ($before then $after white pixels)"

# Down and Return: the second image plays.
xdotool key --window "$WIN" Down
sleep 0.2
xdotool key --window "$WIN" Return
if window 2-demo.nes; then
    sleep 1.5
    shot "$WORK/demo.png"
    [ "$(pixels "$WORK/demo.png" "$ORANGE")" -gt 500 ] && echo "ok: Return started the second image" ||
        fail "the demo's title is not on screen"
    # F1: the keys over the picture, a line each, on black boxes down the left.
    xdotool key --window "$WIN" F1
    sleep 0.5
    shot "$WORK/help.png"
    convert "$WORK/help.png" -crop 40x240+4+0 +repage "$WORK/help-left.png"
    convert "$WORK/demo.png" -crop 40x240+4+0 +repage "$WORK/demo-left.png"
    before=$(pixels "$WORK/demo-left.png" "$WHITE")
    after=$(pixels "$WORK/help-left.png" "$WHITE")
    [ "$after" -gt $((before + 300)) ] && echo "ok: F1 shows the keys ($before then $after white pixels at the left)" ||
        fail "F1 shows no key list ($before then $after white pixels at the left)"
    xdotool key --window "$WIN" F1
    # F2: back to the list, the demo first as recently played.
    xdotool key --window "$WIN" F2
    if window games; then
        echo "ok: F2 came back to the list"
        [ -f "$WORK/games/2-demo.srm" ] && echo "ok: F2 saved the battery file first" ||
            fail "F2 left no battery file 2-demo.srm"
        history=$(head -1 "$XDG_STATE_HOME/ombrix/recent" 2>/dev/null)
        [ "$history" = "$WORK/games/2-demo.nes" ] || [ "$history" = "$(realpath "$WORK/games")/2-demo.nes" ] ||
            fail "the history does not start with the demo: '$history'"
        # The cursor is on the first line, the demo now: Return plays it again.
        sleep 0.5
        xdotool key --window "$WIN" Return
        window 2-demo.nes && echo "ok: the recently played game is first" ||
            fail "Return on the first line did not start the recently played demo"
        xdotool key --window "$WIN" F2
        window games || fail "the second F2 did not come back"
        # The last line but one is the image of an unknown board: refused, the list stays.
        sleep 0.3
        xdotool key --window "$WIN" End Up Return
        sleep 0.5
        window games || fail "the list went away after an unsupported board"
        grep -q "Mapper #20 is unsupported." "$WORK/list.log" &&
            echo "ok: an unsupported board is refused in the list" ||
            fail "no 'Mapper #20 is unsupported.' for the unknown board"
    else
        fail "F2 did not bring the list back"
    fi
else
    fail "Return on the second line did not start 2-demo.nes"
fi
finish
[ "$STATUS" = 0 ] || fail "Escape in the list ended with status $STATUS"
grep -q "F1 keys - Esc quits" "$WORK/list.log" && fail "a message was written to the terminal"

# --- messages scale with the picture --------------------------------------------------------
# A black picture (the cheat probe draws nothing), a fresh controls folder so the first-start
# message shows, at scales 2 and 4: the white letters are 5 font pixels high.
cp "$BUILD/fixtures/cheat_probe.nes" "$WORK/probe.nes"
declare -A height
for scale in 2 4; do
    # On a loaded machine the window can be caught before it is shown: one more try then.
    for attempt in 1 2; do
        rm -rf "$XDG_CONFIG_HOME"
        "$BUILD/ombrix" -w -s $scale "$WORK/probe.nes" >"$WORK/probe.log" 2>&1 &
        EMU=$!
        window probe.nes || { [ $attempt = 2 ] && fail "no window for the probe at scale $scale"; }
        sleep 1
        shot "$WORK/first-$scale.png" && break
        finish
    done
    height[$scale]=$(rows "$WORK/first-$scale.png" "$WHITE")
    finish
done
[ "${height[2]}" = 10 ] || fail "the first-start message at scale 2 is ${height[2]} rows high, not 10"
[ "${height[4]}" = 20 ] && echo "ok: the message is 10 rows high at 2x, 20 at 4x (4 screen pixels a font pixel)" ||
    fail "the first-start message at scale 4 is ${height[4]} rows high, not 20"
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME/ombrix" && touch "$XDG_CONFIG_HOME/ombrix/ombrix.conf"
"$BUILD/ombrix" -w -s 2 "$WORK/probe.nes" >"$WORK/probe.log" 2>&1 &
EMU=$!
window probe.nes
sleep 1
shot "$WORK/later.png"
[ "$(pixels "$WORK/later.png" "$WHITE")" = 0 ] && echo "ok: no first-start message on a later start" ||
    fail "the first-start message shows on a later start"
finish

[ "$failures" = 0 ] && echo "ok: player test"
exit $((failures > 0))
