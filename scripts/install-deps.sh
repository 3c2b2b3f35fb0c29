#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tarvix need. Quick when nothing is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    juce-modules-source        # the framework (7.0.5) with its CMake package and juceaide
    libgtest-dev libbenchmark-dev
    # The editor tests run in real windows on a virtual display, and look at it through screenshots.
    xvfb xauth x11-utils xdotool imagemagick
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
