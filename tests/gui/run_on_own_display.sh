#!/usr/bin/env bash
# Runs a GUI test program on an X server of its own, so that its pointer and keyboard input
# reach no other test's windows, and theirs none of its own.
set -euo pipefail
dir=$(mktemp -d)
mkfifo "$dir/display"
# Xvfb writes the number of the display it took once it accepts clients.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
if ! read -r -t 20 number <"$dir/display"; then
  echo "run_on_own_display: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
