#!/usr/bin/env bash
# Builds everything and runs every test (all labels) under one Xvfb started here.
# Anything started here is stopped by PID on the way out. Exit status is non-zero on any failure.
#   BUILD_DIR   build folder (default: build)
#   CTEST_ARGS  extra arguments for ctest (e.g. "-L unit")
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

BUILD=${BUILD_DIR:-build}
JOBS=$(nproc)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$JOBS"

XVFB_PID=""
tmp=$(mktemp -d)
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "test.sh: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$tmp/display")"

status=0
# shellcheck disable=SC2086
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" ${CTEST_ARGS:-} || status=$?

# The thread code also runs under ThreadSanitizer (runtime unit tests and the checksum pass only).
if [ "${VELORN_SKIP_TSAN:-0}" != "1" ] && [ -d tests/runtime ]; then
  TSAN_BUILD=${BUILD}-tsan
  cmake -S . -B "$TSAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORN_TSAN=ON -DVELORN_BENCH=OFF >/dev/null
  cmake --build "$TSAN_BUILD" -j"$JOBS" --target test_runtime test_engine
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "$TSAN_BUILD" --output-on-failure -j"$JOBS" -L unit -R '^(Semaphore|CriticalSection|MessageQueue|ThreadPrimitives|ThreadLayer|ThreadLayerTest|AsyncCall|ThreadPool|WorkerPool|WorkerPoolFailures|RunLoop|ExceptionRecord|ExceptionRecordLog|ChecksumTest)\.' || status=$?
fi
exit $status
