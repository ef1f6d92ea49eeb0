#!/bin/bash
# Records pictures, sound and memory of a fixed set of images at several frame counts, so two
# builds can be compared byte for byte: compare.sh HEADLESS OUTDIR, then diff -r the two dirs.
set -euo pipefail
bin=${1:?usage: compare.sh HEADLESS OUTDIR [ROMS]}
out=${2:?usage: compare.sh HEADLESS OUTDIR [ROMS]}
here=$(cd "$(dirname "$0")" && pwd)
roms=${3:-${OMBRIX_ROMS_DIR:-$here/../../shared/roms}}
[ -d "$roms" ] || echo "Test images not found at $roms (set OMBRIX_ROMS_DIR); only the demo is compared." >&2
demo=${OMBRIX_DEMO:-$(dirname "$bin")/demo.nes}
mkdir -p "$out"

# A press of Start now and then, so the games leave their title screens.
script="$out/start.txt"
printf '0\n100 Start\n110\n400 Start\n410\n700 Start Right\n760 A\n800\n' > "$script"

images=("$demo" "$roms"/demos/*.nes "$roms"/mappers/*.nes "$roms"/ppu/*.nes "$roms"/sound/*.nes)
for image in "${images[@]}"; do
    name=$(basename "$image" .nes)
    # Boards this build does not know are left out (the loader says so on stderr).
    "$bin" "$image" --frames 1 > /dev/null 2>&1 || continue
    for frames in 1 17 60 241 600 1200; do
        "$bin" "$image" --frames "$frames" --input "$script" --screenshot "$out/$name.$frames.png" \
            --audio "$out/$name.$frames.wav" --dump "$out/$name.$frames.ram" > /dev/null
    done
    # Without outputs the host may skip work nobody sees; the memory must not change.
    "$bin" "$image" --frames 600 --input "$script" --dump "$out/$name.bare.ram" > /dev/null
done
echo "$(ls "$out" | wc -l) files in $out"
