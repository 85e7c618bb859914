#!/usr/bin/env bash
# Installs what is missing, builds, and runs the bundled example.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" "$build"
export QT_QPA_PLATFORM=offscreen
# Until the command-line front end lands, the example run is the test suite of what exists.
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
