#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the program need, when any
# of them is missing. Safe to run again: it does nothing once everything is there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build clang libclang-rt-14-dev
    llvm  # llvm-symbolizer: sanitizer reports with file and line in every frame
    qt6-base-dev libqt6network6 libgif-dev giflib-tools
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth x11-apps x11-utils xdotool openbox imagemagick
    fonts-liberation2 fonts-urw-base35 fonts-dejavu-core
    openssl ca-certificates curl hyperfine zlib1g-dev
    dpkg-dev file desktop-file-utils appstream lintian
    tesseract-ocr tesseract-ocr-eng iproute2 libx11-dev
    libssl-dev apksigner  # package checks: OpenSSL 3; apksigner signs the test packages
)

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
