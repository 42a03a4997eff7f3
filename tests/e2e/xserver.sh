#!/bin/sh
# Starts or stops the X server that the end-to-end tests share.
#   xserver.sh start <display> <state dir>
#   xserver.sh stop  <display> <state dir>
# The pid of the server goes to <state dir>/xvfb<display>.pid, so that a
# server left behind by an earlier, interrupted run is found and ended.

set -u

action=$1
display=$2
statedir=$3
number=${display#:}
pidfile="$statedir/xvfb$number.pid"
logfile="$statedir/xvfb$number.log"

# Ends the server of the pid file, if it is still ours, and waits for it (5 s).
stop_server() {
    [ -f "$pidfile" ] || return 0
    pid=$(cat "$pidfile")
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null \
        && grep -q Xvfb "/proc/$pid/cmdline" 2>/dev/null; then
        kill "$pid"
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
            sleep 0.1
            i=$((i + 1))
        done
        kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
    fi
    rm -f "$pidfile"
}

answers() {
    xdpyinfo -display "$display" >/dev/null 2>&1
}

case "$action" in
start)
    mkdir -p "$statedir"
    stop_server
    if answers; then
        echo "display $display is taken by a server this build did not start;" \
             "choose another with -DSKYBLOSSOM_TEST_DISPLAY" >&2
        exit 1
    fi
    # Detached, and without our output channels, so that ctest does not wait
    # for the server when this script ends.
    setsid Xvfb "$display" -noreset -dpi 96 -screen 0 1920x1080x24 -nolisten tcp \
        </dev/null >"$logfile" 2>&1 &
    echo $! >"$pidfile"
    i=0
    while [ $i -lt 100 ]; do
        if answers; then
            echo "Xvfb $display is up (pid $(cat "$pidfile"))"
            exit 0
        fi
        kill -0 "$(cat "$pidfile")" 2>/dev/null || break
        sleep 0.1
        i=$((i + 1))
    done
    echo "Xvfb $display did not come up:" >&2
    cat "$logfile" >&2
    stop_server
    exit 1
    ;;
stop)
    stop_server
    ;;
*)
    echo "usage: $0 start|stop <display> <state dir>" >&2
    exit 2
    ;;
esac
