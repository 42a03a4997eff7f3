#!/usr/bin/env bash
# Builds the screen saver and starts it. Arguments are passed on:
#   ./run.sh          settings dialog
#   ./run.sh /s       the show, full screen on every screen
#   ./run.sh /p ID    the preview inside the X window ID (decimal)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/setup.sh"

install_packages "${RUN_PACKAGES[@]}"
build build >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No X display (DISPLAY is not set): start it from a desktop session." >&2
    exit 1
fi
exec "$ROOT/build/skyblossom" "$@"
