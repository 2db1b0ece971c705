#!/usr/bin/env bash
# Runs a program on a virtual X display of its own (Xvfb, through Qt's xcb platform), where
# the X server makes the key events (XTEST). The display is stopped when the program ends,
# however it ends; the exit status is the program's.
#
#   x_display.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

bound_s=60
scratch=$(mktemp -d)
xvfb=
stop_all() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap stop_all EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The display: Xvfb takes a free number and writes it to descriptor 3.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
deadline=$((SECONDS + bound_s))
until [ -s "$scratch/display" ]; do
    if [ $SECONDS -ge $deadline ]; then
        echo "x_display: waited in vain for the virtual display" >&2
        exit 1
    fi
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$scratch/display")"

QT_QPA_PLATFORM=xcb "$@" &
program=$!
status=0
wait "$program" || status=$?
exit $status
