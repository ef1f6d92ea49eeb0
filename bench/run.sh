#!/bin/bash
# The performance figures side by side: frames per second of whole frames and of the 6502
# alone (picture and sound off), medians of five runs pinned to one core, and their ratio;
# then, with --callgrind, host instructions per frame and their split by part
# (bench/callgrind.sh), the figure to trust on a busy machine.
#   run.sh [--callgrind] [--core N] [IMAGE...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${OMBRIX_BUILD:-$here/../build}
core=2
callgrind=0
images=()
while [ $# -gt 0 ]; do
    case "$1" in
        --callgrind) callgrind=1 ;;
        --core) core=$2; shift ;;
        *) images+=("$1") ;;
    esac
    shift
done

json=$(mktemp)
trap 'rm -f "$json"' EXIT
taskset -c "$core" "$build/frames_bench" "${images[@]}" --benchmark_repetitions=5 \
    --benchmark_min_time=0.5 --benchmark_format=json > "$json" 2> /dev/null

python3 - "$json" <<'PY'
import json, statistics, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
fps = {}
for r in runs:
    if r.get("run_type") != "iteration":
        continue
    image, mode = r["run_name"].split("/")[1:3]
    fps.setdefault(image, {}).setdefault(mode, []).append(r["fps"])
print(f"{'image':28} {'whole fps':>10} {'6502 fps':>10} {'whole/6502':>11}")
for image, modes in fps.items():
    whole = statistics.median(modes["whole"])
    cpu = statistics.median(modes["cpu_only"])
    print(f"{image:28} {whole:10.0f} {cpu:10.0f} {cpu / whole:11.2f}")
PY

if [ "$callgrind" = 1 ]; then
    echo
    "$here/callgrind.sh" "$build/ombrix-headless" "${images[@]}"
fi
