#!/usr/bin/env bash
# The built program on a system that offers no user namespaces, where WebKit cannot build its
# sandbox: the game page still loads, in a web process of no sandbox, and the program says why in
# one notice. The test takes the namespaces away inside a user namespace of its own, where their
# number may be set to zero; on a machine that offers none at all it runs the program as it is.
# Runs in a network of its own.
set -euo pipefail
source "$(dirname "$0")/common.sh"
enter_own_network "$@"
client=$1
server=$2
here=$(cd "$(dirname "$0")" && pwd)
make_work_folder

confined=()
if unshare --user true 2>/dev/null; then
  confined=(unshare --user --map-root-user sh -c 'echo 0 >/proc/sys/user/max_user_namespaces && exec "$@"' confine)
fi

start_demo_server "$server" "$log"

"${confined[@]}" "$here/../gui/run_on_own_display.sh" "$client" 2>"$work/client.log" & runner_pid=$!
wait_for 300 grep -q 'loaded.asp' "$log" || fail "the game page did not finish loading: $(cat "$work/client.log")"
grep -q 'web pages run without a sandbox' "$work/client.log" || fail "the program did not say that it runs unsandboxed"
content=$(for process in $(process_tree "$runner_pid"); do
  [ "$(ps -o comm= -p "$process")" = WebKitWebProces ] && echo "$process"; done | head -1)
[ -n "$content" ] || fail "no web content process"
[ "$(ps -o comm= -p "$(ps -o ppid= -p "$content" | tr -d ' ')")" != bwrap ] ||
  fail "the web content process runs under bubblewrap after all"
echo "without user namespaces: ok (the page loaded unsandboxed, with the notice)"
