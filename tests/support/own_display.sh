#!/usr/bin/env bash
# Runs one test program on an X server of its own. Tests under X move the pointer, take the
# focus and own the clipboard; on a shared display two of them running at once would click into
# each other's windows.
#   own_display.sh PROGRAM [ARGS...]
# The program runs in a process group of its own, and whatever it started in the background
# (xdotool scripts, screen grabs) is killed with that group before the X server goes: a grab left
# running would otherwise connect to the next test's server, which may get the same display
# number, and hold that server grabbed for good. The server does not reset when its last client
# goes: a client that comes a moment later (the program after a first window search) finds it as
# it was.
set -u
for a in "$@"; do
  # Listing the tests opens no window.
  if [ "$a" = "--gtest_list_tests" ]; then exec "$@"; fi
done
fd_file=$(mktemp "${TMPDIR:-/tmp}/velorn-display.XXXXXX")
Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp -noreset 7>"$fd_file" 2>/dev/null &
xvfb=$!
for _ in $(seq 1 100); do
  [ -s "$fd_file" ] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then break; fi
  sleep 0.05
done
if [ ! -s "$fd_file" ]; then
  echo "own_display.sh: Xvfb did not start" >&2
  rm -f "$fd_file"
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$fd_file")"
rm -f "$fd_file"

child=""
finish() {
  [ -n "$child" ] && kill -KILL -- "-$child" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
}
trap 'finish; exit 143' TERM INT HUP

# A test that hangs (a lost X reply, a server that never answers) ends here rather than holding
# the whole run: the group is stopped after VELORN_TEST_LIMIT seconds.
set -m
timeout -k 10 "${VELORN_TEST_LIMIT:-900}" "$@" &
child=$!
set +m
wait "$child"
status=$?
finish
exit "$status"
