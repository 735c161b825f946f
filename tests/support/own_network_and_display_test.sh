#!/usr/bin/env bash
# The helpers that keep tests apart from the rest of the machine. A command run in a network of
# its own sees a namespace other than the machine's, holding only loopback, up. Two programs
# started on displays of their own at the same time get different X servers, each reserved by
# its runner's lock file, and the lock files go when they end. Exits 77 (skipped) where the
# system makes no network namespace.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'wait 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

machine=$(readlink /proc/self/ns/net)
"$here/run_in_own_network.sh" sh -c 'readlink /proc/self/ns/net; ip -o link show; ip -o addr show lo' \
  >"$work/inside" 2>"$work/said"
if grep -q 'no network namespace' "$work/said"; then
  echo "SKIP: $(cat "$work/said")"
  exit 77
fi
[ "$(head -1 "$work/inside")" != "$machine" ] || fail "the command ran in the machine's network namespace"
links=$(grep -c ': <' "$work/inside" || true)
[ "$links" -eq 1 ] && grep -q '^1: lo: <LOOPBACK,UP' "$work/inside" ||
  fail "the namespace does not hold loopback alone, up: $(cat "$work/inside")"
grep -q 'inet 127.0.0.1/8' "$work/inside" || fail "loopback has no 127.0.0.1/8: $(cat "$work/inside")"

# Each program writes its display and that display's lock, then waits (10 s at most) until the
# other has written too, so that both servers run at once.
program='xdpyinfo >/dev/null && echo "$DISPLAY $PPID $(cat "/tmp/.X${DISPLAY#:}-lock")" >"$1/$2" &&
  for _ in $(seq 100); do [ -e "$1/$3" ] && exit 0; sleep 0.1; done; exit 1'
"$here/../gui/run_on_own_display.sh" sh -c "$program" first "$work" one two & first=$!
"$here/../gui/run_on_own_display.sh" sh -c "$program" second "$work" two one & second=$!
wait "$first" || fail "the first program did not run on its display beside the second"
wait "$second" || fail "the second program did not run on its display beside the first"
read -r display_one runner_one lock_one <"$work/one"
read -r display_two runner_two lock_two <"$work/two"
[ "$display_one" != "$display_two" ] || fail "both programs got display $display_one"
[ "$lock_one" = "$runner_one" ] && [ "$lock_two" = "$runner_two" ] ||
  fail "a display's lock is not its runner's: $(cat "$work/one" "$work/two")"
for display in "$display_one" "$display_two"; do
  [ ! -e "/tmp/.X${display#:}-lock" ] || fail "the lock of display $display stayed"
done
echo "own network and displays: ok (displays $display_one and $display_two)"
