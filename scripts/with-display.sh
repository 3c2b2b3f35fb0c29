#!/usr/bin/env bash
# Runs a command with an X display: the one in DISPLAY, or else a virtual one started for the command
# and stopped after it. The framework's windows ask the window manager's atoms to exist, which a bare
# X server lacks, so they are created first; -noreset keeps them while no client is connected.
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 command [argument...]" >&2
    exit 2
fi

if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi

workdir=$(mktemp -d)
xvfb_pid=""

cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$workdir"
}
trap cleanup EXIT

export XAUTHORITY="$workdir/Xauthority"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# The server takes the cookie whatever display the entry names; the client's entry follows below.
touch "$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"

# -displayfd picks a free display number, so several runs can share the machine.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$XAUTHORITY" \
    3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!

for _ in $(seq 100); do
    if grep -q '^[0-9]' "$workdir/display" 2>/dev/null; then
        break
    fi
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        cat "$workdir/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done

display_number=$(head -n1 "$workdir/display")
if [ -z "$display_number" ]; then
    echo "Xvfb did not start" >&2
    cat "$workdir/xvfb.log" >&2
    exit 1
fi

export DISPLAY=":$display_number"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"

# Setting a property of that name interns the atom, which stays after the property is removed.
for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE \
            _NET_WM_PING _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO \
            _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN _NET_WM_ALLOWED_ACTIONS \
            _NET_FRAME_EXTENTS _NET_WORKAREA _MOTIF_WM_HINTS; do
    xprop -root -f "$atom" 8s -set "$atom" ""
    xprop -root -remove "$atom"
done

"$@"
