#!/usr/bin/env bash
# Builds and runs the whole test suite: once as released, once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the transfer stress test under ThreadSanitizer (only that
# target is built for it). Window tests run on Qt's offscreen platform; the end-to-end test
# starts the real program on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

scripts/build.sh build
(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 900)

scripts/build.sh build-sanitize -DQUILLFERN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
(cd build-sanitize && ctest --output-on-failure --parallel "$(nproc)" --timeout 1800)

scripts/build.sh build-tsan --target test_download_stress \
    -DQUILLFERN_SANITIZE_THREAD=ON -DCMAKE_BUILD_TYPE=Debug
(cd build-tsan && ctest --output-on-failure -R '^download_stress$')
