#!/usr/bin/env bash
# Runs the silent name server's cases of the given test programs in a network of their own, with only
# its loopback, where the tests take 127.0.0.1:53 themselves and never answer, and with
# /etc/resolv.conf pointing there.
set -euo pipefail

source "$(dirname "$0")/private-namespaces.sh"
make_private_namespaces --net --mount --propagation private

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The resolver gives up after 4 s: long after the tests' bound for a shutdown, and soon enough for
# them to see the lookup that a request left behind end without harm.
printf 'nameserver 127.0.0.1\noptions timeout:4 attempts:1\n' > "$work/resolv.conf"

"${private_namespaces[@]}" sh -c '
    ip link set lo up && mount --bind "$1" /etc/resolv.conf || exit
    shift
    failed=0
    for tests in "$@"; do
        TARVIX_TEST_SILENT_NAME_SERVER=1 "$tests" --gtest_filter="*WithSilentNameServer*" || failed=1
    done
    exit $failed' sh "$work/resolv.conf" "$@"
