#!/bin/bash
# The emulator as a user starts it: usage, bad images, unsupported boards (no display needed).
# Arguments: build directory, source directory, test images directory.
set -u
BUILD=$1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0

check() {  # check NAME EXPECTED_STATUS EXPECTED_TEXT -- COMMAND...
    local name=$1 want_status=$2 want_text=$3
    shift 4
    "$@" >"$WORK/out" 2>&1
    local status=$?
    if [ "$status" != "$want_status" ] || ! grep -qF -- "$want_text" "$WORK/out"; then
        echo "FAIL: $name: status $status (want $want_status), output:"
        cat "$WORK/out"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

same() {  # same NAME EXPECTED_OUTPUT ACTUAL_OUTPUT
    if [ "$3" = "$2" ]; then echo "ok: $1"; else
        echo "FAIL: $1: output:"; echo "$3"; failures=$((failures + 1)); fi
}

# A 16-byte header followed by the program and pattern units it promises.
image() {  # image FILE FLAGS6 PRG16 CHR8 [BYTES_TO_CUT]
    printf 'NES\x1a' >"$1"
    printf "\\x$(printf %02x "$3")\\x$(printf %02x "$4")\\x$(printf %02x "$2")" >>"$1"
    head -c 9 /dev/zero >>"$1"
    head -c $(( $3 * 16384 + $4 * 8192 - ${5:-0} )) /dev/zero >>"$1"
}

check "no arguments" 0 "Ombrix v0.97J RC1. Usage: $BUILD/ombrix [NES format file] [-b border size; default=8]" -- "$BUILD/ombrix"
same "no arguments: the banner, then the usage line" \
    "$(printf "Ombrix - Nintendo Entertainment System emulator\nOmbrix v0.97J RC1. Usage: %s [NES format file] [-b border size; default=8]" "$BUILD/ombrix")" \
    "$("$BUILD/ombrix" 2>&1)"
check "missing file" 1 "$WORK/none.nes isn't a NES format file." -- "$BUILD/ombrix" "$WORK/none.nes"

image "$WORK/short.nes" 0 2 1 100
check "truncated image" 1 "$WORK/short.nes isn't a NES format file." -- "$BUILD/ombrix" "$WORK/short.nes"

printf 'NES\x1b' >"$WORK/sig.nes"; head -c 40000 /dev/zero >>"$WORK/sig.nes"
check "bad signature" 1 "isn't a NES format file." -- "$BUILD/ombrix" "$WORK/sig.nes"

image "$WORK/board12.nes" $((0xC0)) 2 1
check "unsupported board" 1 "Mapper #12 is unsupported." -- "$BUILD/ombrix" "$WORK/board12.nes"
check "unsupported board, then the format line" 1 "$WORK/board12.nes isn't a NES format file." -- "$BUILD/ombrix" "$WORK/board12.nes"
same "unsupported board: the board line, then the format line" \
    "$(printf "Mapper #12 is unsupported.\n%s isn't a NES format file." "$WORK/board12.nes")" \
    "$("$BUILD/ombrix" "$WORK/board12.nes" 2>&1)"

check "headless: missing file" 1 "isn't a NES format file." -- "$BUILD/ombrix-headless" "$WORK/none.nes"
check "headless: unsupported board" 1 "Mapper #12 is unsupported." -- "$BUILD/ombrix-headless" "$WORK/board12.nes"

# Runs a second, then ends the run as a logout would.
briefly() { "$@" & local pid=$!; sleep 1; kill -TERM "$pid"; wait "$pid"; }
cp "$BUILD/demo.nes" "$WORK/demo.nes"
check "huge border clamped" 0 "Border 100000 is too large; using 4096." -- briefly "$BUILD/ombrix" "$WORK/demo.nes" -b 100000

exit $((failures > 0))
