#!/bin/bash
# Seed corpora for the fuzz targets: the test images, our own programs, one seed per board,
# battery files, controller scripts and save states. Arguments: corpus folder, build folder
# (with the headless host built), test images.
set -eu
OUT=$1 BUILD=$2 ROMS=${3:-}
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$OUT/image" "$OUT/board" "$OUT/battery" "$OUT/script" "$OUT/state"

# Images: ours, and the test images up to 1 MB.
for f in "$BUILD"/demo.nes "$BUILD"/fixtures/*.nes; do [ -f "$f" ] && cp "$f" "$OUT/image/"; done
if [ -n "$ROMS" ] && [ -d "$ROMS" ]; then
    find "$ROMS" -name '*.nes' -size -1024k | while read -r f; do
        cp "$f" "$OUT/image/$(basename "$(dirname "$f")")-$(basename "$f")"
    done
fi

# Boards: for every board index, a seed whose program stores counting values all over the
# register space ($8000-$FFFF, $6000, $4020-$5FFF) and loops, then reads $5000-$5FFF.
code=$(printf '\xa2\x00\x8a\x9d\x00\x80\x9d\x01\xa0\x9d\x00\xc0\x9d\x01\xe0\x8d\x00\x60\x8d\x20\x41\x8d\x00\x51\xad\x00\x50\xe8\x4c\x02\x80' | od -An -tx1 | tr -d ' \n')
for i in $(seq 0 139); do
    printf "\\x$(printf %02x "$i")\\x07\\x08\\x00\\x01\\x80\\x08\\x00" >"$OUT/board/seed-$i"
    printf "$(echo "$code" | sed 's/../\\x&/g')" >>"$OUT/board/seed-$i"
done

# Battery files: all zero (97 bytes), short, damaged, raw.
{ printf '\x01'; for _ in $(seq 1 32); do printf '\x01\x00\xff'; done; } >"$OUT/battery/zero"
printf '\x00\x10\x20\x00\x30\x05' >"$OUT/battery/short"
head -c 8192 /dev/urandom >"$OUT/battery/raw"
printf '\xff' >"$OUT/battery/escape-only"

# Scripts.
printf '0 A B\n10 Start # comment\n20\n30 Up Down Left Right Select\n' >"$OUT/script/buttons"
printf '4294967295 A\n1 B\n' >"$OUT/script/last-frame"
printf '# only a comment\n\n   \n' >"$OUT/script/empty"

# States: each seed is [name length] [image name] [state], the name under the build or source
# folder (the state target loads that image). Our fixtures and the demo, saved part-way
# through; synthetic images of boards with state, whose program stores counting values all over
# the register space and the sound unit's; the format-1 states kept in tests/states.
save_seed() {  # image path, name the target finds it by, frames
    local state="$OUT/state/.state"
    "$BUILD/ombrix-headless" "$1" --frames "$3" --save-state "$state" >/dev/null 2>&1 || return 0
    { printf "\\x$(printf %02x "${#2}")%s" "$2"; cat "$state"; } >"$OUT/state/$(echo "$2" | tr / _)-$3"
    rm -f "$state"
}
[ -f "$BUILD/demo.nes" ] && save_seed "$BUILD/demo.nes" demo.nes 100
for f in "$BUILD"/fixtures/*.nes; do
    [ -f "$f" ] && save_seed "$f" "fixtures/$(basename "$f")" 37
done

# An 8 KB program page: the store loop at its start (so whatever page a board puts at $8000
# runs it), no-operations, and the vectors at its end, all at $8000.
storm=$(printf '\xa2\x00\x8a\x9d\x00\x80\x9d\x01\xa0\x9d\x00\xc0\x9d\x01\xe0\x8d\x00\x60\x8d\x20\x41\x8d\x00\x51\x9d\x00\x40\xad\x00\x50\xe8\x4c\x02\x80' | od -An -tx1 | tr -d ' \n')
storm_page() {
    printf "$(echo "$storm" | sed 's/../\\x&/g')"
    head -c $((8192 - ${#storm} / 2 - 6)) /dev/zero | tr '\0' '\352'
    printf '\x00\x80\x00\x80\x00\x80'
}
mkdir -p "$BUILD/state-images"
for board in 1 4 5 9 10 16 18 19 21 23 24 25 26 33 64 65 67 69 73 85 90 105 118 119 225; do
    image="$BUILD/state-images/board-$board.nes"
    {
        printf "NES\\x1a\\x08\\x08\\x$(printf %02x $(((board & 15) << 4)))\\x$(printf %02x $((board & 240)))"
        head -c 8 /dev/zero
        for _ in $(seq 1 16); do storm_page; done
        head -c 65536 /dev/zero | tr '\0' '\125'
    } >"$image"
    save_seed "$image" "state-images/board-$board.nes" 12
done
for s in "$HERE"/../tests/states/*_v1.ss; do
    name="tests/states/$(basename "$s" _v1.ss).nes"
    { printf "\\x$(printf %02x "${#name}")%s" "$name"; cat "$s"; } >"$OUT/state/v1-$(basename "$s")"
done
