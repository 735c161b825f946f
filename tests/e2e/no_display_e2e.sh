#!/usr/bin/env bash
# Started without a display, the client says so in one line that names the way to run it without
# a desktop, and exits non-zero.
set -uo pipefail
message=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" 2>&1 >/dev/null)
status=$?
[ "$status" -ne 0 ] || { echo "FAIL: exit status 0 without a display" >&2; exit 1; }
[ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] || { echo "FAIL: not one line: $message" >&2; exit 1; }
case "$message" in
  *"xvfb-run -a ./run"*) echo "no display: ok ($message)" ;;
  *) echo "FAIL: the message does not name xvfb-run -a ./run: $message" >&2; exit 1 ;;
esac
