#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the program need, when any
# of them is missing. Safe to run again: it does nothing once everything is there.
#
#     scripts/setup.sh            what scripts/test.sh (and so CI) and scripts/run.sh need
#     scripts/setup.sh --bench    and what the benchmarks need (bench/README.md)
#     scripts/setup.sh --fuzz     and what the fuzz targets need (fuzz/README.md)
#     scripts/setup.sh --load     and what tests/e2e/under_load.sh needs
set -euo pipefail

packages=(
    # Every tree, the sanitizer trees included, is built with the system's gcc; its
    # sanitizer runtimes come with build-essential (libgcc-12-dev).
    build-essential cmake ninja-build
    llvm  # llvm-symbolizer: sanitizer reports with file and line in every frame
    qt6-base-dev libqt6network6 libgif-dev zlib1g-dev libx11-dev libxcb1-dev
    libgtest-dev libgmock-dev
    # The program's fonts, as the Debian package depends on them.
    fonts-liberation2 fonts-urw-base35 fonts-dejavu-core
    # End-to-end tests: a virtual display, a window manager, X tools, screenshots and reading
    # them, a private network with its own certificates.
    xvfb xauth x11-utils xdotool openbox imagemagick tesseract-ocr tesseract-ocr-eng
    iproute2 openssl ca-certificates
    # The Debian package's test: cpack's dependency scan (dpkg-shlibdeps, file), validators.
    dpkg-dev file desktop-file-utils appstream lintian
    # Package checks: OpenSSL 3; apksigner signs the test packages (also those the end-to-end
    # scenarios download) and checks our verdicts.
    libssl-dev apksigner
    adb  # the real ADB server that the phone-install tests talk to
    # The Windows build: mingw-w64 cross-compilers, wine64 to run its tests, GoogleTest's
    # sources to build for it; dpkg-dev (above) unpacks the Debian sources it builds giflib from;
    # unzip lists and unpacks the Windows zip in its test.
    g++-mingw-w64-x86-64-posix wine64 googletest unzip
)
for option in "$@"; do
    case $option in
        --bench) packages+=(libbenchmark-dev curl hyperfine) ;;  # bench_gif, bench_download, the package bench
        --fuzz) packages+=(clang libclang-rt-14-dev) ;;  # libFuzzer and its sanitizers
        --load) packages+=(stress-ng) ;;
        *) echo "usage: scripts/setup.sh [--bench] [--fuzz] [--load]" >&2; exit 64 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
