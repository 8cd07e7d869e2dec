#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
#
# Is the Debian package reproducible? reprotest (Debian's) builds it twice with
# dpkg-buildpackage on this machine (its null server): the second build at another time (a year
# later, through faketime), in another folder and with another umask. The two .debs (and the
# debug symbols' .deb) must be the same bytes; when they are not, diffoscope shows where. Not part
# of ./test (two whole builds); the figures are in bench/RESULTS.md.
#   bench/reproducible.sh [OUTDIR]      (default build-repro/; OUTDIR/reprotest keeps the .debs)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
install_missing $BUILD_PACKAGES $PACKAGE_PACKAGES reprotest faketime diffoscope-minimal
out=$(realpath -m "${1:-build-repro}")
rm -rf "$out"
mkdir -p "$out/src"
# The source as git knows it, as ./package copies it.
git ls-files --cached --others --exclude-standard -z | sort -zu | while IFS= read -r -d '' f; do
  [ -f "$f" ] && printf '%s\0' "$f"
done | tar --null -T - -cf - | tar -C "$out/src" -xf -
start=$(date +%s)
# The package's tests are ./test's business: each build here is the package alone.
code=0
reprotest --vary=-all,+time,+build_path,+umask --min-cpus "$(nproc)" --store-dir "$out/reprotest" \
  -c 'DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage --no-sign -b' "$out/src" '../*.deb' -- null \
  2>&1 | tee "$out/reprotest.log" || code=$?
echo "reproducible: reprotest exit $code after $(( $(date +%s) - start )) s (log: $out/reprotest.log)"
exit $code
