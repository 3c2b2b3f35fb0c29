#!/usr/bin/env bash
# Builds and runs every test: the main test build, then the sanitizer builds of the headless tests, then
# the Windows deliverables, cross-built and checked under Wine by Windows test hosts.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh

scripts/install-packages.sh "${build_packages[@]}" "${test_packages[@]}"

jobs=$(nproc)

cmake -S . -B build/tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIX_BUILD_TESTS=ON
cmake --build build/tests --parallel "$jobs"
# The editor tests open windows: without a display, a virtual one is started for the run.
scripts/with-display.sh ctest --test-dir build/tests --output-on-failure --parallel "$jobs"

# The framework is compiled into the same instrumented library, so its own threads report truly.
for sanitizer in thread "address,undefined"; do
    dir="build/sanitize-${sanitizer%%,*}"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIX_BUILD_TESTS=ON -DTARVIX_SANITIZE="$sanitizer"
    cmake --build "$dir" --parallel "$jobs" --target TarvixSanitizedTests
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" -L sanitized
done

# The Windows hosts run in Wine's windows on a display of their own, apart from the editor tests'.
scripts/build-windows.sh -DTARVIX_BUILD_WINDOWS_TEST_HOSTS=ON
cmake --build build/windows --parallel "$jobs"
scripts/with-display.sh ctest --test-dir build/windows --output-on-failure --parallel "$jobs"
