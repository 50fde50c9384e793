#!/usr/bin/env bash
# Configures and builds one build tree:
#   scripts/build.sh <build dir> [--target <target>]... [cmake options...]
# Without --target everything is built.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
targets=()
while [ $# -gt 0 ] && [ "$1" = "--target" ]; do
    targets+=(--target "$2")
    shift 2
done
launcher=()
# A compiler cache, where one is installed, makes rebuilds of several build trees cheap.
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
