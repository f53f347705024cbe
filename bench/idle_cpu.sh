#!/usr/bin/env bash
# What the program costs while it only shows its Welcome screen: it starts on an X server of its
# own (Xvfb, 1280 x 1024, the software renderer as on a machine without a graphics card), settles
# for a few seconds, and its processor time (user + system, all of its threads, from
# /proc/PID/stat) is read over the next 10 s. The goal is at most 0.2 of a core.
#   BUILD_DIR      the build folder (default build)
#   IDLE_SECONDS   how long to measure (default 10)
#   IDLE_SETTLE    seconds between the window showing and the measurement (default 3)
# Prints the share of one core, the machine's core count and its load; exits 1 when over the goal.
set -u
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build}
APP="$BUILD/Velorn Installer.app/Contents/MacOS/velorn-installer"
SECONDS_=${IDLE_SECONDS:-10}
SETTLE=${IDLE_SETTLE:-3}
if [ ! -x "$APP" ]; then
  echo "idle_cpu.sh: no program at $APP (build it first)" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/velorn-idle.XXXXXX")
xvfb="" app=""
stop() {  # by PID: a polite request first, then for good
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 1 50); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
finish() {
  [ -n "$app" ] && stop "$app"
  [ -n "$xvfb" ] && stop "$xvfb"
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 143' TERM INT HUP

Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp 7>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "idle_cpu.sh: Xvfb did not start" >&2
  exit 2
fi
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

# A private settings folder and home: no copy registered, nothing of the user's touched. No
# server is named: the Welcome screen asks none. English is the desktop's language, so that no
# language question comes first.
mkdir -p "$work/config" "$work/home"
XDG_CONFIG_HOME="$work/config" HOME="$work/home" LANGUAGE=en LANG=en_US.UTF-8 \
  "$APP" >"$work/out.txt" 2>&1 &
app=$!

window=""
for _ in $(seq 1 600); do
  window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1)
  [ -n "$window" ] && break
  if ! kill -0 "$app" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "idle_cpu.sh: the program showed no window" >&2
  cat "$work/out.txt" >&2
  exit 2
fi
sleep "$SETTLE"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
a0=$(ticks "$app") x0=$(ticks "$xvfb") t0=$(date +%s.%N)
sleep "$SECONDS_"
a1=$(ticks "$app") x1=$(ticks "$xvfb") t1=$(date +%s.%N)
share=$(awk -v a="$((a1 - a0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {printf "%.3f", a / hz / (t1 - t0)}')
xshare=$(awk -v a="$((x1 - x0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {printf "%.3f", a / hz / (t1 - t0)}')
geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry/ {print $2}')
echo "idle on the Welcome screen: ${share} of a core (the X server: ${xshare}) over ${SECONDS_} s," \
  "window ${geometry:-?}, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)," \
  "LP_NUM_THREADS=${LP_NUM_THREADS:-unset}"
awk -v s="$share" 'BEGIN {exit !(s <= 0.2)}'
