#!/usr/bin/env bash
# Writes a small but complete sample master of the simulator (every folder and file the
# installer-maker insists on) for the demo and the end-to-end tests.
#
#   sample_master.sh MASTER v1 [SIZE_MB]   -> release one (SIZE_MB of scenery data, default 4)
#   sample_master.sh MASTER v2             -> turns release one into release two: changed files,
#                                             Weapons/missile.wpn removed, a file added
#
# The simulator's programs are stand-ins: Velorn-i686 (the Linux program, the one a Linux copy
# starts) and Velorn.app/Contents/MacOS/Velorn are shell scripts that, when started, write into
# the file named by $VELORN_SIM_MARKER (when set) a line "started" with their arguments, then the
# working folder, the arguments one per line, and whether they run in a session of their own
# with their standard streams on /dev/null.
set -euo pipefail
M=${1:?master folder}
REL=${2:?v1 or v2}
SIZE_MB=${3:-4}

put() {  # put PATH TEXT [MODE]
  mkdir -p "$(dirname "$M/$1")"
  printf '%s' "$2" >"$M/$1"
  chmod "${3:-644}" "$M/$1"
}
data() {  # data PATH KILOBYTES SEED: deterministic bytes that do not compress away
  mkdir -p "$(dirname "$M/$1")"
  python3 - "$M/$1" "$2" "$3" <<'PY'
import random, sys
r = random.Random(int(sys.argv[3]))
with open(sys.argv[1], "wb") as f:
    for _ in range(int(sys.argv[2])):
        f.write(r.randbytes(1000))
PY
}

case "$REL" in
v1)
  mkdir -p "$M"
  sim='#!/bin/sh
# The sample simulator: leaves a mark that it was started, where, and with which arguments.
if [ -n "${VELORN_SIM_MARKER:-}" ]; then
  streams=$(for fd in 0 1 2; do echo "stream $fd $(readlink /proc/$$/fd/$fd)"; done)
  {
    echo "started $*"
    echo "folder $(pwd)"
    echo "arguments $#"
    for a in "$@"; do echo "argument $a"; done
    sid=$(cut -d" " -f6 /proc/$$/stat)
    if [ "$sid" = "$$" ]; then echo "own session"; else echo "session of $sid"; fi
    echo "$streams"
  } >"$VELORN_SIM_MARKER.tmp"
  mv "$VELORN_SIM_MARKER.tmp" "$VELORN_SIM_MARKER"
fi
echo "Velorn (sample) would start flying here."
'
  put "Velorn-i686" "$sim" 755
  put "Velorn.app/Contents/MacOS/Velorn" "$sim" 755
  put "Velorn.app/Contents/Info.plist" "<plist>velorn sample</plist>
"
  put "Weapons/missile.wpn" "missile, release one
"
  put "Airfoils/naca 0012.afl" "naca 0012 airfoil
"
  put "Aircraft/General Aviation/Cirrus/c_vision.acf" "cirrus vision, release one
"
  put "Aircraft/General Aviation/Cirrus/panel.png" "panel bitmap
"
  put "Resources/readme.txt" "Release one.
"
  put "Resources/settings.txt" "volume 5
joystick on
"
  put "Resources/plugins/Commands.txt" "sim/none
"
  put "Resources/plugins/DataRefs.txt" "sim/time
"
  for f in AddonKeeper/lin.vnl AddonKeeper/mac.vnl AddonKeeper/win.vnl VNLM.dll VNLM.framework/VNLM \
           VNLM.shlb VNWidgets.dll VNWidgets.framework/VNWidgets VNWidgets.shlb; do
    put "Resources/plugins/$f" "plugin part $f
"
  done
  put "Resources/plugins/VNLM.so" "plugin library
" 755
  put "Resources/plugins/VNWidgets.so" "widget library
" 755
  put "Custom Scenery/KSEA Demo Area/Earth nav data/+40-130/+47-123.dsf" "demo area
"
  put "Instructions/Manual.txt" "How to fly Velorn.
"
  mkdir -p "$M/Output/preferences"
  put "Output/preferences/placeholder.txt" "output
"
  put "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+40-120/+40-120.dsf" "tile
"
  # The other programs (a minimal Windows header, an ELF mark).
  for exe in Velorn Craftsmith Wingsmith; do
    python3 - "$M/$exe.exe" <<'PY'
import sys
img = bytearray(88)
img[0:2] = b"MZ"; img[60] = 64; img[64:66] = b"PE"; img[68] = 0x4c; img[69] = 0x01; img[86] = 0x02
open(sys.argv[1], "wb").write(bytes(img) + b"sample program" * 20)
PY
    [ "$exe" = Velorn ] || put "$exe-i686" "$(printf '\177ELF') sample program" 755
  done
  # The terrain data: several files so that both servers have work.
  n=8
  per=$(( SIZE_MB * 1000 / n ))
  for i in $(seq 1 $n); do
    data "Resources/terrain/terrain part $i.dat" "$per" "$i"
  done
  ;;
v2)
  put "Resources/readme.txt" "Release two, with more words.
"
  put "Resources/settings.txt" "volume 7
joystick on
trim auto
"
  put "Aircraft/General Aviation/Cirrus/c_vision.acf" "cirrus vision, release two
"
  rm -f "$M/Weapons/missile.wpn"
  put "Weapons/rocket.wpn" "rocket, new in release two
"
  # Half of the terrain data changes.
  n=$(ls "$M/Resources/terrain/" | wc -l)
  for i in $(seq 1 2 "$n"); do
    f="Resources/terrain/terrain part $i.dat"
    kb=$(( $(stat -c %s "$M/$f") / 1000 ))
    data "$f" "$kb" "$(( i + 100 ))"
  done
  ;;
*)
  echo "usage: $0 MASTER v1|v2 [SIZE_MB]" >&2
  exit 2
  ;;
esac
