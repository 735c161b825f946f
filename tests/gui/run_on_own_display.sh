#!/usr/bin/env bash
# Runs a GUI test program on an X server of its own, so that its pointer and keyboard input
# reach no other test's windows, and theirs none of its own.
#
# The display is a random number reserved through its lock file, which X servers keep and
# honour: made with this script's process id in their format and linked into place, which fails
# when the file exists. Letting Xvfb pick a free number races with servers that start at the same
# time, and inside a network namespace of its own every number looks free, since Xvfb then looks
# at its sockets only and the lock files are the machine's.
set -euo pipefail
dir=$(mktemp -d)
mkfifo "$dir/display"
server=""
lock=""
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -z "$lock" ] || rm -f "$lock"
  rm -rf "$dir"
}
trap cleanup EXIT

# Takes the lock of display $1 for this script.
take_lock() {
  local mine=/tmp/.varnok-display-$$
  printf '%10d\n' "$$" >"$mine"
  ln "$mine" "/tmp/.X$1-lock" 2>/dev/null && lock=/tmp/.X$1-lock
  rm -f "$mine"
  [ -n "$lock" ]
}

number=""
for _ in $(seq 20); do
  candidate=$((1000 + RANDOM % 30000))
  take_lock "$candidate" || continue
  # Xvfb writes the number once it accepts clients.
  Xvfb ":$candidate" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  server=$!
  if read -r -t 20 number <"$dir/display" && [ "$number" = "$candidate" ]; then
    break
  fi
  number=""
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=""
  rm -f "$lock"
  lock=""
done
if [ -z "$number" ]; then
  echo "run_on_own_display: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2 || true
  exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
