# Shared by run.sh and test.sh: install what is missing, configure, build.
# Debian 12.

# What building and running the screen saver needs.
RUN_PACKAGES=(cmake make g++ pkg-config qtbase5-dev qtbase5-dev-tools libqt5x11extras5-dev libxcb1-dev libbenchmark-dev fonts-dejavu-core)
# What the tests need on top: an X server and real input for the tests of the
# executable, and the cross compiler that checks the Windows platform file.
TEST_PACKAGES=(xvfb xserver-xephyr xdotool x11-utils xauth util-linux g++-mingw-w64-x86-64)

# Only a missing package calls for root: apt-get runs through sudo when the
# user is not root; everything else runs as the user who typed the command.
install_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Missing packages: ${missing[*]}" >&2
            echo "sudo is not installed; install them as root, then run this again:" >&2
            echo "  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build <dir> [cmake options...]
build() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$ROOT/$dir" "$@"
    cmake --build "$ROOT/$dir" -j "$(nproc)"
}
