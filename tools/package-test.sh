#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
#
# Checks a built Debian package as a packager and a player meet it: lintian reports no error and
# no warning; installed with apt-get, the game prints the package's version, finds its sounds,
# plays every replay to its expected states and frames, and its desktop entry and AppStream file
# validate; purged again, none of its files is left. Run as root by ./test (it installs and
# removes the package on this machine).
#   tools/package-test.sh build-package/pocketoxtavel_VERSION_ARCH.deb
set -uo pipefail
cd "$(dirname "$0")/.."
src=$PWD
deb=$(realpath "$1")
app=org.pocketoxtavel.PocketOxtavel
fail=0
ok() { echo "ok: $1"; }
bad() { echo "FAIL: $1"; fail=1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
version=$(dpkg-deb -f "$deb" Version)

# Every tag, informational ones too; errors and warnings fail.
lintian --tag-display-limit 0 --display-info "$deb" >"$tmp/lintian.txt" 2>&1
sed 's/^/  lintian: /' "$tmp/lintian.txt"
grep -q '^[EW]: ' "$tmp/lintian.txt" && bad "lintian reports errors or warnings" || ok "lintian: no error, no warning"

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
MANWIDTH=80 man 6 oxtavel 2>/dev/null | grep -q -- "--data-dir" && ok "man oxtavel" || bad "man oxtavel"

DEBIAN_FRONTEND=noninteractive apt-get purge -y pocketoxtavel >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; bad "apt-get purge"; }
left=0
while IFS= read -r f; do
  # Folders the package shares with others (/usr, /usr/share...) stay; its own files and
  # folders go.
  if [ -e "$f" ] && ! [ -d "$f" ]; then echo "  left: $f"; left=1; fi
done <"$tmp/files.txt"
for d in /usr/share/games/oxtavel /usr/share/doc/pocketoxtavel; do [ -e "$d" ] && { echo "  left: $d"; left=1; }; done
[ $left = 0 ] && ok "purged: nothing of the package is left" || bad "files left after purge"
[ $fail = 0 ] && echo "package test passed"
exit $fail
