#!/usr/bin/env bash
# Builds and runs the whole test suite: once as released, once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the transfer stress test under ThreadSanitizer (only that
# target is built for it). Window tests run on Qt's offscreen platform; the end-to-end test
# starts the real program on a virtual display.
#
# Every tree is built and run even when an earlier one failed, so that a red plain tree does
# not hide what the sanitizers found; the failures of all trees are listed at the end, and the
# exit code is non-zero when any step failed.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh || exit 1

failures=()
passed_total=0
failed_total=0
detail=""
reasons=""

# step <what> <command...>: runs one step; a failing step is remembered, not fatal.
step() {
    local what=$1 started code
    shift
    started=$(date +%s)
    detail=""
    echo "=== $what"
    "$@"
    code=$?
    echo "=== $what: exit code $code after $(($(date +%s) - started)) s"
    [ "$code" = 0 ] || failures+=("$what: exit code $code${detail:+; failed: $detail}")
    return "$code"
}

# run_tests <build dir> [ctest options...]: ctest's own output and summary stay as they are;
# its counts and the names of the failed tests are kept for the summary at the end.
run_tests() {
    local dir=$1 code log counts failed total
    shift
    log=$(mktemp)
    (cd "$dir" && ctest --output-on-failure "$@") 2>&1 | tee "$log"
    code=${PIPESTATUS[0]}
    # "NN% tests passed, F tests failed out of T"
    counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' "$log" | tail -n 1)
    if [ -n "$counts" ]; then
        read -r failed total <<<"$counts"
        failed_total=$((failed_total + failed))
        passed_total=$((passed_total + total - failed))
    fi
    if [ "$code" != 0 ] && [ -s "$dir/Testing/Temporary/LastTestsFailed.log" ]; then
        detail=$(cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log" | tr '\n' ' ')
        detail=${detail% }
        # The failures' own words, repeated at the end: CI keeps only the end of the output.
        # Programs run under Wine end their lines with CR LF: the CRs go before the search.
        reasons+=$(tr -d '\r' <"$log" |
            grep -E -A 8 '^FAILED: |: Failure$|Sanitizer|runtime error:|^the last lines of the program|\*\*\*Exception|^wine: |^wine_run.sh: ' |
            head -n 80)
        reasons+=$'\n'
    fi
    rm -f "$log"
    return "$code"
}

if step "build: plain" scripts/build.sh build; then
    # The Windows program's own end-to-end runs wait for the Windows tree (below).
    step "tests: plain" run_tests build --parallel "$(nproc)" --timeout 900 -E '^e2e_wine_'
fi

if step "build: ASan/UBSan" scripts/build.sh build-sanitize -DQUILLFERN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug; then
    step "tests: ASan/UBSan" run_tests build-sanitize --parallel "$(nproc)" --timeout 1800 -E '^e2e_wine_'
fi

# The Windows build (mingw-w64) and its tests under wine64.
if step "build: Windows" scripts/build.sh build-windows \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release; then
    step "tests: Windows under Wine" run_tests build-windows --parallel "$(nproc)" --timeout 900
    # QuillfernGames.exe end to end under Wine, driven from the Linux tree's test tools.
    if [ -d build ]; then
        step "tests: the Windows program under Wine" run_tests build -R '^e2e_wine_'
    fi
fi

if step "build: TSan" scripts/build.sh build-tsan --target test_download_stress \
    -DQUILLFERN_SANITIZE_THREAD=ON -DCMAKE_BUILD_TYPE=Debug; then
    step "tests: TSan" run_tests build-tsan -R '^download_stress$'
fi

echo
if [ ${#failures[@]} -gt 0 ]; then
    echo "Failed steps (${#failures[@]}):"
    printf '  %s\n' "${failures[@]}"
    if [ -n "$reasons" ]; then
        echo "What the failed tests said:"
        printf '%s' "$reasons" | sed 's/^/  /'
    fi
else
    echo "Every tree built and passed: plain, ASan/UBSan, TSan."
fi
echo "all trees: $passed_total passed, $failed_total failed"
[ ${#failures[@]} -eq 0 ]
