#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a set time, a few at a time, each from a scratch
# copy of its seed corpus inside the fuzz build (so new inputs stay out of the repository and
# a later run goes on from where this one stopped). Prints one line per target: executions,
# coverage and features, and whether it found anything.
#
#   tools/fuzz-long.sh <fuzz build> <seconds per target> <cores> [target[:processes]...]
#
# A target written as fuzz_level:3 runs as three processes sharing its corpus (each takes up
# what the others find), for the slow targets; each process counts as one of the cores. The
# executions printed are the sum over a target's processes.
set -uo pipefail
build=$(realpath "${1:?fuzz build folder}")
seconds=${2:-600}
parallel=${3:-4}
shift 3 || true
src=$(cd "$(dirname "$0")/.." && pwd)

targets=() processes=()
for a in "$@"; do
    targets+=("${a%%:*}")
    n=1
    [[ $a == *:* ]] && n=${a##*:}
    [[ $n =~ ^[1-9][0-9]*$ ]] || { echo "fuzz-long: bad process count in $a" >&2; exit 2; }
    processes+=("$n")
done
if [ ${#targets[@]} -eq 0 ]; then
    for t in "$build"/fuzz/fuzz_*; do
        [ -x "$t" ] && targets+=("$(basename "$t")") && processes+=(1)
    done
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
    local t=$1 count=$2 corpus="$work/$1/corpus"
    mkdir -p "$corpus" "$work/$1/crashes"
    rm -f "$work/$1"/log "$work/$1"/log.*
    local dirs=()
    for d in $(seeds "$t"); do [ -d "$d" ] && dirs+=("$(realpath "$d")"); done
    # The first process logs to "log", the others to "log.2", "log.3" and so on.
    local k logs=() pids=()
    for ((k = 1; k <= count; k++)); do
        local log="$work/$1/log"
        [ "$k" -gt 1 ] && log="$log.$k"
        logs+=("$log")
        (cd "$work/$1/crashes" &&
            exec nice -n 10 "$build/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 \
                -rss_limit_mb=2560 -timeout=30 "$corpus" "${dirs[@]}") >"$log" 2>&1 &
        pids+=($!)
    done
    local rc=0 pid
    for pid in "${pids[@]}"; do wait "$pid" || rc=$?; done
    local runs=0 cov=0 ft=0 log r c f
    for log in "${logs[@]}"; do
        r=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
        c=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
        f=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
        [ -n "$r" ] && runs=$((runs + r)) || runs="?"
        [ -n "$c" ] && [ "$c" -gt "$cov" ] && cov=$c
        [ -n "$f" ] && [ "$f" -gt "$ft" ] && ft=$f
    done
    # Slow units (over ten seconds, under the load of the parallel runs) are kept to look at
    # but are no failure; crashes, leaks, time-outs and running out of memory are.
    local found slow
    found=$(ls "$work/$1/crashes" | grep -c -E '^(crash|leak|timeout|oom)-' || true)
    # UBSan reports and goes on: a report of it in the logs is a finding as well.
    found=$((found + $(cat "${logs[@]}" | grep -a 'runtime error:' | sort -u | wc -l)))
    slow=$(ls "$work/$1/crashes" | grep -c -E '^slow-unit-' || true)
    printf '%-16s %12s runs  cov %6s  ft %7s  %s%s\n' "$t" "$runs" "$cov" "$ft" \
        "$([ "$count" -gt 1 ] && echo "$count processes, ")$([ "$slow" -gt 0 ] && echo "$slow slow units, ")" \
        "$([ "$rc" -eq 0 ] && [ "$found" -eq 0 ] && echo clean || echo "FOUND $found (exit $rc), see ${logs[0]}")" \
        | tee "$work/$1/summary"
}

# Each target takes as many cores as it has processes; a new one starts when enough are free.
declare -A cores=()
running=0
for i in "${!targets[@]}"; do
    t=${targets[$i]} n=${processes[$i]}
    rm -f "$work/$t/summary"
    while [ "$running" -gt 0 ] && [ $((running + n)) -gt "$parallel" ]; do
        wait -n -p done
        running=$((running - ${cores[$done]:-0}))
        unset "cores[$done]"
    done
    run "$t" "$n" &
    cores[$!]=$n
    running=$((running + n))
done
wait
# Clean only when every target ran to its time and found nothing.
for t in "${targets[@]}"; do
    grep -q ' clean$' "$work/$t/summary" 2>/dev/null || exit 1
done
