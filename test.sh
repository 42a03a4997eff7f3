#!/usr/bin/env bash
# Builds everything and runs every test through ctest: the unit tests on
# Qt's offscreen platform and the tests of the real executable under an Xvfb
# server that ctest starts and stops itself.
#   ./test.sh           normal build in build/
#   ./test.sh --asan    AddressSanitizer + UndefinedBehaviorSanitizer build in
#                       build-asan/, unit tests with leak detection
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/setup.sh"

install_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

if [ "${1:-}" = "--asan" ]; then
    build build-asan -DSKYBLOSSOM_SANITIZE=ON
    export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
    ctest --test-dir "$ROOT/build-asan" -L unit --output-on-failure -j "$(nproc)"
else
    build build
    ctest --test-dir "$ROOT/build" --output-on-failure -j "$(nproc)"
fi
