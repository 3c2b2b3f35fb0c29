#!/usr/bin/env bash
# Builds libpng and libjpeg for 64-bit Windows, static, from Debian's source packages, and installs
# them into the given prefix. Debian packages neither for MinGW, and its framework uses the system's.
# Everything is kept under the prefix's parent folder: a second run with both libraries built does
# nothing, and downloaded sources are not fetched again.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 1 ]; then
    echo "usage: $0 install-prefix" >&2
    exit 2
fi

prefix=$(realpath -m "$1")
work="$prefix.work"
toolchain="$PWD/cmake/x86_64-w64-mingw32.cmake"
jobs=$(nproc)

# Debian's source packages of the two libraries.
libraries=(libpng1.6 libjpeg-turbo)

built() { [ -e "$prefix/.built-$1" ]; }

missing=()
for library in "${libraries[@]}"; do
    built "$library" || missing+=("$library")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

mkdir -p "$work/sources" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"

# The machine's own Debian archives, as source archives, through a private list: the machine's apt
# configuration stays as it is.
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' 'Origin: Debian' \
    | sort -u \
    | sed 's|^|deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] |' > "$work/apt/sources.list"

if [ ! -s "$work/apt/sources.list" ]; then
    echo "No Debian archive in apt's lists: run apt-get update first." >&2
    exit 1
fi

apt_private=(-o Dir::Etc::sourcelist="$work/apt/sources.list" -o Dir::Etc::sourceparts=/dev/null
             -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache")

upstream_tarball() { compgen -G "$work/sources/$1_*.orig.tar.*" | head -n1; }

need_download=()
for library in "${missing[@]}"; do
    [ -n "$(upstream_tarball "$library")" ] || need_download+=("$library")
done

if [ ${#need_download[@]} -gt 0 ]; then
    apt-get "${apt_private[@]}" -q update
    # Only the upstream tarball is used. Where the archive lists a source package whose Debian part
    # cannot be fetched (a security update not yet mirrored), apt still fetches that tarball and
    # reports an error, so the outcome is judged by the tarballs themselves; apt's report is shown
    # only when one is missing.
    (cd "$work/sources" && apt-get "${apt_private[@]}" -q source --download-only "${need_download[@]}") \
        >"$work/apt/source.log" 2>&1 || true

    for library in "${need_download[@]}"; do
        if [ -z "$(upstream_tarball "$library")" ]; then
            cat "$work/apt/source.log" >&2
            echo "Could not fetch the source of $library from Debian's archive." >&2
            exit 1
        fi
    done
fi

# Unpacks a library's upstream source afresh and builds and installs it with CMake for Windows.
build_library() {
    local library=$1
    shift
    local tarball source build
    tarball=$(upstream_tarball "$library")
    source="$work/source-$library"
    build="$work/build-$library"

    rm -rf "$source" "$build"
    mkdir -p "$source"
    tar -xf "$tarball" -C "$source" --strip-components=1

    cmake -S "$source" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "$@"
    cmake --build "$build" --parallel "$jobs"
    cmake --install "$build"
}

for library in "${missing[@]}"; do
    case $library in
        libpng1.6)
            build_library "$library" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
                -DZLIB_USE_STATIC_LIBS=ON
            ;;
        libjpeg-turbo)
            # Without SIMD there is no assembler to install; the panel decodes a few small images once.
            build_library "$library" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
            # The framework's loader defines JPEG_INTERNALS, which reads this header beside jpeglib.h.
            cp "$work/source-$library/jpegint.h" "$prefix/include/"
            ;;
    esac

    basename "$(upstream_tarball "$library")" > "$prefix/.built-$library"
    rm -rf "$work/source-$library" "$work/build-$library"
done
