#!/usr/bin/env bash
# Cross-builds the Windows deliverables with MinGW-w64 into build/windows/deliverables: the 64-bit
# VST3 bundle Tarvix.vst3 and the 64-bit VST 2.4 library Tarvix.dll, release builds that talk to the
# maker's real host. Run again, it rebuilds only what changed. Arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

scripts/install-packages.sh "${build_packages[@]}" "${windows_packages[@]}"

build="$PWD/build/windows"
deliverables="$build/deliverables"

scripts/build-windows-image-libraries.sh "$build/image-libraries"

# The framework's CMake package is the build machine's: the Windows build finds only Windows files.
juce_package=$(dirname "$(dpkg -L juce-modules-source | grep '/JUCEConfig.cmake$')")

cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/x86_64-w64-mingw32.cmake" \
    -DCMAKE_FIND_ROOT_PATH="$build/image-libraries" \
    -DJUCE_DIR="$juce_package" \
    -DCMAKE_BUILD_TYPE=Release \
    -DTARVIX_BUILD_TESTS=OFF \
    -DTARVIX_VST3_INSTALL_DIR="$deliverables" \
    -DTARVIX_VST_INSTALL_DIR="$deliverables" \
    "$@"
cmake --build "$build" --parallel "$(nproc)" --target Tarvix_VST3 Tarvix_VST
cmake --install "$build"
