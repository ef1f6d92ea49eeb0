#!/bin/bash
# Host instructions per emulated frame under callgrind, a figure that a busy machine does not
# disturb: callgrind.sh [HEADLESS [IMAGE...]]. Two runs of different length are subtracted, so
# loading and start-up drop out; the split by part comes from the longer run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../build/ombrix-headless}
shift || true
roms=${OMBRIX_ROMS_DIR:-$here/../../shared/roms}
[ -d "$roms" ] || roms=/work/shared/roms
if [ $# -eq 0 ]; then
    set -- "$(dirname "$bin")/demo.nes" "$roms/demos/mapper0_spritecans.nes" \
        "$roms/demos/mapper0_sprite.nes" "$roms/demos/mapper4_blade_buster.nes"
fi
short=${SHORT_FRAMES:-60}
long=${LONG_FRAMES:-360}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

total() { grep -m1 '^summary:\|^totals:' "$1" | awk '{print $2}'; }
# Inclusive cost of one function in the long run.
part() { callgrind_annotate --inclusive=yes "$1" 2>/dev/null | grep -m1 -F "$2" | awk '{gsub(",","",$1); print $1}'; }

printf '%-28s %12s %10s %10s %10s %10s\n' image instr/frame cpu picture sound frame-copy
for image in "$@"; do
    name=$(basename "$image" .nes)
    for frames in $short $long; do
        valgrind --tool=callgrind --callgrind-out-file="$tmp/$name.$frames" \
            "$bin" "$image" --frames "$frames" ${EXTRA_ARGS:-} > /dev/null 2>&1
    done
    a=$(total "$tmp/$name.$short"); b=$(total "$tmp/$name.$long")
    n=$((long - short))
    per() { local v; v=$(part "$tmp/$name.$long" "$1"); echo $(( ${v:-0} / long )); }
    printf '%-28s %12d %10d %10d %10d %10d\n' "$name" $(((b - a) / n)) \
        "$(per 'K6502_Step(')" "$(per 'Ombrix_DrawLine(')" "$(per 'Ombrix_pAPUVsync(')" \
        "$(per 'Ombrix_LoadFrame(')"
done
