#!/usr/bin/env bash
# Installs what is missing, builds, registers the add-in (2003 build) and opens the bundled example
# deck with it: every linked shape is printed with the value it shows.
# The add-in list and the settings go to a folder inside the build folder, so the user's own
# configuration stays untouched; set GRENLOW_CONFIG_DIR to use another one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
# Only what the example needs: the front end and the add-in libraries.
bash "$root/scripts/setup.sh" "$build" grenlow GL2003 GL2002 GL2000
export QT_QPA_PLATFORM=offscreen
config=${GRENLOW_CONFIG_DIR:-$build/example-config}
grenlow="$build/bin/grenlow"
"$grenlow" register --build 2003 --config-dir "$config"
# The example is opened from a copy, so running it leaves the repository as it is.
work="$build/example-run"
rm -rf "$work"
mkdir -p "$work"
cp "$root/examples/grenlow-example.pptx" "$root/examples/sales.db" "$root/examples/prices.txt" "$work/"
"$grenlow" open "$work/grenlow-example.pptx" --config-dir "$config" --print
