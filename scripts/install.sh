#!/usr/bin/env bash
# Installs what is missing, builds every deliverable and installs it where Linux hosts look for plug-ins.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIX_BUILD_TESTS=OFF
cmake --build build/release
cmake --install build/release
