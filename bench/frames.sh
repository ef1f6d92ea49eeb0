#!/bin/bash
# Host instructions per emulated frame of the headless program under callgrind, over frames
# 1000-3000 (a run of 3000 frames minus a run of 1000), on the default path (no sound, no
# capture) and the full path (--audio and --screenshot, as hosts and tools run it).
#   frames.sh [HEADLESS [IMAGE...]]
# Without images: the demo, spritecans, Blade Buster and the speed fixtures with their controls.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../build/ombrix-headless}
build=$(cd "$(dirname "$bin")" && pwd)
shift || true
roms=${OMBRIX_ROMS_DIR:-$here/../../shared/roms}
fixtures=${OMBRIX_FIXTURES:-$build/fixtures}
if [ $# -eq 0 ]; then
    set -- "${OMBRIX_DEMO:-$build/demo.nes}"
    [ -d "$roms" ] && set -- "$@" "$roms/demos/mapper0_spritecans.nes" \
        "$roms/demos/mapper4_blade_buster.nes"
    for name in storm4 storm4_control latch9_flip latch0_flip latch9_plain latch0_plain; do
        [ -f "$fixtures/$name.nes" ] && set -- "$@" "$fixtures/$name.nes"
    done
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/frames.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
first=1000 last=3000
# The same presses of Start as bench/compare.sh, so games leave their title screens.
printf '0\n100 Start\n110\n400 Start\n410\n700 Start Right\n760 A\n800\n' > "$tmp/start.txt"

run() {  # image mode frames
    local name out extra=()
    name=$(basename "$1" .nes)
    out="$tmp/$name.$2.$3"
    [ "$2" = full ] && extra=(--audio "$out.wav" --screenshot "$out.png")
    valgrind --tool=callgrind --callgrind-out-file="$out.cg" "$bin" "$1" --frames "$3" \
        --input "$tmp/start.txt" "${extra[@]}" > /dev/null 2>&1
    grep -m1 '^summary:\|^totals:' "$out.cg" | awk '{print $2}' > "$out.total"
}
jobs_max=${OMBRIX_BENCH_JOBS:-4}
for image in "$@"; do
    for mode in default full; do
        for n in $first $last; do
            while [ "$(jobs -r | wc -l)" -ge "$jobs_max" ]; do wait -n; done
            run "$image" $mode $n &
        done
    done
done
wait
printf '%-28s %12s %12s\n' image default full
for image in "$@"; do
    name=$(basename "$image" .nes)
    per() {
        echo $(( ($(cat "$tmp/$name.$1.$last.total") - $(cat "$tmp/$name.$1.$first.total")) /
            (last - first) ))
    }
    printf '%-28s %12d %12d\n' "$name" "$(per default)" "$(per full)"
done
