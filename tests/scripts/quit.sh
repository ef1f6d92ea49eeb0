#!/bin/bash
# Quit signals end the program whatever the game does: a window whose emulated frame never
# ends still quits on SIGTERM, SIGHUP and SIGINT within a second, battery saved; the headless
# host stops at the next frame with its battery saved and status 128 + the signal.
# Arguments: build directory, source directory, test images directory.
set -u
BUILD=$1
SOURCE=$2
WORK=$(mktemp -d)
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME=$WORK/config
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

cleanup() {
    [ -n "${EMU:-}" ] && kill -KILL "$EMU" 2>/dev/null
    [ -n "${WM:-}" ] && kill "$WM" 2>/dev/null
    [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

cp "$BUILD/demo.nes" "$WORK/demo.nes"
# The demo counts its power-ons in battery RAM ($6006): a run that saved leaves 1, so the run
# that reads it back finds 2.
power_ons() {
    "$BUILD/ombrix-headless" "$WORK/demo.nes" --battery --frames 30 --dump "$WORK/dump" >/dev/null
    rm -f "$WORK/demo.srm"
    od -An -tu1 -j $((0x806)) -N 1 "$WORK/dump" | tr -d ' '
}
milliseconds() { date +%s%3N; }
# Waits up to $2 tenths of a second for process $1 to end; sets STATUS (or "running").
wait_end() {
    STATUS=running
    for _ in $(seq "$2"); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$1" 2>/dev/null && return
    wait "$1"
    STATUS=$?
}

XSERVER_FIRST=191
. "$SOURCE/tests/scripts/lib/xserver.sh"
xserver_start

for signal in TERM HUP INT; do
    rm -f "$WORK/demo.srm"
    "$BUILD/ombrix-stall" "$WORK/demo.nes" -w -b 0 >"$WORK/emu.log" 2>&1 &
    EMU=$!
    for _ in $(seq 150); do grep -q stalled "$WORK/emu.log" && break; sleep 0.1; done
    if ! grep -q stalled "$WORK/emu.log"; then
        fail "SIG$signal: the stalling window never stalled"; cat "$WORK/emu.log"; continue
    fi
    start=$(milliseconds)
    kill -"$signal" "$EMU"
    wait_end "$EMU" 30
    took=$(( $(milliseconds) - start ))
    if [ "$STATUS" = running ]; then
        fail "SIG$signal: a stalled window still runs 3 s after the signal"; continue
    fi
    EMU=""
    counter=$(power_ons)
    if [ "$STATUS" = 0 ] && [ "$counter" = 2 ] && [ "$took" -lt 1000 ] &&
        grep -q "did not stop within 500 ms" "$WORK/emu.log"; then
        pass "SIG$signal: a stalled window ended after $took ms, battery saved"
    else
        fail "SIG$signal: status $STATUS after $took ms, power-on counter $counter (want 2)"
        cat "$WORK/emu.log"
    fi
done

# The headless host: a long run ends at the next frame, battery saved, status 128 + signal.
for signal in TERM INT; do
    rm -f "$WORK/demo.srm"
    "$BUILD/ombrix-headless" "$WORK/demo.nes" --battery --frames 4000000000 \
        --screenshot "$WORK/shot.png" >"$WORK/out" 2>&1 &
    EMU=$!
    sleep 1
    kill -"$signal" "$EMU"
    wait_end "$EMU" 30
    EMU=""
    want=$((128 + $(kill -l "$signal")))
    counter=$(power_ons)
    if [ "$STATUS" = "$want" ] && [ "$counter" = 2 ] && [ ! -e "$WORK/shot.png" ]; then
        pass "headless SIG$signal: status $STATUS, battery saved, no screenshot of a cut run"
    else
        fail "headless SIG$signal: status $STATUS (want $want), counter $counter"; cat "$WORK/out"
    fi
done

exit $((failures > 0))
