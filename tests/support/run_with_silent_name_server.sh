#!/usr/bin/env bash
# Runs a command in network and mount namespaces of its own where every name that /etc/hosts does
# not hold is asked of one name server, 127.0.0.1 port 53, with a 20 s wait for its answer: a
# command that listens there and never answers makes name resolution hang, as behind a name
# server that has gone away. Nothing leaves loopback. Exits 77 (skipped) where the system makes
# no such namespaces.
set -euo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'nameserver 127.0.0.1\noptions timeout:20 attempts:1\n' >"$dir/resolv.conf"
printf 'hosts: files dns\n' >"$dir/nsswitch.conf"
own=(unshare --net --mount)
[ "$(id -u)" -eq 0 ] || own=(unshare --user --map-root-user --net --mount)
if ! "${own[@]}" true 2>/dev/null; then
  echo "SKIP: this system makes no network and mount namespaces"
  exit 77
fi
"${own[@]}" sh -c 'ip link set lo up &&
  mount --bind "$0/resolv.conf" /etc/resolv.conf && mount --bind "$0/nsswitch.conf" /etc/nsswitch.conf &&
  exec "$@"' "$dir" "$@"
