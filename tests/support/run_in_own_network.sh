#!/usr/bin/env bash
# Runs a command in a network namespace of its own that holds only loopback, so that the fixed
# ports of the build it tests clash with no other program on the machine and nothing it sends
# can leave the machine. Not as root it takes a user namespace as well. Where the system makes no
# namespace, the command runs on the machine's shared loopback, and this says so.
set -euo pipefail
own=(unshare --net)
[ "$(id -u)" -eq 0 ] || own=(unshare --user --map-root-user --net)
export VARNOK_OWN_NETWORK=1
if "${own[@]}" ip link set lo up 2>/dev/null; then
  exec "${own[@]}" sh -c 'ip link set lo up && exec "$@"' own-network "$@"
fi
echo "run_in_own_network: no network namespace can be made here; running on the machine's shared loopback" >&2
exec "$@"
