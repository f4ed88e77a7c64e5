#!/bin/bash
# Starts a virtual X server, a session bus and the accessibility bus, runs the ribbon application
# on them and lets the AT-SPI client list its tree, follow the focus as it types keys, and press a
# button of the tab the keys selected; passes when the application reports the ButtonClick. Exits 77 (skipped) when the buses cannot be started here.
# Every process it starts is ended by its id when it ends.
set -u
APP=$1
CLIENT=$2
PYTHON=/usr/bin/python3
LAUNCHER=/usr/libexec/at-spi-bus-launcher

skip() {
    echo "skipped: $*"
    exit 77
}

command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v dbus-daemon >/dev/null || skip "dbus-daemon is not installed"
[ -x "$LAUNCHER" ] || skip "at-spi2-core's bus launcher is not installed"
"$PYTHON" -c "import pyatspi" 2>/dev/null || skip "python3-pyatspi is not installed"

WORK=$(mktemp -d)
# The buses' sockets go here, and with it at the end.
mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR=$WORK/runtime
PIDS=()
cleanup() {
    local pid child
    for pid in "${PIDS[@]}"; do
        # The launcher's own bus daemon and the registry it started go with it.
        for child in $(pgrep -P "$pid" 2>/dev/null); do kill "$child" 2>/dev/null; done
        kill "$pid" 2>/dev/null
    done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$WORK"
}
trap cleanup EXIT

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tries=$1
    shift
    while ! "$@" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -le 0 ] && return 1
        sleep 0.1
    done
}

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
wait_for 100 test -s "$WORK/display" || skip "the virtual X server did not start"
export DISPLAY=":$(head -n1 "$WORK/display")"

dbus-daemon --session --nofork --print-address=3 3>"$WORK/bus" >"$WORK/dbus.log" 2>&1 &
PIDS+=($!)
wait_for 100 test -s "$WORK/bus" || skip "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus")
unset AT_SPI_BUS_ADDRESS

"$LAUNCHER" --launch-immediately >"$WORK/launcher.log" 2>&1 &
PIDS+=($!)
bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null
}
wait_for 100 bus_up || skip "the accessibility bus did not start: $(cat "$WORK/launcher.log")"

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
    "$APP" >"$WORK/app.out" 2>"$WORK/app.err" &
APP_PID=$!
PIDS+=($APP_PID)
if ! wait_for 150 grep -q ready "$WORK/app.out"; then
    echo "the ribbon application did not start"
    cat "$WORK/app.err"
    exit 1
fi

timeout 40 "$PYTHON" "$CLIENT" corvane-atspi-ribbon Table
client=$?

# The click ends the application; give it a few seconds.
wait_for 100 bash -c "! kill -0 $APP_PID"
echo "--- the application said:"
cat "$WORK/app.out"
if [ $client -ne 0 ]; then
    echo "the client failed ($client)"
    cat "$WORK/app.err"
    exit 1
fi
if ! grep -qx 'event ButtonClick "table" "Table"' "$WORK/app.out"; then
    echo "the press raised no ButtonClick"
    cat "$WORK/app.err"
    exit 1
fi
echo "passed: the client followed the focus, pressed Table, and the control raised ButtonClick"
