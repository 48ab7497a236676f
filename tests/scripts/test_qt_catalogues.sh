#!/usr/bin/env bash
# Which of Qt's catalogues the built programs read when started with the
# system language C: each Chinese program reads qtbase_zh_CN.qm (and
# qtserialport_zh_CN.qm), no English program reads a Chinese catalogue.
# Each program runs offscreen under strace until its window is being laid
# out (its first font file is opened, after the catalogues are in place),
# then is ended with SIGTERM.
# Usage: test_qt_catalogues.sh <folder of the built programs>
set -euo pipefail
bin=${1:?folder of the built programs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chinese=(drivecon_net_cn drivecon_serial_cn drivecon_serial_cn_636 dcdrive_setup)
english=(drivecon_socket_en drivecon_socket_en_635 drivecon_modbus_en drivecon_modbus_en_633 fw_update)
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Starts one program and leaves the files it opened in $work/<name>.log.
trace() {
  local name=$1 log=$work/$1.log
  : >"$log"
  env -u LANGUAGE LANG=C LC_ALL=C QT_QPA_PLATFORM=offscreen \
    strace -f -qq -o "$log" -e trace=openat "$bin/$name" >"$work/$name.out" 2>&1 &
  local tracer=$!
  local up=0
  for _ in $(seq 1 600); do
    if grep -qE '\.(ttf|ttc|otf)", [^)]*\) = [0-9]' "$log"; then up=1; break; fi
    kill -0 "$tracer" 2>/dev/null || break
    sleep 0.1
  done
  # The program is the first process in the log.
  local pid
  pid=$(awk 'NR == 1 { print $1; exit }' "$log")
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null || true
  wait "$tracer" || true
  [ "$up" = 1 ] || fail "$name: no window within 60 s: $(tail -n 5 "$work/$name.out")"
}

opened() { grep -qE "\"[^\"]*/$2\", [^)]*\) = [0-9]" "$work/$1.log"; }

for name in "${chinese[@]}"; do
  trace "$name"
  for qm in qtbase_zh_CN.qm qtserialport_zh_CN.qm; do
    opened "$name" "$qm" || fail "$name did not read $qm"
  done
done
for name in "${english[@]}"; do
  trace "$name"
  if grep -q '_zh_CN\.qm' "$work/$name.log"; then
    fail "$name looked for a Chinese catalogue: $(grep '_zh_CN\.qm' "$work/$name.log" | head -n 2)"
  fi
done
[ "$failed" = 0 ] || exit 1
echo "Qt catalogues: the Chinese programs read Qt's Chinese texts, the English ones none"
