#!/bin/bash
# Saves and inputs at the edges: failing battery saves, bad scripts, a logout, a kill, a lost
# display. Arguments: build directory, source directory, test images directory.
set -u
BUILD=$1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d)
# The controls file goes here, never into the home of whoever runs the tests.
export XDG_CONFIG_HOME=$WORK/config
trap 'rm -rf "$WORK"' EXIT
failures=0

check() {  # check NAME EXPECTED_STATUS EXPECTED_TEXT -- COMMAND...
    local name=$1 want_status=$2 want_text=$3
    shift 4
    timeout 20 "$@" >"$WORK/out" 2>&1
    local status=$?
    if [ "$status" != "$want_status" ] || { [ -n "$want_text" ] && ! grep -qF -- "$want_text" "$WORK/out"; }; then
        echo "FAIL: $name: status $status (want $want_status), output:"
        cat "$WORK/out"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

# The demo keeps a power-on counter in battery RAM ($6006, after a 6-byte signature), counted
# as it starts.
cp "$BUILD/demo.nes" "$WORK/demo.nes"
power_ons() {  # the count a fresh run of the saved game finds (that run's own power-on included)
    "$BUILD/ombrix-headless" "$WORK/demo.nes" --battery --frames 30 --dump "$WORK/dump" >/dev/null
    rm -f "$WORK/demo.srm"
    od -An -tu1 -j $((0x806)) -N 1 "$WORK/dump" | tr -d ' '
}

# A battery save that cannot be written (no room for a byte, as on a full disk; also for root).
# The messages go through a pipe: the limit would stop them reaching a file too.
printf '#!/bin/bash\n( trap "" XFSZ; ulimit -f 0; exec "$@" ) 2>&1 | cat\nexit ${PIPESTATUS[0]}\n' >"$WORK/nospace"
chmod +x "$WORK/nospace"
check "headless: failed battery save is status 2" 2 "Can't write the battery save" -- \
    "$WORK/nospace" "$BUILD/ombrix-headless" "$WORK/demo.nes" --battery --frames 5
[ -e "$WORK/demo.srm" ] && fail "headless: failed save left a file"

# A file-size limit (ulimit -f) without the shell's help: the programs themselves ignore
# SIGXFSZ, so the limit is an ordinary failed save: its message, status 2, the old file
# intact and no temporary left behind.
printf '#!/bin/bash\n( ulimit -f 0; exec "$@" ) 2>&1 | cat\nexit ${PIPESTATUS[0]}\n' >"$WORK/limited"
chmod +x "$WORK/limited"
no_temporaries() {  # no_temporaries NAME: no NAME.tmp* beside it
    local left
    left=$(ls "$WORK" | grep -F "$1.tmp")
    [ -z "$left" ] || fail "a temporary was left behind: $left"
}
"$BUILD/ombrix-headless" "$WORK/demo.nes" --battery --frames 5 >/dev/null 2>&1
cp "$WORK/demo.srm" "$WORK/old.srm"
check "ulimit -f: battery save is status 2" 2 "Can't write the battery save" -- \
    "$WORK/limited" "$BUILD/ombrix-headless" "$WORK/demo.nes" --battery --frames 5
cmp -s "$WORK/demo.srm" "$WORK/old.srm" || fail "ulimit -f: the old battery file changed"
no_temporaries demo.srm
"$BUILD/ombrix-headless" "$WORK/demo.nes" --frames 3 --save-state "$WORK/demo.ss1" >/dev/null 2>&1
cp "$WORK/demo.ss1" "$WORK/old.ss1"
check "ulimit -f: state save is status 2" 2 "Can't write the state" -- \
    "$WORK/limited" "$BUILD/ombrix-headless" "$WORK/demo.nes" --frames 5 --save-state "$WORK/demo.ss1"
cmp -s "$WORK/demo.ss1" "$WORK/old.ss1" || fail "ulimit -f: the old state changed"
no_temporaries demo.ss1
# The window's battery save at the end (after SIGTERM): status 1, the old file kept. Its
# messages go through a FIFO, which the limit does not stop.
mkfifo "$WORK/messages"
cat "$WORK/messages" >"$WORK/out" &
reader=$!
( ulimit -f 0; exec "$BUILD/ombrix" "$WORK/demo.nes" -b 0 ) 2>"$WORK/messages" &
pid=$!
sleep 1
kill -TERM "$pid"
wait "$pid"
status=$?
wait "$reader"
if [ "$status" = 1 ] && grep -qF "Can't write the battery save" "$WORK/out" &&
    cmp -s "$WORK/demo.srm" "$WORK/old.srm"; then echo "ok: ulimit -f: window save fails, status 1"
else fail "ulimit -f: window: status $status, output: $(cat "$WORK/out")"; fi
no_temporaries demo.srm
rm -f "$WORK/demo.ss1" "$WORK/old.ss1"

# Scripts: frame numbers within 32 bits, regular files only.
printf '4294967296 A\n' >"$WORK/wrap.txt"
check "script: frame 2^32 refused" 2 "line 1: bad frame number '4294967296'" -- \
    "$BUILD/ombrix-headless" "$WORK/demo.nes" --input "$WORK/wrap.txt" --frames 1
printf '4294967295 A\n' >"$WORK/max.txt"
check "script: frame 2^32-1 accepted" 0 "" -- \
    "$BUILD/ombrix-headless" "$WORK/demo.nes" --input "$WORK/max.txt" --frames 1
printf ' +5 A\n' >"$WORK/plus.txt"
check "script: signed frame refused" 2 "bad frame number '+5'" -- \
    "$BUILD/ombrix-headless" "$WORK/demo.nes" --input "$WORK/plus.txt" --frames 1
mkfifo "$WORK/fifo"
check "script: a FIFO is refused at once" 2 "not a regular file" -- \
    "$BUILD/ombrix-headless" "$WORK/demo.nes" --input "$WORK/fifo" --frames 1
mkdir "$WORK/folder"
check "script: a folder is refused" 2 "it is a folder" -- \
    "$BUILD/ombrix-headless" "$WORK/demo.nes" --input "$WORK/folder" --frames 1
check "script: a device is refused" 2 "not a regular file" -- \
    "$BUILD/ombrix-headless" "$WORK/demo.nes" --input /dev/zero --frames 1
head -c 2000000 /dev/zero | tr '\0' '\n' >"$WORK/huge.txt"
check "script: over the size cap" 2 "larger than" -- \
    "$BUILD/ombrix-headless" "$WORK/demo.nes" --input "$WORK/huge.txt" --frames 1

# The window front end (dummy video): a logout ends the run with the battery saved.
rm -f "$WORK/demo.srm"
"$BUILD/ombrix" "$WORK/demo.nes" -b 0 >"$WORK/out" 2>&1 &
pid=$!
sleep 1
kill -HUP "$pid"
wait "$pid"
status=$?
if [ "$status" = 0 ] && [ -s "$WORK/demo.srm" ]; then echo "ok: SIGHUP saves and ends"; else
    fail "SIGHUP: status $status, save $(ls -l "$WORK/demo.srm" 2>&1)"; cat "$WORK/out"; fi

# Saved while running: a kill that allows no saving loses nothing written seconds before.
rm -f "$WORK/demo.srm"
"$BUILD/ombrix" "$WORK/demo.nes" -b 0 >"$WORK/out" 2>&1 &
pid=$!
for _ in $(seq 1 80); do [ -s "$WORK/demo.srm" ] && break; sleep 0.1; done
if [ -s "$WORK/demo.srm" ] && kill -0 "$pid" 2>/dev/null; then echo "ok: saved while running"; else
    fail "no save appeared while the game ran"; fi
kill -KILL "$pid"
wait "$pid" 2>/dev/null
counter=$(power_ons)
[ "$counter" = 2 ] && echo "ok: the killed run's save counts" || fail "power-on counter $counter, want 2"

# A lost display: Xlib ends the process, and the save happens on the way out (before the
# periodic save could).
if command -v Xvfb >/dev/null; then
    rm -f "$WORK/demo.srm"
    XSERVER_FIRST=97
    . "$2/tests/scripts/lib/xserver.sh"
    xserver_start
    SDL_VIDEODRIVER=x11 "$BUILD/ombrix" "$WORK/demo.nes" >"$WORK/out" 2>&1 &
    pid=$!
    sleep 0.7
    kill -TERM "$XVFB"
    wait "$XVFB" 2>/dev/null
    kill "$WM" 2>/dev/null
    timeout 10 tail --pid="$pid" -f /dev/null
    if [ -s "$WORK/demo.srm" ]; then counter=$(power_ons); else counter=none; fi
    if [ "$counter" = 2 ]; then echo "ok: lost display still saves"; else
        fail "lost display: save $counter"; cat "$WORK/out"; fi
    kill -KILL "$pid" 2>/dev/null
fi

exit $((failures > 0))
