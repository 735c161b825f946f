#!/usr/bin/env bash
# The built program started as a user starts it, against the demo content server on its loopback
# ports, observed from outside: one visible top-level window "Varnok" of 1199 x 797, centred,
# without a window-manager frame, and the server saw the probe, then the game page and the
# statistics relay, which the two views ask for at once, in either order. Runs in a network and on
# an X server of its own.
set -euo pipefail
source "$(dirname "$0")/common.sh"
enter_own_network "$@"
enter_own_display "$@"
client=$1
server=$2
make_work_folder

start_demo_server "$server" "$log"

"$client" & client_pid=$!
visible_window() { xdotool search --all --onlyvisible --pid "$client_pid" --name '^Varnok$'; }
wait_for 300 visible_window || fail "no visible window named Varnok within 30 s"
[ "$(visible_window | wc -l)" -eq 1 ] || fail "more than one visible window named Varnok"
window=$(visible_window)
[ "$(xdotool search --all --onlyvisible --pid "$client_pid" '.*' | wc -l)" -eq 1 ] ||
  fail "the client shows more than one top-level window"

geometry() { xwininfo -id "$window" | awk -v key="$1" -F: '$1 ~ key { gsub(/ /, "", $2); print $2 }'; }
wait_for 50 test "$(geometry 'Width')" = 1199 || fail "width is $(geometry Width), not 1199"
[ "$(geometry 'Height')" = 797 ] || fail "height is $(geometry Height), not 797"
root_width=$(xwininfo -root | awk -F: '/Width/ { gsub(/ /, "", $2); print $2 }')
root_height=$(xwininfo -root | awk -F: '/Height/ { gsub(/ /, "", $2); print $2 }')
left=$(geometry 'Absolute upper-left X')
top=$(geometry 'Absolute upper-left Y')
[ $(( (left - (root_width - 1199) / 2) ** 2 <= 1 )) -eq 1 ] || fail "not centred horizontally (left $left)"
[ $(( (top - (root_height - 797) / 2) ** 2 <= 1 )) -eq 1 ] || fail "not centred vertically (top $top)"
xprop -id "$window" _MOTIF_WM_HINTS | grep -q '0x2, 0x0' || fail "the window asks for window-manager decorations"

wait_for 300 grep -q 'qlbzmain.asp' "$log" || fail "the game page was not requested"
wait_for 300 grep -q 'tongji.asp' "$log" || fail "the statistics relay was not requested"
order=$(grep -o -E 'net\.asp|qlbzmain\.asp|tongji\.asp' "$log" | awk '!seen[$0]++' | paste -sd' ')
case "$order" in
  "net.asp qlbzmain.asp tongji.asp" | "net.asp tongji.asp qlbzmain.asp") ;;
  *) fail "requests came in the order: $order" ;;
esac

if command -v import >/dev/null && [ -n "${VARNOK_SCREENSHOT:-}" ]; then
  import -window root "$VARNOK_SCREENSHOT"
fi
echo "startup end to end: ok ($order)"
