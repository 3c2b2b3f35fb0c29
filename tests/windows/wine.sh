#!/usr/bin/env bash
# Runs a Windows program under Wine: wine.sh LOADER PREFIX PROXY_PORT PROGRAM [ARGUMENT...]
# PREFIX is the tests' own Wine prefix, made on first use. Its Internet settings send every web request
# through a proxy at 127.0.0.1:PROXY_PORT, so that nothing a plug-in asks for leaves the machine.
set -euo pipefail

if [ $# -lt 4 ]; then
    echo "usage: $0 loader prefix proxy-port program [argument...]" >&2
    exit 2
fi

loader=$1
prefix=$2
proxy_port=$3
shift 3

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# Without .NET and the browser engine: making the prefix would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Every step must succeed, the proxy above all: only then is the prefix marked as made.
make_prefix() {
    local settings='HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings'
    rm -rf "$prefix" &&
        "$loader" wineboot --init &&
        "$loader" reg add "$settings" /v ProxyEnable /t REG_DWORD /d 1 /f &&
        "$loader" reg add "$settings" /v ProxyServer /t REG_SZ /d "127.0.0.1:$proxy_port" /f &&
        # The registry reaches the prefix's files once the server has nothing left to do.
        "$(dirname "$loader")/wineserver" --wait &&
        touch "$prefix/.made"
}

# Tests start in parallel: the first one makes the prefix, the others wait for it.
if [ ! -e "$prefix/.made" ]; then
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$prefix.lock"
    flock 9

    if [ ! -e "$prefix/.made" ] && ! make_prefix >"$prefix.log" 2>&1; then
        cat "$prefix.log" >&2
        echo "Could not make the Wine prefix $prefix" >&2
        exit 1
    fi

    flock -u 9
    exec 9>&-
fi

exec "$loader" "$@"
