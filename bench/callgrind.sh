#!/bin/bash
# Host instructions per emulated frame under callgrind, a figure that a busy machine does not
# disturb: whole frames, the 6502 alone (picture and sound off), their ratio, and the whole
# frame split by part (the 6502, the picture, the sound frame, and the rest: line loop,
# boards, controllers). Runs of 1 and 6 benchmark iterations (60 frames each) are subtracted,
# so loading and start-up drop out.   callgrind.sh [HEADLESS-BUILD-DIR-FILE [IMAGE...]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
first=${1:-$here/../build/ombrix-headless}
build=$(dirname "$first")
shift || true
roms=${OMBRIX_ROMS_DIR:-$here/../../shared/roms}
if [ $# -eq 0 ] && [ -d "$roms" ]; then
    set -- "$build/demo.nes" "$roms/demos/mapper0_spritecans.nes" \
        "$roms/demos/mapper0_sprite.nes" "$roms/demos/mapper4_blade_buster.nes"
elif [ $# -eq 0 ]; then
    echo "Test images not found at $roms (set OMBRIX_ROMS_DIR); measuring the demo only." >&2
    set -- "$build/demo.nes"
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
frames=300  # five iterations of 60 frames between the two runs

run() {  # image mode iterations
    local name; name=$(basename "$1" .nes)
    valgrind --tool=callgrind --callgrind-out-file="$tmp/$name.$2.$3" "$build/frames_bench" \
        "$1" --iterations="$3" --benchmark_filter="/$name/$2/" > /dev/null 2>&1
}
total() { grep -m1 '^summary:\|^totals:' "$1" | awk '{print $2}'; }
# Inclusive cost of one function in a run.
part() {
    callgrind_annotate --inclusive=yes "$1" 2>/dev/null | grep -m1 -F "$2" |
        awk '{gsub(",","",$1); print $1}'
}
per_frame() {  # function (or empty for the total), name, mode
    local a b
    if [ -z "$1" ]; then
        a=$(total "$tmp/$2.$3.1"); b=$(total "$tmp/$2.$3.6")
    else
        a=$(part "$tmp/$2.$3.1" "$1"); b=$(part "$tmp/$2.$3.6" "$1")
    fi
    echo $(( (${b:-0} - ${a:-0}) / frames ))
}

for image in "$@"; do
    for mode in whole cpu_only; do
        for n in 1 6; do run "$image" $mode $n & done
    done
    wait
done

printf '%-24s %11s %11s %7s | %9s %9s %9s %9s\n' image instr/frame 6502-alone ratio \
    6502 picture sound rest
for image in "$@"; do
    name=$(basename "$image" .nes)
    whole=$(per_frame "" "$name" whole)
    cpu=$(per_frame "" "$name" cpu_only)
    k6502=$(per_frame 'K6502_Step(' "$name" whole)
    picture=$(per_frame 'Ombrix_DrawLine(' "$name" whole)
    sound=$(per_frame 'Ombrix_pAPUVsync(' "$name" whole)
    printf '%-24s %11d %11d %7s | %9d %9d %9d %9d\n' "$name" "$whole" "$cpu" \
        "$(awk -v w="$whole" -v c="$cpu" 'BEGIN { printf "%.2f", c ? w / c : 0 }')" \
        "$k6502" "$picture" "$sound" $((whole - k6502 - picture - sound))
done
