#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, then configures and builds.
# Safe to run again: installs only what is missing and rebuilds incrementally.
#   scripts/setup.sh [BUILD_DIR [TARGET...]]     (default: build, every target)
# KG_CMAKE_ARGS adds options to the configure step (e.g. -DKG_SANITIZE=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift $(($# > 0 ? 1 : 0))
targets=("$@")

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc libqt6sql6-psql
  libpugixml-dev libzip-dev zlib1g-dev libsqlite3-dev libpq-dev
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql
  postgresql sqlite3 python3 python3-openpyxl
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
)
# The interoperability tests convert saved decks with LibreOffice and read the PDF text, and the
# workbook corpus test has LibreOffice write every sheet as text; a build of chosen targets (the
# example's) does without them.
if ((${#targets[@]} == 0)) || [[ " ${targets[*]} " == *" test_app "* ]] || [[ " ${targets[*]} " == *" test_platform_excel "* ]]; then
  packages+=(libreoffice-impress libreoffice-calc poppler-utils)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" ${KG_CMAKE_ARGS:-} >/dev/null
if ((${#targets[@]})); then
  cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
else
  cmake --build "$build" -j"$(nproc)"
fi
