#!/bin/bash
# The real window as a player meets it, under Xvfb: the demo shows, the sprite follows the
# arrow keys, Alt+Return leaves full screen, Escape quits and the battery file is written; the
# window's picture is the headless picture scaled by a whole number, pixel for pixel.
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
    rm -rf "$WORK"
}
trap cleanup EXIT

XSERVER_FIRST=91
XSERVER_SIZE=1280x1024
. "$2/tests/scripts/lib/xserver.sh"
xserver_start

cp "$BUILD/demo.nes" "$WORK/demo.nes"
"$BUILD/ombrix" "$WORK/demo.nes" >"$WORK/emu.log" 2>&1 &
EMU=$!

WINDOW=""
for _ in $(seq 100); do
    WINDOW=$(xdotool search --name "Ombrix v0.97J RC1 - demo.nes" 2>/dev/null | head -1)
    [ -n "$WINDOW" ] && break
    sleep 0.1
done
[ -n "$WINDOW" ] || { fail "no window titled Ombrix v0.97J RC1 - demo.nes"; cat "$WORK/emu.log"; exit 1; }
sleep 2

# Colours of a screenshot: the picture must be the demo, not a blank or garbage surface.
colours() { convert "$1" -format %k info:; }
# Column of the player's sprite: the mean x of the pixels in the sprite's colour.
sprite_x() {
    convert "$1" -fill black +opaque "$SPRITE_COLOUR" -fill white -opaque "$SPRITE_COLOUR" \
        -format "%[fx:mean>0 ? 1 : 0] %@" info: 2>/dev/null
}

import -window root "$WORK/start.png"
n=$(colours "$WORK/start.png")
[ "$n" -ge 4 ] || fail "the screen shows $n colours: the demo is not on screen"
# The title "OMBRIX" in orange (console colour $28) across the top of the picture.
title=$(convert "$WORK/start.png" -crop 1280x200+0+0 -format %c histogram:info:- | awk '/#F0B838/{print $1+0}')
[ "${title:-0}" -ge 1000 ] || fail "no title in the top of the picture (${title:-0} orange pixels)"

# The sprite: hold Right for a second, then compare where its colour is.
# The ship's red: console colour $16 exactly.
SPRITE_COLOUR="#D82800"
before=$(sprite_x "$WORK/start.png")
xdotool keydown --window "$WINDOW" Right; sleep 1; xdotool keyup --window "$WINDOW" Right
sleep 0.3
import -window root "$WORK/moved.png"
after=$(sprite_x "$WORK/moved.png")
bx=$(echo "$before" | sed -E 's/^1 [0-9]+x[0-9]+\+([0-9]+)\+.*/\1/')
ax=$(echo "$after" | sed -E 's/^1 [0-9]+x[0-9]+\+([0-9]+)\+.*/\1/')
if [[ "$before" != 1* || "$after" != 1* ]]; then
    fail "the sprite colour $SPRITE_COLOUR is not on screen ($before / $after)"
elif [ "$ax" -le "$bx" ]; then
    fail "the sprite did not move right: x $bx then $ax"
else
    echo "ok: sprite moved from x $bx to x $ax"
fi

# Alt+Return: from full screen (the whole screen) to a window of 264 x 248 at scale 3 (the
# largest that fits three quarters of 1280 x 1024), and back.
size() { xwininfo -id "$WINDOW" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
[ "$(size)" = "1280x1024" ] || fail "the window starts at $(size), not full screen"
xdotool key --window "$WINDOW" Return
sleep 0.5
[ "$(size)" = "1280x1024" ] || fail "Return without Alt left full screen"
xdotool key --window "$WINDOW" alt+Return
sleep 1
[ "$(size)" = "792x744" ] || fail "after Alt+Return the window is $(size), not 792x744"
xdotool key --window "$WINDOW" alt+Return
sleep 1
[ "$(size)" = "1280x1024" ] || fail "a second Alt+Return gives $(size), not full screen"

xdotool key --window "$WINDOW" Escape
for _ in $(seq 50); do kill -0 "$EMU" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$EMU" 2>/dev/null; then
    fail "Escape did not end the program"
else
    wait "$EMU"; status=$?; EMU=""
    [ "$status" = 0 ] || fail "exit status $status after Escape"
fi
[ -s "$WORK/demo.srm" ] || fail "no battery file written beside the image"

# Ctrl+C in the terminal, or a logout, ends the run the same way and the save is written
# again; here also without any audio driver, which leaves the game silent but running.
for signal in INT TERM; do
    rm -f "$WORK/demo.srm"
    driver=dummy
    [ "$signal" = TERM ] && driver=none
    SDL_AUDIODRIVER=$driver "$BUILD/ombrix" "$WORK/demo.nes" >"$WORK/emu2.log" 2>&1 &
    EMU=$!
    sleep 2
    kill -"$signal" "$EMU"
    for _ in $(seq 50); do kill -0 "$EMU" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$EMU" 2>/dev/null; then
        fail "SIG$signal did not end the program"
    else
        wait "$EMU"; status=$?; EMU=""
        [ "$status" = 0 ] || fail "exit status $status after SIG$signal"
        [ -s "$WORK/demo.srm" ] || fail "no battery file after SIG$signal"
    fi
done
grep -q "Can't Open SDL Audio" "$WORK/emu2.log" || fail "no audio message without a driver"

# The border from the command line, seen as the window's size once out of full screen.
border_case() {  # border_case WANT_SIZE ARGUMENT...
    local want=$1 win="" got
    shift
    "$BUILD/ombrix" "$WORK/demo.nes" "$@" >"$WORK/border.log" 2>&1 &
    EMU=$!
    for _ in $(seq 100); do
        win=$(xdotool search --name "Ombrix v0.97J RC1" 2>/dev/null | head -1)
        [ -n "$win" ] && break
        sleep 0.1
    done
    if [ -z "$win" ]; then
        fail "no window with $*"
    else
        sleep 1
        xdotool key --window "$win" alt+Return
        sleep 1
        got=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
        [ "$got" = "$want" ] || fail "with $* the window is $got, not $want"
        xdotool key --window "$win" Escape
    fi
    for _ in $(seq 50); do kill -0 "$EMU" 2>/dev/null || break; sleep 0.1; done
    kill "$EMU" 2>/dev/null
    wait "$EMU" 2>/dev/null
    # The closed window never took Escape's release: let it go, or the server repeats it.
    xdotool keyup Escape 2>/dev/null
    EMU=""
}
border_case 816x768 -b 16
border_case 768x720 -b -3  # a negative border is taken as none
grep -q "negative border" "$WORK/border.log" || fail "no warning about the negative border"

# The still colour card: what the window shows equals the headless picture of it, scaled by
# the window's whole factor, pixel for pixel: exact colours, black where the renderer blanks
# (the clipped left columns; with the c key also the top and bottom lines) and no smoothing.
cp "$BUILD/fixtures/colour_card.nes" "$WORK/card.nes"
"$BUILD/ombrix-headless" "$WORK/card.nes" --frames 30 --screenshot "$WORK/card.png"
differing() {  # differing A B: the number of pixels that differ
    compare -metric AE "$1" "$2" null: 2>&1 | awk '{print $1+0}'
}
card() {  # card NAME ARGUMENT...: starts the card, sets WIN
    local name=$1
    shift
    "$BUILD/ombrix" "$WORK/card.nes" "$@" >"$WORK/card.log" 2>&1 &
    EMU=$!
    WIN=""
    for _ in $(seq 100); do
        WIN=$(xdotool search --name "Ombrix v0.97J RC1 - card.nes" 2>/dev/null | head -1)
        [ -n "$WIN" ] && break
        sleep 0.1
    done
    [ -n "$WIN" ] || fail "$name: no window titled Ombrix v0.97J RC1 - card.nes"
    sleep 1.5
}
card_end() {
    [ -n "$WIN" ] && xdotool key --window "$WIN" Escape
    for _ in $(seq 50); do kill -0 "$EMU" 2>/dev/null || break; sleep 0.1; done
    kill "$EMU" 2>/dev/null
    wait "$EMU" 2>/dev/null
    EMU=""
}

card "window at scale 2" -w -s 2
if [ -n "$WIN" ]; then
    w=$(xwininfo -id "$WIN" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
    [ "$w" = "528x496" ] || fail "-w -s 2 gives a window of $w, not 528x496"
    import -window "$WIN" "$WORK/card-window.png"
    convert "$WORK/card.png" -scale 200% "$WORK/card-x2.png"
    convert "$WORK/card-window.png" -crop 512x480+0+0 +repage "$WORK/card-window-picture.png"
    d=$(differing "$WORK/card-window-picture.png" "$WORK/card-x2.png")
    [ "$d" = 0 ] && echo "ok: the window at scale 2 is the headless picture, pixel for pixel" ||
        fail "the window at scale 2 differs from the headless picture in $d pixels"
    # The border strip is black.
    lit=$(convert "$WORK/card-window.png" -crop 16x496+512+0 +repage -fill white +opaque black -format "%[fx:mean*w*h]" info:)
    [ "${lit%.*}" = 0 ] || fail "the border strip has $lit pixels that are not black"
    # The c key blanks the top eight and bottom seven lines: black, as the renderer's 0 is.
    # (after the key's on-screen message has gone)
    xdotool key --window "$WIN" c
    sleep 2.5
    import -window "$WIN" "$WORK/card-clipped.png"
    convert "$WORK/card-x2.png" -fill black -draw "rectangle 0,0 511,15" -draw "rectangle 0,466 511,479" "$WORK/card-clipped-x2.png"
    convert "$WORK/card-clipped.png" -crop 512x480+0+0 +repage "$WORK/card-clipped-picture.png"
    d=$(differing "$WORK/card-clipped-picture.png" "$WORK/card-clipped-x2.png")
    [ "$d" = 0 ] && echo "ok: lines blanked by the c key are black" ||
        fail "with the c key the window differs from the blanked picture in $d pixels"
fi
card_end

card "full screen"
if [ -n "$WIN" ]; then
    # 1280 x 1024 holds the 256 x 240 picture 4 times (1024 x 960), the picture itself centred
    # at (128, 32): margins of 128 left and right, 32 above and below.
    import -window root "$WORK/card-full.png"
    convert "$WORK/card.png" -scale 400% "$WORK/card-x4.png"
    convert "$WORK/card-full.png" -crop 1024x960+128+32 +repage "$WORK/card-full-picture.png"
    d=$(differing "$WORK/card-full-picture.png" "$WORK/card-x4.png")
    [ "$d" = 0 ] && echo "ok: full screen shows the picture at scale 4, centred, pixel for pixel" ||
        fail "full screen differs from the headless picture at scale 4, offset 128,32 in $d pixels"
    n=$(convert "$WORK/card-full.png" -format %k info:)
    [ "$n" = 14 ] || fail "full screen holds $n colours, not the picture's 14"
    # Everything around the picture is black: the bars and the border strip.
    lit=$(convert "$WORK/card-full.png" -fill black -draw "rectangle 128,32 1151,991" -fill white +opaque black -format "%[fx:mean*w*h]" info:)
    [ "${lit%.*}" = 0 ] || fail "$lit pixels around the full-screen picture are not black"
fi
card_end

card "8:7 aspect" -w -b 0 -s 4 -a
if [ -n "$WIN" ]; then
    # Scale 4 with the 8:7 aspect: every console pixel 5 columns wide and 4 rows high, so the
    # window is the headless picture scaled 5 x 4, pixel for pixel (no column wider than another).
    w=$(xwininfo -id "$WIN" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
    [ "$w" = "1280x960" ] || fail "-w -b 0 -s 4 -a gives a window of $w, not 1280x960 (256 x 5, 240 x 4)"
    import -window "$WIN" "$WORK/card-aspect.png"
    n=$(convert "$WORK/card-aspect.png" -format %k info:)
    [ "$n" = 14 ] || fail "the 8:7 window holds $n colours, not the picture's 14 (smoothed?)"
    convert "$WORK/card.png" -scale 500%x400% "$WORK/card-x5x4.png"
    d=$(differing "$WORK/card-aspect.png" "$WORK/card-x5x4.png")
    [ "$d" = 0 ] && echo "ok: -a makes every console column 5 screen columns wide" ||
        fail "the 8:7 window differs from the picture scaled 5 x 4 in $d pixels (unequal columns)"
fi
card_end

[ "$failures" = 0 ] && echo "ok: window test"
exit $((failures > 0))
