#!/usr/bin/env bash
# The client says in one line on standard error which rendering path it took, and its web
# processes run with it: on a virtual X server the software path, unless VARNOK_RENDERER asks
# for the other one.
set -euo pipefail
source "$(dirname "$0")/common.sh"
client=$1
server=$2
make_work_folder

web_process_environment() {
  for pid in $(process_tree "$client_pid"); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = WebKitWebProces ] && tr '\0' '\n' <"/proc/$pid/environ" && return 0
  done
  return 1
}

# $1: VARNOK_RENDERER's value or "" for none; $2: the path expected; $3: the reason expected.
# True once the game page was requested after the first $1 lines of the server's log.
page_requested_after() { tail -n "+$(($1 + 1))" "$log" | grep -q 'qlbzmain.asp'; }

check() {
  local skip
  skip=$(wc -l <"$log")
  env ${1:+VARNOK_RENDERER=$1} "$client" 2>"$work/said" & client_pid=$!
  wait_for 300 page_requested_after "$skip" || fail "${1:-default}: the game page was not requested"
  wait_for 100 web_process_environment || fail "${1:-default}: no web process below the client"
  local lines
  lines=$(grep -c 'pages drawn' "$work/said" || true)
  [ "$lines" -eq 1 ] || fail "${1:-default}: $lines lines about the rendering path: $(cat "$work/said")"
  grep -q "pages drawn on the $2 path ($3)" "$work/said" ||
    fail "${1:-default}: expected the $2 path ($3): $(grep 'pages drawn' "$work/said")"
  local disabled=0
  web_process_environment | grep -qx 'WEBKIT_DISABLE_DMABUF_RENDERER=1' && disabled=1
  [ "$disabled" -eq "$([ "$2" = software ] && echo 1 || echo 0)" ] ||
    fail "${1:-default}: the web process does not run the $2 path"
  kill "$client_pid"
  wait "$client_pid" 2>/dev/null || true
  client_pid=""
  echo "${1:-default}: $2 path: ok"
}

start_demo_server "$server" "$log"
unset WEBKIT_DISABLE_DMABUF_RENDERER VARNOK_RENDERER
if ls /dev/dri/renderD* >/dev/null 2>&1; then
  check "" software "virtual X server without direct rendering"
else
  check "" software "no GPU render node"
fi
check hardware hardware "VARNOK_RENDERER=hardware"
check software software "VARNOK_RENDERER=software"
