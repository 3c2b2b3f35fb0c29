# Sourced by the test scripts that run tests in namespaces of their own. make_private_namespaces sets
# private_namespaces to the command that runs a program in new namespaces of the kinds given (unshare's
# options): root makes them directly, a normal user inside a user namespace of their own, where they
# count as root. Where neither may be made, it says so and exits with 77, which CTest reports as a skip.
make_private_namespaces() {
    if unshare "$@" true 2>/dev/null; then
        private_namespaces=(unshare "$@")
    elif unshare --user --map-root-user "$@" true 2>/dev/null; then
        private_namespaces=(unshare --user --map-root-user "$@")
    else
        echo "neither namespaces of our own ($*) nor a user namespace with them may be made here" >&2
        exit 77
    fi
}
