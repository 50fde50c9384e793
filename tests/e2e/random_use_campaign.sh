#!/usr/bin/env bash
# Runs random_use.sh for a range of seeds, one after the other, and prints the counts and the
# replay command of every failing seed. CI runs a few fixed seeds; longer campaigns run many.
#
# usage: random_use_campaign.sh <program> <artefact folder> <test tools folder> <source folder>
#                               <first seed> <number of seeds> [<actions per seed>]
set -uo pipefail
here=$(dirname "$(realpath "$0")")
program=$1 artefacts=$2 tools=$3 source=$4 first=$5 count=$6 actions=${7:-60}
mkdir -p "$artefacts"
passed=0 failed=0 skipped=0 total_actions=0
start=$(date +%s)
for ((seed = first; seed < first + count; seed++)); do
    out=$artefacts/seed-$seed
    mkdir -p "$out"
    "$here/random_use.sh" "$program" "$out" "$tools" "$source" "$seed" "$actions" >"$out/result.txt" 2>&1
    code=$?
    # A seed that failed before its first action prints no count; the arithmetic must not
    # break off the loop, which dropped the failed seed and every later one from the counts.
    seed_actions=$(sed -n 's/^seed [0-9]*: \([0-9]*\) actions$/\1/p' "$out/result.txt" | head -n 1)
    total_actions=$((total_actions + ${seed_actions:-0}))
    case $code in
        0) passed=$((passed + 1)); rm -rf "$out/run/program" ;;
        77) skipped=$((skipped + 1)); cat "$out/result.txt" ;;
        *) failed=$((failed + 1))
           echo "seed $seed failed:"
           grep -E '^(FAILED|replay)' "$out/result.txt" | sed 's/^/    /' ;;
    esac
done
minutes=$(awk -v s=$(($(date +%s) - start)) 'BEGIN { printf "%.1f", s / 60 }')
echo "sequences: $((passed + failed + skipped)) (passed $passed, failed $failed, skipped $skipped); actions: $total_actions; minutes: $minutes"
[ "$failed" = 0 ] || exit 1
[ "$passed" = 0 ] && [ "$skipped" -gt 0 ] && exit 77
exit 0
