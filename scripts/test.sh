#!/usr/bin/env bash
# Builds and runs every test: the normal build, then the whole suite again
# under AddressSanitizer + UndefinedBehaviorSanitizer (clang), where the fuzz
# targets are also built and run for a short while on their corpora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== build and test"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure

echo "== build and test with ASan + UBSan"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DKORIVA_SANITIZE=ON -DKORIVA_FUZZ=ON -DKORIVA_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan -j "$jobs" --output-on-failure

echo "== fuzz each target briefly"
for f in build/asan/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  work=$(mktemp -d)
  # The log stands beside the corpus, never in it: the fuzzer reads every
  # file of its corpus folder as an input.
  mkdir "$work/corpus"
  cp fuzz/corpus/"$name"/* "$work/corpus"/
  if ! "$f" -max_total_time="${FUZZ_SECONDS:-20}" -timeout=10 -print_final_stats=0 \
      -artifact_prefix="$work/" "$work/corpus" >"$work/log" 2>&1; then
    tail -n 40 "$work/log"
    echo "$name: FAILED (input kept in $work)"
    exit 1
  fi
  echo "$name: $(tail -n 1 "$work/log")"
  rm -rf "$work"
done
echo "all tests passed"
