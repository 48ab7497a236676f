#!/usr/bin/env bash
# Builds and starts one of the tools: drivecon_net_cn (default),
# drivecon_serial_cn, drivecon_serial_cn_636, dcdrive_setup or fw_update.
set -euo pipefail
cd "$(dirname "$0")/.."
app=${1:-drivecon_net_cn}
bash scripts/deps.sh run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORIVA_TESTS=OFF -DKORIVA_BENCH=OFF >/dev/null
cmake --build build/release --target "$app"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: starting $app under Xvfb"
  bash scripts/deps.sh test >/dev/null
  exec xvfb-run -a -s "-screen 0 1366x768x24" "build/release/$app"
fi
exec "build/release/$app"
