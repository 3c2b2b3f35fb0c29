#!/usr/bin/env bash
# Checks a built Windows binary as the build machine reads it: check-binary.sh BINARY EXPORT...
# It exports exactly the given entry points under its own file name, imports nothing but Windows
# system DLLs (the C and C++ runtimes are inside), and holds the dialogs' texts in UTF-8 and the names
# of their typefaces.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 binary export..." >&2
    exit 2
fi

binary=$1
shift
expected_exports=$(printf '%s\n' "$@" | sort)

system_dlls="advapi32 comdlg32 dxgi gdi32 imm32 kernel32 msvcrt ole32 oleaut32 shell32 shlwapi user32
             version wininet winmm ws2_32 wsock32"

headers=$(x86_64-w64-mingw32-objdump -p "$binary")
failed=0

fail() {
    echo "$binary: $*" >&2
    failed=1
}

module_name=$(sed -n 's/^Name[[:space:]]\+[0-9a-f]\+ \(.*\)$/\1/p' <<<"$headers")
[ "$module_name" = "$(basename "$binary")" ] || fail "the export directory names the module '$module_name'"

exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[[[:space:]]*[0-9]\+\] \(.*\)$/\1/p' <<<"$headers" | sort)
[ "$exports" = "$expected_exports" ] || fail "exports '$(echo $exports)', not '$(echo $expected_exports)'"

imports=$(sed -n 's/^[[:space:]]*DLL Name: \(.*\)\.dll$/\1/Ip' <<<"$headers" | tr '[:upper:]' '[:lower:]')
[ -n "$imports" ] || fail "imports nothing"
for import in $imports; do
    grep -qw "$import" <<<"$system_dlls" || fail "imports $import.dll, which is not part of Windows"
done

# MSVC reads sources in the machine's code page unless told otherwise; these must come out as UTF-8.
for text in "あおぞらサウンド流通" "你想获得新版本吗"; do
    LC_ALL=C grep -qaF "$text" "$binary" || fail "lacks the dialog text '$text' in UTF-8"
done

# Windows' font mapper takes these names as they are: only the Linux build looks for fonts itself.
for name in "Meiryo UI" "PingFang SC"; do
    LC_ALL=C grep -qaF "$name" "$binary" || fail "lacks the dialogs' typeface name '$name'"
done

exit $failed
