#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
#
# Checks the Debian package ./package built as Debian checks a package, and as a player meets it:
# the build dependencies of debian/control are installed (dpkg-checkbuilddeps); lintian --pedantic
# on the .changes shows no tag at any level (overrides only with a reason, in debian/); installed
# with apt-get, the game prints the package's version, finds its sounds, its desktop entry and
# AppStream file validate, `man oxtavel` and `man pocketoxtavel` find its page; autopkgtest runs
# debian/tests on this machine (the null virtualisation server, no network); purged again, none of
# its files is left. Run as root by ./test (it installs and removes the package on this machine).
#   tools/package-test.sh build-package/pocketoxtavel_VERSION_ARCH.deb
# The .changes and the source tree the package was built from are found beside the .deb.
set -uo pipefail
cd "$(dirname "$0")/.."
src=$PWD
deb=$(realpath "$1")
changes=${deb%.deb}.changes
version=$(dpkg-deb -f "$deb" Version)
tree=$(dirname "$deb")/pocketoxtavel-$version
app=org.pocketoxtavel.PocketOxtavel
fail=0
ok() { echo "ok: $1"; }
bad() { echo "FAIL: $1"; fail=1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

dpkg-checkbuilddeps >"$tmp/builddeps.txt" 2>&1 && ok "dpkg-checkbuilddeps: every build dependency installed" \
  || { cat "$tmp/builddeps.txt"; bad "dpkg-checkbuilddeps"; }

# Every tag, of every level: any one fails. (lintian's own remarks go to stderr.)
lintian --pedantic --display-info --display-experimental --tag-display-limit 0 "$changes" \
  >"$tmp/lintian.txt" 2>"$tmp/lintian.err"
code=$?
sed 's/^/  lintian: /' "$tmp/lintian.txt"
grep -v 'running with root privileges' "$tmp/lintian.err" | sed 's/^/  lintian (stderr): /'
if [ $code = 0 ] && ! grep -q '^[A-Z]: ' "$tmp/lintian.txt"; then
  ok "lintian --pedantic on $(basename "$changes"): no tag"
else
  bad "lintian --pedantic reports tags (exit $code)"
fi

DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" >"$tmp/apt.log" 2>&1 \
  || { cat "$tmp/apt.log"; bad "apt-get install"; exit 1; }
dpkg-query -L pocketoxtavel >"$tmp/files.txt"
game=/usr/games/oxtavel
[ "$("$game" --version)" = "oxtavel $version" ] && ok "--version prints $version" \
  || bad "--version prints '$("$game" --version)', not oxtavel $version"
# The installed game, started from elsewhere, finds its sounds and music: no complaint at all.
mkdir -p "$tmp/elsewhere" "$tmp/data"
printf 'tick 3\nstate\nkey START\ntick 2\nstate\n' >"$tmp/elsewhere/s.txt"
(cd "$tmp/elsewhere" && "$game" --headless --data-dir "$tmp/data" --script s.txt >out.txt 2>err.txt)
if [ $? = 0 ] && [ ! -s "$tmp/elsewhere/err.txt" ] && grep -q '"inMenu":1' "$tmp/elsewhere/out.txt"; then
  ok "the installed game plays headless and finds its sounds"
else
  bad "the installed game headless"; cat "$tmp/elsewhere/err.txt"
fi
bash tests/e2e/replays.sh "$game" "$src" >"$tmp/replays.log" 2>&1 && ok "every replay, played by the installed game" \
  || { cat "$tmp/replays.log"; bad "replays with the installed game"; }
desktop-file-validate /usr/share/applications/$app.desktop && ok "desktop entry" || bad "desktop entry"
appstreamcli validate --no-net /usr/share/metainfo/$app.metainfo.xml >"$tmp/as.log" 2>&1 && ok "AppStream file" \
  || { cat "$tmp/as.log"; bad "AppStream file"; }
for page in oxtavel pocketoxtavel; do
  MANWIDTH=80 man 6 "$page" 2>/dev/null | grep -q -- "--data-dir" && ok "man $page" || bad "man $page"
done
# The package's own test, as Debian's CI runs it, against the game installed above; in a network
# namespace of its own, so that nothing is fetched.
if unshare -n autopkgtest --no-built-binaries --output-dir "$tmp/autopkgtest" "$tree/" -- null \
    >"$tmp/autopkgtest.log" 2>&1; then
  ok "autopkgtest (null): $(sed -n '/@@@@ summary/,$p' "$tmp/autopkgtest.log" | grep -v '@@@@' | tr -s ' ' | tr '\n' ' ')"
else
  cat "$tmp/autopkgtest.log"; bad "autopkgtest"
fi

DEBIAN_FRONTEND=noninteractive apt-get purge -y pocketoxtavel >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; bad "apt-get purge"; }
left=0
while IFS= read -r f; do
  # Folders the package shares with others (/usr, /usr/share...) stay; its own files and
  # folders go.
  if { [ -e "$f" ] || [ -L "$f" ]; } && ! [ -d "$f" ]; then echo "  left: $f"; left=1; fi
done <"$tmp/files.txt"
for d in /usr/share/games/oxtavel /usr/share/doc/pocketoxtavel; do [ -e "$d" ] && { echo "  left: $d"; left=1; }; done
[ $left = 0 ] && ok "purged: nothing of the package is left" || bad "files left after purge"
[ $fail = 0 ] && echo "package test passed"
exit $fail
