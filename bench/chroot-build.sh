#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
#
# The Debian package built as Debian's build daemons build it: in a clean Debian 12 chroot made
# by debootstrap from Debian's packages (the mirror this machine's apt uses), with only the
# essential and build-essential packages and debian/control's Build-Depends installed, by an
# ordinary user, with no display and no network during the build, its tests included
# (dh_auto_test: the unit and headless labels). The .deb is then compared with the one ./package
# built on this machine, when there is one. Needs root; not part of ./test. Figures in
# bench/RESULTS.md.
#   bench/chroot-build.sh [OUTDIR]     (default build-chroot/; the chroot is OUTDIR/root)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
[ "$(id -u)" = 0 ] || { echo "chroot-build: needs root (debootstrap, chroot)" >&2; exit 1; }
install_missing debootstrap dpkg-dev
out=$(realpath -m "${1:-build-chroot}")
root=$out/root
# The first mirror of this machine's apt sources.
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1)
[ -n "$mirror" ] || mirror=$(sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) .*/\2/p' /etc/apt/sources.list 2>/dev/null | head -n1)
[ -n "$mirror" ] || { echo "chroot-build: no Debian mirror in /etc/apt" >&2; exit 1; }
cleanup() { umount "$root/proc" 2>/dev/null || true; }
trap cleanup EXIT
start=$(date +%s)
if [ ! -x "$root/usr/bin/dpkg-buildpackage" ]; then
  rm -rf "$root"
  mkdir -p "$out"
  echo "chroot-build: debootstrap bookworm from $mirror"
  debootstrap --variant=buildd bookworm "$root" "$mirror" >"$out/debootstrap.log" 2>&1 \
    || { tail -20 "$out/debootstrap.log"; exit 1; }
  # The same suites as this machine (security and point updates), so the build uses the same
  # versions of its build dependencies.
  rm -f "$root/etc/apt/sources.list"
  cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" 2>/dev/null || true
  [ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$root/etc/apt/"
  chroot "$root" useradd --create-home builder
fi
echo "chroot-build: chroot ready after $(( $(date +%s) - start )) s"
mount -t proc proc "$root/proc"
version=$(sed -n 's/^project(PocketOxtavel VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
rm -rf "$root/home/builder/build"
tree=$root/home/builder/build/pocketoxtavel-$version
mkdir -p "$tree"
git ls-files --cached --others --exclude-standard -z | sort -zu | while IFS= read -r -d '' f; do
  [ -f "$f" ] && printf '%s\0' "$f"
done | tar --null -T - -cf - | tar -C "$tree" -xf -
chroot "$root" chown -R builder:builder /home/builder/build
t=$(date +%s)
# (A run stopped while apt was at work leaves packages to finish first.)
chroot "$root" sh -c "dpkg --configure -a && apt-get -qq update && DEBIAN_FRONTEND=noninteractive apt-get -y -qq -f install && DEBIAN_FRONTEND=noninteractive apt-get -y -qq --no-install-recommends build-dep /home/builder/build/pocketoxtavel-$version" \
  >"$out/build-dep.log" 2>&1 || { tail -20 "$out/build-dep.log"; exit 1; }
echo "chroot-build: build dependencies installed in $(( $(date +%s) - t )) s"
t=$(date +%s)
# No network for the build itself.
code=0
unshare -n chroot --userspec=builder:builder "$root" env -i HOME=/home/builder PATH=/usr/bin:/bin LANG=C.UTF-8 \
  sh -c "cd /home/builder/build/pocketoxtavel-$version && dpkg-buildpackage -us -uc -b -J$(nproc)" \
  >"$out/build.log" 2>&1 || code=$?
echo "chroot-build: dpkg-buildpackage exit $code in $(( $(date +%s) - t )) s (log: $out/build.log)"
[ $code = 0 ] || { tail -40 "$out/build.log"; exit 1; }
grep -E '^[0-9]+% tests passed|tests failed|Total Test time' "$out/build.log" || true
deb=$(ls "$root"/home/builder/build/pocketoxtavel_"$version"_*.deb)
sha256sum "$deb"
host=build-package/$(basename "$deb")
if [ -f "$host" ]; then
  if cmp -s "$deb" "$host"; then echo "chroot-build: the same bytes as $host"
  else echo "chroot-build: differs from $host"; sha256sum "$host"; fi
fi
