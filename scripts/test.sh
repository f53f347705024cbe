#!/usr/bin/env bash
# Checks the layer order of the includes, builds everything and runs every test (all labels)
# under one Xvfb started here.
# Anything started here is stopped by PID on the way out. Exit status is non-zero on any failure.
#   BUILD_DIR   build folder (default: build)
#   CTEST_ARGS  extra arguments for ctest (e.g. "-L unit")
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step's time goes to the output ("test.sh: time ..."), so that a slow run says where it went.
started=$SECONDS step_started=$SECONDS
step_done() {
  echo "test.sh: time $1 $((SECONDS - step_started)) s (total $((SECONDS - started)) s)"
  step_started=$SECONDS
}
bash scripts/setup.sh
step_done set-up

# Calls go down the layers: an include against the layer order fails before anything builds.
bash scripts/check_layers.sh

BUILD=${BUILD_DIR:-build}
JOBS=$(nproc)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$JOBS"
step_done build

XVFB_PID=""
SAN_COMPILE_PID=""
tmp=$(mktemp -d)
cleanup() {
  if [ -n "$SAN_COMPILE_PID" ]; then kill -- "-$SAN_COMPILE_PID" 2>/dev/null || true; wait "$SAN_COMPILE_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "test.sh: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$tmp/display")"

# The sanitizer trees compile while the tests run, at the lowest priority: most tests wait
# on servers, X and timers, so the compile takes the cores they leave idle instead of adding its
# own time after them.
#
# The thread code also runs under ThreadSanitizer: the tests labelled "tsan" (their files say
# so on a "// ctest labels:" line). The tree builds just those programs, at -O1 with line tables
# only.
TSAN_BUILD=${BUILD}-tsan
run_tsan=0
if [ "${VELORN_SKIP_TSAN:-0}" != "1" ] && [ -d tests/runtime ]; then run_tsan=1; fi

# One clang tree with AddressSanitizer and UndefinedBehaviorSanitizer (scripts/sanitizer_tree.sh)
# serves two runs, so the library is compiled once for both: the unit and net tests again, and
# the fuzz programs. It builds only those programs. VELORN_SKIP_ASAN=1 / VELORN_SKIP_FUZZ=1 skip
# a run.
SAN_BUILD=${BUILD}-asan
san_targets=()
if [ "${VELORN_SKIP_ASAN:-0}" != "1" ]; then
  for dir in tests/*/; do
    sub=$(basename "$dir")
    [ "$sub" = support ] && continue
    compgen -G "$dir*_test.cpp" >/dev/null && san_targets+=("test_$sub")
    compgen -G "$dir*_nettest.cpp" >/dev/null && san_targets+=("test_${sub}_net")
  done
  # The unit tests that carry a label of their own form programs of their own.
  san_targets+=(labelled_tsan)
fi
fuzz_targets=()
if [ "${VELORN_SKIP_FUZZ:-0}" != "1" ] && [ -d fuzz ]; then
  for src in fuzz/*.cpp; do fuzz_targets+=("$(basename "$src" .cpp)"); done
  san_targets+=("${fuzz_targets[@]/#/fuzz_}")
fi

set -m  # the compile gets a process group of its own, so the way out can stop all of it
(
  set -e
  renice -n 19 -p "$BASHPID" >/dev/null
  san_started=$SECONDS
  if [ "$run_tsan" = 1 ]; then
    cmake -S . -B "$TSAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORN_TSAN=ON -DVELORN_BENCH=OFF \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
    cmake --build "$TSAN_BUILD" -j"$JOBS" --target labelled_tsan
  fi
  if [ ${#san_targets[@]} -gt 0 ]; then
    bash scripts/sanitizer_tree.sh "$SAN_BUILD"
    cmake --build "$SAN_BUILD" -j"$JOBS" --target "${san_targets[@]}"
  fi
  echo "test.sh: time sanitizer-build $((SECONDS - san_started)) s, beside the tests"
) >"$tmp/sanitizer-compile.log" 2>&1 &
SAN_COMPILE_PID=$!
set +m

# ctest starts the tests that took longest first once it knows their times, which a fresh tree
# does not: it would start them in file order, and a test that waits two minutes on its clocks,
# started last, would hold the run up on its own. tests/ctest_costs/ keeps the times of a 2-core
# run for each tree; a tree that has run before keeps its own.
seed_costs() {  # seed_costs BUILD_DIR plain|asan|tsan
  local f="$1/Testing/Temporary/CTestCostData.txt"
  if [ ! -s "$f" ] && [ -f "tests/ctest_costs/$2.txt" ]; then
    mkdir -p "$(dirname "$f")"
    cp "tests/ctest_costs/$2.txt" "$f"
  fi
}
seed_costs "$BUILD" plain

status=0
# The software renderer draws each frame on one thread: its helper threads would only spin
# beside the other tests. The tests that drive a window with real input count as two
# (CMakeLists.txt).
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}
# The window and end-to-end tests (labels x11, e2e) spend most of their time waiting: on nginx
# and tinyproxy, on their X server, on the program's own clocks and rate limits. They run at
# twice the cores' count: their clicks wait for the state the report shows rather than for a
# time, so a loaded machine makes them slower, not wrong. The others (unit, gl, net) mostly
# compute and stay at the cores' count, after the window tests, which start first because they
# take longest. A run narrowed by CTEST_ARGS is one ctest at the cores' count.
if [ -n "${CTEST_ARGS:-}" ]; then
  # shellcheck disable=SC2086
  ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" $CTEST_ARGS || status=$?
else
  ctest --test-dir "$BUILD" --output-on-failure -j"$((JOBS * 2))" -L '^(x11|e2e)$' || status=$?
  step_done window-tests
  ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" -LE '^(x11|e2e)$' || status=$?
fi
step_done tests

san_compiled=1
wait "$SAN_COMPILE_PID" || { san_compiled=0; status=1; echo "test.sh: the sanitizer trees did not build:"; tail -80 "$tmp/sanitizer-compile.log"; }
SAN_COMPILE_PID=""
if [ "$san_compiled" = 0 ]; then exit 1; fi
echo "test.sh: sanitizer trees built"
grep '^test.sh: time' "$tmp/sanitizer-compile.log" || true
step_done sanitizer-build-wait

if [ "$run_tsan" = 1 ]; then
  seed_costs "$TSAN_BUILD" tsan
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "$TSAN_BUILD" --output-on-failure -j"$JOBS" -L '^tsan$' || status=$?
  step_done tsan-tests
fi

# Leaks inside the GL driver and the system libraries under it are not ours: scripts/lsan.supp
# names them (our own code is never listed there). These tests mostly wait (servers, clocks,
# threads): at twice the cores the CPUs are busy, at the cores' count they idle most of the time.
if [ "${VELORN_SKIP_ASAN:-0}" != "1" ]; then
  seed_costs "$SAN_BUILD" asan
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:allocator_may_return_null=1" \
  LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir "$SAN_BUILD" --output-on-failure -j"$((JOBS * 2))" -L '^(unit|net)$' || status=$?
  step_done asan-tests
fi

# Every fuzz program over its seeds and kept regression inputs, then a bounded number of new
# inputs each. scripts/fuzz.sh runs one for longer.
for t in "${fuzz_targets[@]}"; do
  work="$tmp/fuzz-$t"
  mkdir -p "$work"
  inputs=()
  for d in "fuzz/corpus/$t" "fuzz/regressions/$t"; do [ -d "$d" ] && inputs+=("$PWD/$d"); done
  echo "fuzz: $t (${FUZZ_RUNS:-2000} runs)"
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:allocator_may_return_null=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$SAN_BUILD/fuzz_$t" -runs="${FUZZ_RUNS:-2000}" -seed=1 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
      -artifact_prefix="$work/" -print_final_stats=1 "$work" "${inputs[@]}" >"$work.log" 2>&1 \
    || { status=1; echo "fuzz: $t FAILED"; tail -60 "$work.log"; }
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work.log" | tr '\n' ' '; echo
done
step_done fuzz
exit $status
