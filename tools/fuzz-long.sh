#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a set time, a few at a time, each from a scratch
# copy of its seed corpus inside the fuzz build (so new inputs stay out of the repository and
# a later run goes on from where this one stopped). Prints one line per target: executions,
# coverage and features, and whether it found anything.
#
#   tools/fuzz-long.sh <fuzz build> <seconds per target> <targets at a time> [target...]
set -uo pipefail
build=$(realpath "${1:?fuzz build folder}")
seconds=${2:-600}
parallel=${3:-4}
shift 3 || true
src=$(cd "$(dirname "$0")/.." && pwd)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for t in "$build"/fuzz/fuzz_*; do [ -x "$t" ] && targets+=("$(basename "$t")"); done
fi

# The seed corpus of each target (folders under tests/fuzz/corpus, plus the shipped levels).
seeds() {
    case "$1" in
        fuzz_level) echo "$src/tests/fuzz/corpus/level $src/assets/levels" ;;
        fuzz_actorclip) echo "$src/tests/fuzz/corpus/actorclip $src/tests/fuzz/corpus/clip" ;;
        *) echo "$src/tests/fuzz/corpus/${1#fuzz_}" ;;
    esac
}

work="$build/fuzz-long"
mkdir -p "$work"
run() {
    local t=$1 corpus="$work/$1/corpus" log="$work/$1/log"
    mkdir -p "$corpus" "$work/$1/crashes"
    local dirs=()
    for d in $(seeds "$t"); do [ -d "$d" ] && dirs+=("$d"); done
    (cd "$work/$1/crashes" &&
        nice -n 10 "$build/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 \
            -rss_limit_mb=2560 -timeout=30 "$corpus" \
            $(for d in "${dirs[@]}"; do realpath "$d"; done)) >"$log" 2>&1
    local rc=$?
    local runs cov ft
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
    # Slow units (over ten seconds, under the load of the parallel runs) are kept to look at
    # but are no failure; crashes, leaks, time-outs and running out of memory are.
    local found slow
    found=$(ls "$work/$1/crashes" | grep -c -E '^(crash|leak|timeout|oom)-' || true)
    slow=$(ls "$work/$1/crashes" | grep -c -E '^slow-unit-' || true)
    printf '%-16s %12s runs  cov %6s  ft %7s  %s%s\n' "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}" \
        "$([ "$slow" -gt 0 ] && echo "$slow slow units, ")" \
        "$([ "$rc" -eq 0 ] && [ "$found" -eq 0 ] && echo clean || echo "FOUND $found (exit $rc), see $log")" \
        | tee "$work/$1/summary"
}

running=0
for t in "${targets[@]}"; do
    rm -f "$work/$t/summary"
    run "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait
# Clean only when every target ran to its time and found nothing.
for t in "${targets[@]}"; do
    grep -q ' clean$' "$work/$t/summary" 2>/dev/null || exit 1
done
