#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
#
# A packager's build of the source tarball: unpacked read-only into a folder with a space in its
# name inside a private (0700) folder, then a plain `cmake`, `cmake --build` and `ctest` with the
# build folder elsewhere, all in a network namespace of its own with only loopback up, with Xvfb
# and Chromium hidden from PATH and no display. It must pass with the desktop and browser tests
# skipped and nothing else skipped, and leave the package database and the users as they were.
# Needs root (for the namespace); ./test runs it.
#   tools/offline-test.sh build-package/pocketoxtavel-VERSION.tar.gz
set -uo pipefail
tarball=$(realpath "$1")
[ "$(id -u)" = 0 ] || { echo "offline test: needs root for its network namespace"; exit 1; }
private=$(mktemp -d)   # mode 0700
trap 'chmod -R u+w "$private" 2>/dev/null; rm -rf "$private"' EXIT
room="$private/a folder with spaces"
# The PATH folders sit apart, readable by all (tests run some cases as another user, who must
# find timeout and the like) and without spaces (make cannot run a compiler whose path has one).
farm=$(mktemp -d)
chmod 755 "$farm"
trap 'chmod -R u+w "$private" 2>/dev/null; rm -rf "$private" "$farm"' EXIT
mkdir -p "$room"
tar -C "$room" -xzf "$tarball"
src=$(echo "$room"/pocketoxtavel-*)
chmod -R a-w "$src"
build="$room/build here"

# PATH without Xvfb and Chromium: each folder of PATH that holds one of them is replaced by a
# folder of links to its other programs.
hidden=(Xvfb chromium chromium-browser)
IFS=: read -r -a dirs <<<"$PATH"
path=
i=0
for d in "${dirs[@]}"; do
  [ -d "$d" ] || continue
  has=0
  for h in "${hidden[@]}"; do [ -e "$d/$h" ] && has=1; done
  if [ $has = 1 ]; then
    i=$((i + 1))
    mkdir "$farm/$i"
    find "$d/" -mindepth 1 -maxdepth 1 ! -name Xvfb ! -name chromium ! -name chromium-browser \
      -exec ln -s -t "$farm/$i" {} +
    d="$farm/$i"
  fi
  path=${path:+$path:}$d
done

watched="/var/lib/dpkg/status /etc/passwd /etc/group /etc/shadow"
before=$(md5sum $watched)
export CTEST_OUTPUT_ON_FAILURE=1
# When ./test has made ccache the compilers' launcher, paths under the private folder are hashed
# relative to it, so that each run's new folder still finds the last run's objects.
export CCACHE_BASEDIR=$room
unshare -n env -u DISPLAY -u WAYLAND_DISPLAY PATH="$path" SRC="$src" BUILD="$build" bash -c '
  set -e
  ip link set lo up
  cmake -S "$SRC" -B "$BUILD" >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" >"$BUILD.log" 2>&1 || { tail -50 "$BUILD.log"; exit 1; }
  ctest --test-dir "$BUILD" -j"$(nproc)" --timeout 600' >"$room/ctest.log" 2>&1
code=$?
cat "$room/ctest.log"
fail=0
[ $code = 0 ] || { echo "FAIL: the offline build and ctest: exit $code"; fail=1; }
# What was skipped must be exactly the tests that need the hidden X server or browser: the desktop
# and browser tests, and any other whose needs line names one of them.
sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (Skipped)$/\1/p' "$room/ctest.log" | sort >"$room/skipped"
{
  ctest --test-dir "$build" -N -L '^(desktop|browser)$' | sed -n 's/^ *Test *#[0-9]*: //p'
  for script in "$src"/tests/e2e/*.sh; do
    if grep -qE '^needs .*\b(Xvfb|chromium)\b' "$script"; then echo "e2e_$(basename "$script" .sh)"; fi
  done
} | sort -u >"$room/expected"
if [ -s "$room/expected" ] && cmp -s "$room/skipped" "$room/expected"; then
  echo "ok: skipped just the desktop and browser tests: $(tr '\n' ' ' <"$room/skipped")"
else
  echo "FAIL: skipped: $(tr '\n' ' ' <"$room/skipped"); wanted: $(tr '\n' ' ' <"$room/expected")"; fail=1
fi
[ "$(md5sum $watched)" = "$before" ] && echo "ok: package database and users unchanged" \
  || { echo "FAIL: the tests changed $watched"; fail=1; }
[ $fail = 0 ] && echo "offline test passed"
exit $fail
