# Shared by the end-to-end scripts: a network and an X server of the script's own, a work folder
# cleared away on exit, failing with a message, waiting on a condition, the processes below a
# process, and starting the demo content server on its loopback port.

here_common=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Runs the calling script again, once, in a network namespace of its own: the build's fixed
# ports are then free for its demo server and client whatever else listens on them.
enter_own_network() {
  [ -n "${VARNOK_OWN_NETWORK:-}" ] || exec "$here_common/../support/run_in_own_network.sh" "$0" "$@"
}

# Runs the calling script again, once, on an X server of its own.
enter_own_display() {
  [ -z "${VARNOK_OWN_DISPLAY:-}" ] || return 0
  export VARNOK_OWN_DISPLAY=1
  exec "$here_common/../gui/run_on_own_display.sh" "$0" "$@"
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits up to $1 tenths of a second for the command to succeed.
wait_for() {
  local tenths=$1; shift
  for _ in $(seq "$tenths"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# Starts the demo server ($1) logging to $2 and sets server_pid once it says it listens: a port
# that answers may belong to another program.
start_demo_server() {
  "$1" --log "$2" 2>"$2.said" & server_pid=$!
  wait_for 100 grep -q 'game page at' "$2.said" || fail "the demo server did not start: $(cat "$2.said")"
}

# Makes the script's work folder $work, with $log for the demo server's log. On exit the client
# ($client_pid, or $runner_pid, the runner that started it) and the demo server are ended and the
# folder removed.
make_work_folder() {
  work=$(mktemp -d)
  log=$work/server.log
  client_pid=""
  runner_pid=""
  server_pid=""
  trap end_programs_and_remove_work_folder EXIT
}

end_programs_and_remove_work_folder() {
  local pid
  for pid in "$client_pid" "$runner_pid" "$server_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}

# The process and every process below it.
process_tree() {
  local pids=$1 next=$1
  while [ -n "$next" ]; do
    next=$(for pid in $next; do pgrep -P "$pid" || true; done)
    pids="$pids $next"
  done
  echo $pids
}
