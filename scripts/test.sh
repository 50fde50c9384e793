#!/usr/bin/env bash
# Builds and runs the whole test suite: once as released, once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Window tests run on Qt's offscreen platform; the end-to-end
# test starts the real program on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

scripts/build.sh build
(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 900)

scripts/build.sh build-sanitize -DQUILLFERN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
(cd build-sanitize && ctest --output-on-failure --parallel "$(nproc)" --timeout 1800)
