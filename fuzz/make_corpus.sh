#!/bin/bash
# Seed corpora for the fuzz targets: the test images, our own programs, one seed per board,
# battery files and controller scripts. Arguments: corpus folder, build folder, test images.
set -eu
OUT=$1 BUILD=$2 ROMS=${3:-}
mkdir -p "$OUT/image" "$OUT/board" "$OUT/battery" "$OUT/script"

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
