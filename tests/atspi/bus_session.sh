#!/usr/bin/env bash
# Runs a program where a screen reader would meet it: on a display of its own (Xvfb, through
# Qt's xcb platform, which carries the accessibility bridge), inside a session bus of its own
# that holds the accessibility bus, switched on as a screen reader switches it on. Everything
# started here is stopped when the program ends, however it ends; the exit status is the
# program's.
#
#   bus_session.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

if [ "${ZORV_BUS_SESSION:-}" != "inside" ]; then
    export ZORV_BUS_SESSION=inside
    # dbus-run-session stops the session bus when the script inside it ends.
    exec dbus-run-session -- bash "$0" "$@"
fi

bound_s=120
started=()
scratch=$(mktemp -d)
stop_all() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap stop_all EXIT
# Stopped from outside (a time-out), it still stops what it started.
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# Waits until the command succeeds, asking again until the bound.
await() {
    local what=$1
    shift
    local deadline=$((SECONDS + bound_s))
    until "$@"; do
        if [ $SECONDS -ge $deadline ]; then
            echo "bus_session: waited in vain for $what" >&2
            return 1
        fi
        sleep 0.1
    done
}

# The display: Xvfb takes a free number and writes it to descriptor 3.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
started+=($!)
await "the virtual display" test -s "$scratch/display"
export DISPLAY=":$(head -n 1 "$scratch/display")"

# The accessibility bus on the session bus, and a screen reader's switch turned on: a Qt
# application connects its bridge to the bus only while the switch says it is enabled.
/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 2>"$scratch/launcher.log" &
started+=($!)
owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"
}
await "the accessibility bus" owned
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null
enabled() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Get string:org.a11y.Status string:IsEnabled \
        2>/dev/null | grep -q "boolean true"
}
await "the accessibility bus switched on" enabled

# In the background, so that a signal to this script is handled while the program runs.
QT_QPA_PLATFORM=xcb "$@" &
program=$!
started+=("$program")
status=0
wait "$program" || status=$?
exit $status
