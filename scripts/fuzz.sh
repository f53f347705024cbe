#!/usr/bin/env bash
# Builds one fuzz program (clang, libFuzzer, ASan+UBSan) and runs it for a while.
#   scripts/fuzz.sh TARGET SECONDS     e.g. scripts/fuzz.sh zip 600
# TARGET is a file name of fuzz/ without ".cpp". The corpus grows in $FUZZ_BUILD_DIR/corpus/TARGET
# (seeded from fuzz/corpus/TARGET and fuzz/regressions/TARGET); an input that fails is written
# to $FUZZ_BUILD_DIR/artifacts/. Keep it as fuzz/regressions/TARGET/<name> once fixed.
#   FUZZ_BUILD_DIR  build folder (default: build-asan, the sanitizer tree scripts/test.sh uses)
#   FUZZ_JOBS       parallel fuzzing processes (default: 1)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: $0 TARGET SECONDS  (targets: $(cd fuzz && ls ./*.cpp | sed 's|./||; s|\.cpp||' | tr '\n' ' '))" >&2
  exit 2
fi
target=$1
seconds=$2
[ -f "fuzz/$target.cpp" ] || { echo "fuzz.sh: no fuzz/$target.cpp" >&2; exit 2; }

BUILD=${FUZZ_BUILD_DIR:-build-asan}
# An absolute path: some fuzz programs work in a folder of their own (prefs does), and libFuzzer
# writes new inputs and failing ones to the folders it was given after that.
case "$BUILD" in /*) ;; *) BUILD="$PWD/$BUILD" ;; esac
bash scripts/sanitizer_tree.sh "$BUILD"
cmake --build "$BUILD" -j"$(nproc)" --target "fuzz_$target"

corpus="$BUILD/corpus/$target"
mkdir -p "$corpus" "$BUILD/artifacts"
seeds=()
for d in "fuzz/corpus/$target" "fuzz/regressions/$target"; do [ -d "$d" ] && seeds+=("$PWD/$d"); done
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
jobs=()
if [ "${FUZZ_JOBS:-1}" -gt 1 ]; then jobs=(-jobs="$FUZZ_JOBS" -workers="$FUZZ_JOBS"); fi
exec "$BUILD/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 "${jobs[@]}" \
  -artifact_prefix="$BUILD/artifacts/$target-" -print_final_stats=1 \
  "$corpus" "${seeds[@]}"
