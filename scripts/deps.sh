#!/usr/bin/env bash
# Installs the Debian 12 packages the tools need: `deps.sh run` for building
# and running, `deps.sh test` adds what the test suite uses.
set -euo pipefail
run_pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev qt6-translations-l10n fonts-wqy-microhei)
test_pkgs=(googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth libmodbus-dev srecord strace)
pkgs=("${run_pkgs[@]}")
[ "${1:-run}" = test ] && pkgs+=("${test_pkgs[@]}")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
