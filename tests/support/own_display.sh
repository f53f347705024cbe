#!/usr/bin/env bash
# Runs one test program on an X server of its own. Tests under X move the pointer, take the
# focus and own the clipboard; on a shared display two of them running at once would click into
# each other's windows.
#   own_display.sh PROGRAM [ARGS...]
set -u
for a in "$@"; do
  # Listing the tests opens no window.
  if [ "$a" = "--gtest_list_tests" ]; then exec "$@"; fi
done
fd_file=$(mktemp "${TMPDIR:-/tmp}/velorn-display.XXXXXX")
Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp 7>"$fd_file" 2>/dev/null &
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
"$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit "$status"
