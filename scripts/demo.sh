#!/usr/bin/env bash
# The whole web update on a built-in sample, in the program's window:
#   - installs what is missing and builds (like the test command),
#   - starts nginx and tinyproxy on free loopback ports (scripts/servers.sh),
#   - writes a sample master and publishes its releases one and two with the installer-maker,
#     served by two mirrors, with a lookup server that lists them,
#   - installs release one as a sample Linux copy (no Mac or Windows programs), with one file
#     the "user" changed,
#   - runs the updater on that copy through the proxy settings.
# Everything lives in one temporary folder and is stopped and removed when the window closes.
#   DEMO_SIZE_MB   size of the sample's data (default 40)
#   DEMO_KEEP=1    keep the temporary folder (its path is printed)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target velorn-installer make-install-set >/dev/null

if [ -z "${DISPLAY:-}" ]; then
  echo "demo.sh: no display (DISPLAY is not set); the updater needs a window." >&2
  exit 1
fi

DEMO=$(mktemp -d "${TMPDIR:-/tmp}/velorn-demo.XXXXXX")
SRV="$DEMO/servers"
cleanup() {
  bash scripts/servers.sh stop "$SRV" >/dev/null 2>&1 || true
  if [ "${DEMO_KEEP:-0}" = "1" ]; then echo "demo.sh: kept $DEMO"; else rm -rf "$DEMO"; fi
}
trap cleanup EXIT

echo "demo.sh: starting the local servers"
bash scripts/servers.sh start "$SRV" >/dev/null
# shellcheck disable=SC1091
. "$SRV/ports.env"

echo "demo.sh: writing the sample releases"
SET="Velorn 10.03 Beta 1"
bash scripts/sample_master.sh "$DEMO/master" v1 "${DEMO_SIZE_MB:-40}"
"$BUILD/make-install-set" --release=100300 "$DEMO/master/" - "$DEMO/v1" >/dev/null
mkdir -p "$DEMO/Velorn 10"
cp -a "$DEMO/master/." "$DEMO/Velorn 10/"
# A copy installed on Linux holds no Mac or Windows programs (the installer-maker's platform rules).
( cd "$DEMO/Velorn 10" && rm -rf Velorn.app ./*.exe Resources/plugins/*.dll Resources/plugins/*.shlb \
    Resources/plugins/*.framework )
printf 'volume 11\njoystick off\n# my own settings\n' >"$DEMO/Velorn 10/Resources/settings.txt"
bash scripts/sample_master.sh "$DEMO/master" v2
"$BUILD/make-install-set" "$DEMO/master/" "$DEMO/v1/$SET/directory.txt.zip" "$DEMO/v2" >/dev/null

for host in mirror-a.demo mirror-b.demo; do
  mkdir -p "$SRV/www/vhosts/$host"
  cp -a "$DEMO/v2/." "$SRV/www/vhosts/$host/"
done
mkdir -p "$SRV/www/vhosts/lookup.demo/_lookup_10_"
cat >"$SRV/www/vhosts/lookup.demo/_lookup_10_/server_list_10.txt" <<LIST
I
1000 version
SERVERS
FINAL $SET
SERVER mirror-a.demo
/
Mirror A
SERVER mirror-b.demo
/
Mirror B
ENDOFLIST
LIST

# A private settings folder: the copy is registered there, the user's own stays untouched.
export XDG_CONFIG_HOME="$DEMO/config"
mkdir -p "$XDG_CONFIG_HOME"
printf '%s\n' "$DEMO/Velorn 10/" >"$XDG_CONFIG_HOME/velorn_install_10.txt"
export VELORN_SIM_MARKER="$DEMO/simulator-started.txt"

echo "demo.sh: updating the sample copy in $DEMO/Velorn 10/ (close the window to end)"
status=0
"$BUILD/Velorn Installer.app/Contents/MacOS/velorn-installer" \
  "--pref:_lookup_host=lookup.demo" "--pref:_proxy_host=127.0.0.1" \
  "--pref:_proxy_port_int=$PROXY_PORT" "--pref:_proxy_port=$PROXY_PORT" || status=$?
# "Fly Velorn Now" starts the copy's Linux program, Velorn-i686, on its own: give it a moment.
if [ "$status" -eq 1 ]; then
  for _ in $(seq 50); do [ -f "$VELORN_SIM_MARKER" ] && break; sleep 0.1; done
fi
if [ -f "$VELORN_SIM_MARKER" ]; then
  echo "demo.sh: the sample simulator Velorn-i686 was started ($(sed -n 2p "$VELORN_SIM_MARKER"))."
fi
grep -E "I have finished updating|is already up to date" "$BUILD/Velorn Installer Log.txt" 2>/dev/null | tail -1 || true
# The updater ends with status 1 when it hands over to the simulator.
if [ "$status" -ne 0 ] && [ ! -f "$VELORN_SIM_MARKER" ]; then exit "$status"; fi
exit 0
