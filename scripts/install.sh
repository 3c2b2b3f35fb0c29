#!/usr/bin/env bash
# Installs what building needs, builds every deliverable and installs it for the user who runs it,
# where Linux hosts look for plug-ins: Tarvix.vst3 into ~/.vst3, the VST 2.4 library into ~/.vst.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

scripts/install-packages.sh "${build_packages[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIX_BUILD_TESTS=OFF
cmake --build build/release
cmake --install build/release
