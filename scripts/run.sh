#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it with the given arguments, in the
# caller's folder (a relative "-path" names a folder from there).
set -euo pipefail
HERE=$PWD
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
bash scripts/setup.sh
BUILD=${BUILD_DIR:-build}
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target velorn-installer >/dev/null
cd "$HERE"
exec "$BUILD/Velorn Installer.app/Contents/MacOS/velorn-installer" "$@"
