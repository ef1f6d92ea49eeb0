#!/bin/bash
# Runs every fuzz target for a share of the given seconds and fails on any finding.
# Arguments: build folder (configured with OMBRIX_FUZZ), seconds in all, test images folder.
set -u
BUILD=$1 SECONDS_IN_ALL=${2:-60} ROMS=${3:-}
HERE=$(cd "$(dirname "$0")" && pwd)
targets=(image board battery script state)
# Inputs may grow past the defaults: a board program beyond its first few instructions, and a
# whole save state (board 5's is over 100 KB). A state takes one or two rounds of changes per
# run, or most would be refused before they run a frame.
declare -A options=([board]="-max_len=4096" [state]="-max_len=262144 -mutate_depth=2")
per=$(( SECONDS_IN_ALL / ${#targets[@]} ))
[ "$per" -lt 1 ] && per=1
[ -d "$BUILD/corpus/state" ] || bash "$HERE/make_corpus.sh" "$BUILD/corpus" "$BUILD" "$ROMS"
mkdir -p "$BUILD/artifacts"
failures=0
for t in "${targets[@]}"; do
    # Findings of earlier runs are regression inputs: they must pass before new fuzzing.
    regress=("$HERE"/regressions/"$t"-*)
    if [ -e "${regress[0]}" ] && ! "$BUILD/${t}_fuzz" "${regress[@]}" >"$BUILD/artifacts/$t-regress.log" 2>&1; then
        echo "FAIL: $t: a regression input fails again (see $BUILD/artifacts/$t-regress.log)"
        failures=$((failures + 1))
    fi
    read -r -a own <<<"${options[$t]:-}"
    if "$BUILD/${t}_fuzz" "$BUILD/corpus/$t" "${own[@]}" -max_total_time="$per" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$BUILD/artifacts/$t-" -print_final_stats=1 >"$BUILD/artifacts/$t.log" 2>&1; then
        echo "ok: $t: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$BUILD/artifacts/$t.log" | grep -o '[0-9]*$') runs, $(grep -o 'cov: [0-9]*' "$BUILD/artifacts/$t.log" | tail -1)"
    else
        echo "FAIL: $t: a finding, see $BUILD/artifacts/$t.log and $BUILD/artifacts/$t-*"
        tail -30 "$BUILD/artifacts/$t.log"
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
