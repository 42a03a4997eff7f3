#!/usr/bin/env bash
# Builds the screen saver and starts it. Arguments are passed on:
#   ./run.sh          settings dialog
#   ./run.sh /s       the show, full screen on every screen
#   ./run.sh /p ID    the preview inside the X window ID (decimal)
# Qt's own options may be given as well, e.g. ./run.sh -display :1 /s
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/setup.sh"

install_packages "${RUN_PACKAGES[@]}"
build build >/dev/null

display_option=no
for argument in "$@"; do
    [ "$argument" = "-display" ] && display_option=yes
done
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ] && [ "$display_option" = no ]; then
    echo "No X display (DISPLAY is not set): start it from a desktop session." >&2
    exit 1
fi
exec "$ROOT/build/skyblossom" "$@"
