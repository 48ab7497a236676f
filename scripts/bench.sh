#!/usr/bin/env bash
# Builds the benchmarks (optimised) and runs them on a window shown under
# Xvfb: click to decoded value over TCP, the sequencer's replay speed, the
# firmware tool's Intel-HEX conversion (against objcopy) and its download
# over loopback (against the protocol's own bound).
# Extra arguments go to each benchmark (e.g. --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j4 --target bench_roundtrip bench_sequencer bench_fwconvert bench_fwdownload
for b in bench_roundtrip bench_sequencer bench_fwconvert bench_fwdownload; do
  xvfb-run -a -s "-screen 0 1366x768x24" "build/bench/bench/$b" "$@"
done
