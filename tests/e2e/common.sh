# Shared by the end-to-end scripts: failing with a message, waiting on a condition, and starting
# the demo content server on its loopback port.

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
