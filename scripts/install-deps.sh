#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tarvix need. Quick when nothing is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    juce-modules-source        # the framework (7.0.5) with its CMake package and juceaide
    libgtest-dev libbenchmark-dev
    fst-dev                    # the VST 2.4 interface headers (reverse-engineered, GPL-3+)
    ardour                     # headless VST3 and VST 2.4 scanners of a third-party host, for the tests
    dragonfly-reverb-vst       # another maker's VST 2.4 plug-ins, to cross-check the test host
    binutils-mingw-w64-x86-64  # windres: the tests compile the Windows resource script
    fonts-dejavu-core          # the lettering of the panel artwork (resources/artwork)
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
