#!/usr/bin/env bash
# The built program run by an ordinary user, as players run it: the web content process it starts
# is confined by WebKit's sandbox, in user, mount and process namespaces of its own under
# bubblewrap, and the game page still loads inside it. The user is made for the test and removed
# after it. Exits 77 (skipped) where the test cannot make a user or the machine cannot sandbox.
# Runs as root (through password-less sudo when started by another user), in a network of its own.
set -euo pipefail
source "$(dirname "$0")/common.sh"
client=$1
server=$2
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIP: $*"; exit 77; }

if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || skip "making a throwaway user needs root or password-less sudo"
  exec sudo -n "$0" "$@"
fi
enter_own_network "$@"

user=varnok-sbx-$$
home=$(mktemp -d)
log=$home/server.log
server_pid=""
runner_pid=""
cleanup() {
  [ -n "$runner_pid" ] && kill "$runner_pid" 2>/dev/null || true
  # Asked first, the user's display runner ends its X server and frees the display's lock.
  pkill -TERM -u "$user" -f run_on_own_display.sh 2>/dev/null &&
    wait_for 100 sh -c "! pgrep -u '$user' -f run_on_own_display.sh" || true
  pkill -KILL -u "$user" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  userdel "$user" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

useradd --system --no-create-home --home-dir "$home" --shell /usr/sbin/nologin "$user"
touch "$home/player-file"
chown -R "$user" "$home"
as_user() { runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin "$@"; }
as_user unshare --user true 2>/dev/null ||
  skip "this machine gives ordinary users no user namespaces, so WebKit cannot sandbox web content here"
as_user test -x "$client" || skip "the user made for the test cannot run $client (a folder on its path is closed)"

start_demo_server "$server" "$log"

as_user XDG_RUNTIME_DIR="$home" "$here/../gui/run_on_own_display.sh" "$client" & runner_pid=$!
web_process() { pgrep -u "$user" -x WebKitWebProces | head -1; }
wait_for 300 web_process || fail "no web content process of the user within 30 s"
wait_for 300 grep -q 'loaded.asp' "$log" || fail "the game page did not finish loading in the sandbox"

content=$(web_process)
client_pid=$(pgrep -u "$user" -f "^$client" | head -1)
[ -n "$client_pid" ] || fail "the client is not running"
for namespace in user mnt pid; do
  [ "$(readlink "/proc/$content/ns/$namespace")" != "$(readlink "/proc/$client_pid/ns/$namespace")" ] ||
    fail "the web content process shares the client's $namespace namespace"
done
parent=$(ps -o ppid= -p "$content" | tr -d ' ')
[ "$(ps -o comm= -p "$parent")" = bwrap ] || fail "the web content process was not started by bubblewrap"
# The user's own files are out of the content process's sight: its root is the sandbox's.
test -e "/proc/$client_pid/root$home/player-file" || fail "cannot look into the client's file system"
test ! -e "/proc/$content/root$home/player-file" ||
  fail "the web content process sees the user's own files"
echo "sandbox end to end: ok (content process $content under bubblewrap, own user, mount and pid namespaces)"
