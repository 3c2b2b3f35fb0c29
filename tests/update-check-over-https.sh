#!/usr/bin/env bash
# Serves the maker's update script over HTTPS on the loopback host of a build with tests, with a
# certificate that a test authority signed, and runs the HTTPS tests of the given test programs:
# first as the system is (the authority is unknown, so nothing may come of the answer), then in a
# mount namespace of their own where the system's trusted certificates are that authority alone.
set -euo pipefail

maker_port=$1
shift

# The trusted half needs a mount namespace of its own.
source "$(dirname "$0")/private-namespaces.sh"
make_private_namespaces --mount --propagation private

work=$(mktemp -d)
server_pid=""

cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tarvix test authority" \
    -keyout "$work/ca.key" -out "$work/ca.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
    -keyout "$work/server.key" -out "$work/server.csr" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\n' > "$work/san.ext"
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial \
    -days 2 -extfile "$work/san.ext" -out "$work/server.pem" 2>/dev/null

mkfifo "$work/ready"
python3 "$(dirname "$0")/https_update_server.py" "$maker_port" "$work/server.pem" "$work/server.key" \
    > "$work/ready" &
server_pid=$!
read -r _ < "$work/ready"

mkdir "$work/trusted"
cp "$work/ca.pem" "$work/trusted/ca-certificates.crt"

for tests in "$@"; do
    TARVIX_TEST_HTTPS_TRUSTED=0 "$tests" --gtest_filter='*OverHttps*'
    TARVIX_TEST_HTTPS_TRUSTED=1 "${private_namespaces[@]}" sh -c \
        'mount --bind "$1" /etc/ssl/certs && exec "$2" --gtest_filter="*OverHttps*"' \
        sh "$work/trusted" "$tests"
done
