#!/usr/bin/env bash
# Configures the clang tree that scripts/test.sh and scripts/fuzz.sh share: AddressSanitizer and
# UndefinedBehaviorSanitizer everywhere, libFuzzer coverage in the library, the fuzz programs and
# the test programs (no benchmarks). -O1 with line tables only: the reports need file and line,
# not full debug information, and the tree compiles in about two thirds of the time.
#   scripts/sanitizer_tree.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
CC=clang CXX=clang++ cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELORN_FUZZ=ON -DVELORN_BENCH=OFF \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -gdwarf-aranges -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -gdwarf-aranges -DNDEBUG" >/dev/null
