#!/usr/bin/env bash
# A benchmark as a screen reader's user runs it: on an X server (Xvfb), in a
# private session bus with the AT-SPI accessibility bus and its registry,
# while an accessibility client (bench_a11y_client) registered for every
# object, window and focus event counts the events it receives and reads
# the program's trees, and with Qt's accessibility bridge always on.
# Prints the program's figures, then what the client received; fails when
# the client received no event from the program, since the figures would
# then not have been taken with a listener.
# usage: bench/a11y/run.sh <build-dir> <bench program> [args...]
#   A11Y_TREE=1         also print every tree the client read
#   A11Y_TREE_AFTER=S   and read the program's tree again S seconds after it
#                       appeared (BENCH_HOLD_SECONDS keeps a benchmark's
#                       windows up for it)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ $# -lt 2 ]; then
  echo "usage: $0 <build-dir> <bench program> [args...]" >&2
  exit 2
fi
build=$1
program=$2
shift 2

need=()
for p in xvfb dbus-daemon dbus-bin at-spi2-core procps; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${need[*]}" >&2
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

client=$build/bin/bench_a11y_client
[ -x "$client" ] || bash "$top/scripts/build.sh" "$build"
if ! command -v "$program" >/dev/null; then
  echo "$0: no program $program" >&2
  exit 2
fi

work=$(mktemp -d)
pids=()  # in the order started; stopped in the reverse order

# A zombie has ended too: its parent reaps it.
gone() {
  [ ! -e "/proc/$1" ] || [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)" = Z ]
}
stop() {  # pid: TERM, KILL after 3 s, reaped when it is ours
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 60); do gone "$1" && break; sleep 0.05; done
  gone "$1" || kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  local i child
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    # What they started first (the launcher's bus), so that they reap it.
    for child in $(pgrep -P "${pids[i]}" || true); do stop "$child"; done
    stop "${pids[i]}"
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

wait_for() {  # what, command...: up to 20 s
  local what=$1
  shift
  for _ in $(seq 400); do
    "$@" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "$0: $what did not come up" >&2
  return 1
}

# Nothing of the caller's desktop: its buses, its settings, its sockets.
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
export GSETTINGS_BACKEND=memory
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for "the X server" test -s "$work/display"
DISPLAY=:$(head -1 "$work/display")
export DISPLAY

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/session-bus" >"$work/session-bus.log" 2>&1 &
pids+=($!)
wait_for "the session bus" test -s "$work/session-bus"
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/session-bus")
export DBUS_SESSION_BUS_ADDRESS

has_owner() {  # bus option, name; asking for the name would start it
  dbus-send "$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$2" | grep -q true
}
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
wait_for "the accessibility bus launcher" has_owner --session org.a11y.Bus
a11y_bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
  tr -d '[:space:]')

# The registry started here rather than by the bus, so that it is ours to end.
AT_SPI_BUS_ADDRESS=$a11y_bus /usr/libexec/at-spi2-registryd >"$work/registryd.log" 2>&1 &
pids+=($!)
wait_for "the accessibility registry" has_owner "--bus=$a11y_bus" org.a11y.atspi.Registry

client_args=(listen --tree "$work/trees.txt")
[ -z "${A11Y_TREE_AFTER:-}" ] || client_args+=(--read-after "$A11Y_TREE_AFTER")
"$client" "${client_args[@]}" >"$work/client.out" 2>"$work/client.err" &
client_pid=$!
pids+=("$client_pid")
if ! wait_for "the accessibility client" grep -qx ready "$work/client.out"; then
  cat "$work/client.err" >&2
  exit 1
fi

echo "display $DISPLAY, accessibility bus $a11y_bus, client listening;" \
  "running $program with QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1" >&2
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" "$@" &
pids+=($!)
status=0
wait $! || status=$?

kill -TERM "$client_pid"
client_status=0
wait "$client_pid" || client_status=$?
grep -vx ready "$work/client.out" || true
cat "$work/client.err" >&2
if [ -n "${A11Y_TREE:-}${A11Y_TREE_AFTER:-}" ]; then
  echo "trees read:"
  cat "$work/trees.txt"
fi
if [ "$client_status" -eq 3 ]; then
  echo "$0: FAILED: the accessibility client received no event from $program:" \
    "the figures above were not taken with a listener" >&2
  exit 1
fi
if [ "$client_status" -ne 0 ]; then
  echo "$0: the accessibility client failed ($client_status)" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "$0: $program exited with $status" >&2
fi
exit "$status"
