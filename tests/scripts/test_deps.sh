#!/usr/bin/env bash
# scripts/deps.sh against stand-ins for the package tools: with every package
# present it must call no package manager (no root, no registry, no lock);
# with one missing it installs exactly that one.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
calls="$work/calls"
: >"$calls"

# apt-get and sudo record their call and fail, as on a machine whose package
# lock is held and whose registry cannot be reached.
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 100\n' "$tool" "$calls" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done

fail() { echo "FAIL: $*"; cat "$calls"; exit 1; }

# 1. Every package present (the real dpkg-query answers): nothing is called.
for what in run test; do
  PATH="$work/bin:$PATH" bash "$root/scripts/deps.sh" "$what" >"$work/out" 2>&1 \
    || fail "deps.sh $what failed with every package present: $(cat "$work/out")"
  [ ! -s "$calls" ] || fail "deps.sh $what called a package manager with every package present"
  [ ! -s "$work/out" ] || fail "deps.sh $what printed: $(cat "$work/out")"
done

# 2. One package missing: dpkg-query says so for it alone, and deps.sh asks
# apt-get (through sudo when not root) to install exactly that package.
cat >"$work/bin/dpkg-query" <<STANDIN
#!/bin/sh
for a in "\$@"; do last=\$a; done
if [ "\$last" = srecord ]; then echo 'unknown ok not-installed'; exit 0; fi
exec /usr/bin/dpkg-query "\$@"
STANDIN
printf '#!/bin/sh\necho "apt-get $*" >>"%s"\n' "$calls" >"$work/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/dpkg-query" "$work/bin/apt-get" "$work/bin/sudo"
PATH="$work/bin:$PATH" bash "$root/scripts/deps.sh" test >"$work/out" 2>&1 \
  || fail "deps.sh failed with one package missing: $(cat "$work/out")"
grep -qx 'installing: srecord' "$work/out" || fail "no 'installing: srecord' line: $(cat "$work/out")"
grep -qx 'apt-get update -qq' "$calls" || fail "apt-get update not called"
grep -qx 'apt-get install -y -qq --no-install-recommends srecord' "$calls" || fail "srecord alone not installed"
echo "deps.sh: installs nothing when everything is present, only what is missing otherwise"
