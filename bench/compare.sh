#!/bin/bash
# Records pictures, sound, memory and status text of a fixed set of images at several frame
# counts, so two builds can be compared byte for byte: compare.sh HEADLESS OUTDIR [ROMS], then
# diff -r the two folders (or compare.sh --against OLD-HEADLESS NEW-HEADLESS [ROMS], which
# records both into temporary folders and prints the difference).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = --against ]; then
    old=${2:?usage: compare.sh --against OLD-HEADLESS NEW-HEADLESS [ROMS]}
    new=${3:?usage: compare.sh --against OLD-HEADLESS NEW-HEADLESS [ROMS]}
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/compare.XXXXXX")
    trap 'rm -rf "$tmp"' EXIT
    # Each build is compared with its own fixtures, which must be built alike.
    OMBRIX_DEMO=${OMBRIX_DEMO:-$(dirname "$new")/demo.nes} OMBRIX_FIXTURES=${OMBRIX_FIXTURES:-$(dirname "$new")/fixtures} "$0" "$old" "$tmp/old" ${4:+"$4"} > /dev/null &
    OMBRIX_DEMO=${OMBRIX_DEMO:-$(dirname "$new")/demo.nes} OMBRIX_FIXTURES=${OMBRIX_FIXTURES:-$(dirname "$new")/fixtures} "$0" "$new" "$tmp/new" ${4:+"$4"} > /dev/null
    wait
    if diff -r "$tmp/old" "$tmp/new" > "$tmp/diff"; then
        echo "identical: $(ls "$tmp/new" | wc -l) files"
        exit 0
    fi
    cat "$tmp/diff"
    exit 1
fi
bin=${1:?usage: compare.sh HEADLESS OUTDIR [ROMS]}
out=${2:?usage: compare.sh HEADLESS OUTDIR [ROMS]}
roms=${3:-${OMBRIX_ROMS_DIR:-$here/../../shared/roms}}
[ -d "$roms" ] || echo "Test images not found at $roms (set OMBRIX_ROMS_DIR); only the demo is compared." >&2
demo=${OMBRIX_DEMO:-$(dirname "$bin")/demo.nes}
fixtures=${OMBRIX_FIXTURES:-$(dirname "$bin")/fixtures}
mkdir -p "$out"

# A press of Start now and then, so the games leave their title screens.
script="$out/start.txt"
printf '0\n100 Start\n110\n400 Start\n410\n700 Start Right\n760 A\n800\n' > "$script"

# The speed fixtures stress the paths a faster build changes most (bank switches, latches,
# idle loops); they are compared like any image.
images=("$demo" "$roms"/demos/*.nes "$roms"/mappers/*.nes "$roms"/ppu/*.nes "$roms"/sound/*.nes
    "$roms"/cpu/*.nes)
for name in storm4 storm4_control latch9_flip latch0_flip latch9_plain latch0_plain; do
    [ -f "$fixtures/$name.nes" ] && images+=("$fixtures/$name.nes")
done
for image in "${images[@]}"; do
    [ -f "$image" ] || continue
    name=$(basename "$image" .nes)
    # Boards this build does not know are left out (the loader says so on stderr).
    "$bin" "$image" --frames 1 > /dev/null 2>&1 || continue
    for frames in 1 17 60 241 600 1200; do
        "$bin" "$image" --frames "$frames" --input "$script" --screenshot "$out/$name.$frames.png" \
            --audio "$out/$name.$frames.wav" --dump "$out/$name.$frames.ram" > /dev/null
    done
    # Without outputs the host may skip work nobody sees; the memory must not change.
    "$bin" "$image" --frames 600 --input "$script" --dump "$out/$name.bare.ram" > /dev/null
    # The status text a test program leaves, and the exit code that goes with it.
    status=0
    "$bin" "$image" --frames 600 --status --screenshot "$out/$name.status.png" \
        --dump "$out/$name.status.ram" > "$out/$name.status.txt" 2>&1 || status=$?
    echo "exit $status" >> "$out/$name.status.txt"
done
echo "$(ls "$out" | wc -l) files in $out"
