#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Grubler need.
# As root it runs apt-get; otherwise it prints the exact command and fails.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config make
    libsdl2-dev libsdl2-ttf-dev libx11-dev libxext-dev libfontconfig-dev fontconfig fonts-liberation2
    libcairo2-dev libpng-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool openbox wmctrl x11-utils imagemagick
    desktop-file-utils appstream dpkg-dev gettext
)
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "Grubler needs these Debian packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo $line" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
