#!/usr/bin/env bash
# Runs a GUI test program on an X server of its own, so that its pointer and keyboard input
# reach no other test's windows, and theirs none of its own.
#
# The display number is one that no other X server of the machine holds, by its lock file. Letting
# Xvfb pick the first number it can listen on (-displayfd) is not safe where tests run in network
# namespaces of their own: each one finds display 0 free there, and its server takes over the
# socket file /tmp/.X11-unix/X0 of the others. The engine's sandboxed web processes reach the X
# server through that file, so they would start on another test's server and die with it.
set -euo pipefail
dir=$(mktemp -d)
server=
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT

# True once an Xvfb on the display accepts clients: a server that finds SIGUSR1 ignored sends it
# to its parent when it is ready (and at each reset, which -noreset leaves out). It ends at once
# when another server holds the display's lock.
start_server() {
  ready=0
  trap 'ready=1' USR1
  (trap '' USR1; exec Xvfb ":$1" -screen 0 1920x1080x24 -nolisten tcp -noreset 2>"$dir/xvfb.log") &
  server=$!
  (sleep 20; kill "$server" 2>/dev/null) &
  local watchdog=$!
  wait "$server" || :
  trap : USR1
  kill "$watchdog" 2>/dev/null || :
  [ "$ready" = 1 ] && kill -0 "$server" 2>/dev/null
}

number=
for attempt in $(seq 20); do
  candidate=$((1000 + RANDOM % 30000))
  [ ! -e "/tmp/.X$candidate-lock" ] && [ ! -e "/tmp/.X11-unix/X$candidate" ] || continue
  if start_server "$candidate"; then
    number=$candidate
    break
  fi
  server=
done
if [ -z "$number" ]; then
  echo "run_on_own_display: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2 2>/dev/null || :
  exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
