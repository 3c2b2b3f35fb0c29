# The Debian packages of each job, sourced by the scripts that do it.

# Building and installing the plug-in.
build_packages=(
    build-essential cmake ninja-build pkg-config
    juce-modules-source        # the framework (7.0.5) with its CMake package and juceaide
    patch                      # mends the framework's VST3 state reader when configuring (plugin/vst3/)
    fst-dev                    # the VST 2.4 interface headers (reverse-engineered, GPL-3+)
    libfontconfig-dev          # finds a font for the dialogs' Japanese and Chinese texts on Linux
    libfreetype-dev            # checks that font's file before the framework reads it
)

# What the tests and benchmarks add.
test_packages=(
    libgtest-dev libbenchmark-dev
    openssl python3            # the tests' HTTPS stand-in of the maker's update script
    iproute2                   # brings up the loopback of the silent name server test's network
    ardour                     # headless VST3 and VST 2.4 scanners of a third-party host
    dragonfly-reverb-vst       # another maker's VST 2.4 plug-ins, to cross-check the test host
    binutils-mingw-w64-x86-64  # windres: the tests compile the Windows resource script
    # The Windows hosts: GoogleTest's sources, built for Windows, and Wine to run them in.
    googletest wine64
    fonts-dejavu-core          # the lettering of the panel artwork (resources/artwork)
    fonts-wqy-microhei         # a Chinese and Japanese font collection (.ttc) for the dialogs' texts
    fonts-droid-fallback       # a Japanese font that maps no Latin letter, which the dialogs must still take
    fontconfig                 # fc-match, the tests' own pick of a font for a language
    # The editor tests run in real windows on a virtual display, and look at it through screenshots.
    xvfb xauth x11-utils xdotool imagemagick
)

# What cross-building the Windows deliverables adds (scripts/build-windows.sh).
windows_packages=(
    g++-mingw-w64-x86-64-posix # the compilers, with posix threads for std::thread
    binutils-mingw-w64-x86-64  # the linker, windres, objdump
    libz-mingw-w64-dev         # zlib for Windows; libpng and libjpeg are built from Debian's sources
)
