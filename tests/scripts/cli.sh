#!/bin/bash
# The emulator as a user starts it: usage, bad images, unsupported boards (no display needed).
# Arguments: build directory, source directory, test images directory.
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
check "--help: the usage on standard output" 0 "Usage: $BUILD/ombrix [NES format file]" -- "$BUILD/ombrix" --help
[ -z "$("$BUILD/ombrix" --help 2>&1 >/dev/null)" ] && echo "ok: --help writes nothing to standard error" ||
    { echo "FAIL: --help wrote to standard error"; failures=$((failures + 1)); }

# A strict command line: each mistake named, then the usage line, status 2.
cp "$BUILD/demo.nes" "$WORK/demo.nes"
check "-b with letters" 2 'The border after -b must be a whole number, not "abc".' -- "$BUILD/ombrix" "$WORK/demo.nes" -b abc
check "-b with a number and letters" 2 'not "12xyz"' -- "$BUILD/ombrix" "$WORK/demo.nes" -b 12xyz
check "-b without a value" 2 "The option -b needs a number after it." -- "$BUILD/ombrix" "$WORK/demo.nes" -b
check "unknown option" 2 'Unknown option "-x".' -- "$BUILD/ombrix" "$WORK/demo.nes" -x 16
check "a second image" 2 'One image at a time: "other.nes" is one too many.' -- "$BUILD/ombrix" "$WORK/demo.nes" other.nes
check "options but no image" 2 "No image named." -- "$BUILD/ombrix" -b 4
check "mistakes end with the usage line" 2 "Usage: $BUILD/ombrix [NES format file]" -- "$BUILD/ombrix" "$WORK/demo.nes" -q
check "-s out of range" 2 'The scale after -s must be a whole number from 1 to 8, not "9".' -- "$BUILD/ombrix" "$WORK/demo.nes" -s 9

# One message per cause, status 1, and nothing else on standard error.
only() {  # only NAME EXPECTED_LINE ARGUMENT...
    local name=$1 want=$2
    shift 2
    ${RUNNER:-} "$BUILD/ombrix" "$@" >"$WORK/out" 2>&1
    local status=$?
    if [ "$status" != 1 ] || [ "$(cat "$WORK/out")" != "$want" ]; then
        echo "FAIL: $name: status $status (want 1), output:"; cat "$WORK/out"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}
only "missing file" "$WORK/none.nes: no such file." "$WORK/none.nes"
mkdir "$WORK/folder.nes"
# The window program opens its game list on a folder (tests/scripts/player.sh); the headless
# host, which has no list, still refuses one.
check "a folder (headless)" 1 "$WORK/folder.nes is a folder, not an image." -- "$BUILD/ombrix-headless" "$WORK/folder.nes"
mkfifo "$WORK/pipe.nes"
only "a FIFO is refused, not waited on" \
    "$WORK/pipe.nes is not a regular file (a device or a pipe); images are read from files." "$WORK/pipe.nes"
only "a device" "/dev/zero is not a regular file (a device or a pipe); images are read from files." /dev/zero
only "a file that cannot be read" "/proc/self/mem: can't read it (Input/output error)." /proc/self/mem
: >"$WORK/empty.nes"
only "an empty file" "$WORK/empty.nes is empty." "$WORK/empty.nes"
printf 'PK\x03\x04' >"$WORK/game.zip"; head -c 3000 /dev/urandom >>"$WORK/game.zip"
only "a zip archive" "$WORK/game.zip is a zip archive; archives are not supported: unpack the .nes image from it first." "$WORK/game.zip"
printf 'NES\x1b' >"$WORK/sig.nes"; head -c 40000 /dev/zero >>"$WORK/sig.nes"
only "bad signature" "$WORK/sig.nes isn't a NES format file." "$WORK/sig.nes"
image "$WORK/short.nes" 0 2 1 100
only "truncated image" "$WORK/short.nes is cut short: the header promises 40976 bytes, the file holds 40876." "$WORK/short.nes"
image "$WORK/board12.nes" $((0xC0)) 2 1
only "unsupported board" "Mapper #12 is unsupported." "$WORK/board12.nes"

check "headless: missing file" 1 "$WORK/none.nes: no such file." -- "$BUILD/ombrix-headless" "$WORK/none.nes"
same "headless: unsupported board, one line" "Mapper #12 is unsupported." "$("$BUILD/ombrix-headless" "$WORK/board12.nes" 2>&1)"

# A bad image is refused before SDL starts: even without any display the message is the image's.
RUNNER="env -u DISPLAY -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY" \
    only "bad image, no display: the image's message" "Mapper #12 is unsupported." "$WORK/board12.nes"
# SDL falling back to an invisible driver that nobody asked for is an error, not a silent run.
env -u DISPLAY -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY "$BUILD/ombrix" "$WORK/demo.nes" >"$WORK/out" 2>&1
status=$?
if [ "$status" = 1 ] && grep -qF "No display to open the window on" "$WORK/out"; then
    echo "ok: no display: said so, status 1"
else
    echo "FAIL: no display: status $status, output:"; cat "$WORK/out"; failures=$((failures + 1))
fi

# Runs a second, then ends the run as a logout would.
briefly() { "$@" & local pid=$!; sleep 1; kill -TERM "$pid"; wait "$pid"; }
check "huge border clamped" 0 "Border 100000 is too large; using 4096." -- briefly "$BUILD/ombrix" "$WORK/demo.nes" -b 100000

# Cheats in the headless host: --cheat and the file beside the image, bad codes named and
# ignored; the probe copies what it reads at $91D9 (the cartridge holds $5A) to work RAM 0.
cp "$BUILD/fixtures/cheat_probe.nes" "$WORK/probe.nes"
probe() {  # probe ARGUMENT...: the byte the program saw
    "$BUILD/ombrix-headless" "$WORK/probe.nes" --frames 3 --dump "$WORK/dump" "$@" >"$WORK/out" 2>&1
    od -An -tx1 -N1 "$WORK/dump" | tr -d ' '
}
same "no cheat" "5a" "$(probe)"
same "--cheat SXIOPO" "ad" "$(probe --cheat sxiopo)"
check "a bad --cheat is named" 0 '--cheat: "SXIOPB" holds' -- "$BUILD/ombrix-headless" "$WORK/probe.nes" --frames 1 --cheat SXIOPB
printf '# lives\nNOTACODE x\nSXIOPO  Infinite lives\n' >"$WORK/probe.cht"
same "probe.cht beside the image" "ad" "$(probe)"
grep -qF "$WORK/probe.cht:2: " "$WORK/out" && echo "ok: a bad line of the cheat file is named" ||
    { echo "FAIL: no message for line 2 of probe.cht: $(cat "$WORK/out")"; failures=$((failures + 1)); }

exit $((failures > 0))
