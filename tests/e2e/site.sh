#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# The deployable web page (build-web/site) and ./web's server: the folder holds only what a
# browser fetches, under versioned names, with no path of the build machine, and its zip is named
# with the project's version; the server answers 404 for build files and folders, sends types,
# cache rules and compressed copies; in Chromium the page is installable, plays offline after one
# visit, and shows a message with "Try again" when a file fails to load (tests/e2e/site/site.js);
# a page left open finds a new version when shown again and reloads into it in the same game, and
# offers Install where the browser does (tests/e2e/browser/update.js).
# Uses ./web's build and the driver's node modules, which ./test makes before the tests run;
# without them, or without Chromium, the test is skipped.
set -u
src=$2
. "$(dirname "$0")/lib/common.sh"
needs browser brotli chromium node python3
site=$src/build-web/site
node_dir=$src/build-web/node
needs_path "$site/index.html" "the page's site folder (./web --build-only makes it)"
needs_path "$src/build-web/game/CMakeCache.txt" "the page's build (./web --build-only makes it)"
needs_path "$node_dir/node_modules/playwright-core" "playwright-core (tools/web-test-deps.sh build-web/node installs it)"
export CHROMIUM=${CHROMIUM:-$(command -v chromium)}
make_tmp
fail=0
bad() { echo "FAIL: $*"; fail=1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$src/build-web/game/CMakeCache.txt")
[ -n "$version" ] || bad "no project version in the web build's cache"

# --- the folder ---
# index.html, the worker and the notice by name; everything else NAME.HASH.EXT of a kind a
# browser fetches; compressed copies only beside a file of the site.
versioned='^[a-z0-9-]+\.[0-9a-f]{12}\.(js|wasm|webmanifest|png)$'
for f in "$site"/* "$site"/.[!.]*; do
  [ -e "$f" ] || continue
  name=${f##*/}
  base=${name%.gz}; base=${base%.br}
  if [ -d "$f" ]; then bad "a folder in the site: $name"; continue; fi
  if [ "$base" != "$name" ] && [ ! -f "$site/$base" ]; then bad "$name compresses nothing in the site"; fi
  case "$base" in
    index.html|sw.js|LICENSE) ;;
    *) [[ $base =~ $versioned ]] || bad "a file the page does not need, or unversioned: $name" ;;
  esac
done
# (The sounds and music travel inside the wasm.)
for kind in js wasm webmanifest png; do
  ls "$site"/*."$kind" >/dev/null 2>&1 || bad "no .$kind file in the site"
done
for f in index.html sw.js LICENSE; do [ -f "$site/$f" ] || bad "no $f in the site"; done
# No path of this machine: the sources, the build folders, the libraries' prefix.
for path in "$(realpath "$src")" "$(realpath "$src/build-web")"; do
  if grep -rlF "$path" "$site" >/dev/null 2>&1; then bad "a file holds the path $path: $(grep -rlF "$path" "$site" | head -3)"; fi
done
for f in "$site"/*.br; do
  cmp -s <(brotli -dc "$f") "${f%.br}" || bad "${f##*/} does not unpack to its file"
done
# Every file the page names is in the site.
refs=$(grep -oE '(href|src)="[^"]+"' "$site/index.html" | sed -E 's/^[a-z]+="//; s/"$//')
for r in $refs; do [ -f "$site/$r" ] || bad "index.html names $r, which is not in the site"; done
zip=$src/build-web/pocketoxtavel-web-$version.zip
if [ -f "$zip" ]; then
  (cd "$site" && ls -A | sort) >"$tmp/site.txt"
  python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$zip" | sort >"$tmp/zip.txt"
  cmp -s "$tmp/site.txt" "$tmp/zip.txt" || bad "the zip does not hold the site as it is: $(diff "$tmp/site.txt" "$tmp/zip.txt" | head -5)"
else
  bad "no $zip"
fi

# --- the server ---
serve_web_site "$site"
url=http://127.0.0.1:$port
# "STATUS|TYPE|ENCODING|CACHE|ETAG" of a request; the body as sent in $tmp/body.
ask() {  # path [accept-encoding [if-none-match]]
  python3 "$src/tests/e2e/site/ask.py" "$url$1" "$tmp/body" "${@:2}"
}
expect() {  # what got wanted-pattern
  [[ $2 =~ $3 ]] || bad "$1: got '$2', wanted /$3/"
}
wasm=$(cd "$site" && ls *.wasm)
js=$(cd "$site" && ls oxtavel.*.js)
for p in /CMakeCache.txt /compile_commands.json /Makefile /CMakeFiles/ /build-web/ /oxtavel.wasm /.. /%2e%2e/web \
         "/$wasm.br" "/$wasm.gz" /sw.js/ /nothing.html; do
  expect "GET $p" "$(ask "$p")" '^404\|'
done
expect "GET /" "$(ask /)" '^200\|text/html; charset=utf-8\|\|no-cache\|'
expect "GET /index.html" "$(ask /index.html)" '^200\|text/html'
expect "GET /sw.js" "$(ask /sw.js)" '^200\|text/javascript.*\|\|no-cache\|'
expect "GET /LICENSE" "$(ask /LICENSE)" '^200\|text/plain'
expect "GET /$wasm" "$(ask "/$wasm")" '^200\|application/wasm\|\|public, max-age=31536000, immutable\|'
cmp -s "$tmp/body" "$site/$wasm" || bad "the plain .wasm differs from the file"
expect "GET /$wasm, brotli" "$(ask "/$wasm" 'gzip, deflate, br')" '^200\|application/wasm\|br\|.*immutable\|'
cmp -s <(brotli -dc "$tmp/body") "$site/$wasm" || bad "the brotli .wasm does not unpack to the file"
expect "GET /$js, gzip" "$(ask "/$js" 'gzip')" '^200\|text/javascript.*\|gzip\|'
cmp -s <(gzip -dc "$tmp/body") "$site/$js" || bad "the gzip .js does not unpack to the file"
expect "GET /, brotli" "$(ask / 'br')" '^200\|text/html.*\|br\|no-cache\|'
expect "GET manifest" "$(ask "/$(cd "$site" && ls *.webmanifest)")" '^200\|application/manifest\+json\|'
# Revalidation: the same page again with its ETag is "not modified".
etag=$(ask / | cut -d'|' -f5)
expect "GET / with its ETag" "$(ask / identity "$etag")" '^304\|'

kill %1 2>/dev/null

# --- in Chromium ---
mkdir -p "$tmp/shots"
NODE_PATH="$node_dir/node_modules" timeout -k 5 400 node "$src/tests/e2e/site/site.js" \
  "$src/tools/web-serve.py" "$site" "$tmp/shots" || fail=1
# A new version put online while the page is open, and the Install button (browser/update.js).
mkdir -p "$tmp/update"
NODE_PATH="$node_dir/node_modules" timeout -k 5 400 node --experimental-websocket --no-warnings \
  "$src/tests/e2e/browser/update.js" "$src/tools/web-serve.py" "$site" "$tmp/update" || fail=1

[ $fail = 0 ] && echo "site test passed"
exit $fail
