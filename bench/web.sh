#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# The page's transfer size (each file as sent, and gzip -9), then bench/web.js in headless Chromium.
# Usage: bench/web.sh   (after ./web --build-only and tools/web-test-deps.sh build-web/node)
set -euo pipefail
cd "$(dirname "$0")/.."
site=build-web/game
total=0
gztotal=0
for f in index.html oxtavel.js oxtavel.wasm oxtavel.data; do
  [ -f "$site/$f" ] || continue  # the data file went into the wasm
  n=$(stat -c %s "$site/$f")
  g=$(gzip -9 -c "$site/$f" | wc -c)
  total=$((total + n)); gztotal=$((gztotal + g))
  printf '%-14s %9d bytes, gzip -9 %9d\n' "$f" "$n" "$g"
done
printf '%-14s %9d bytes, gzip -9 %9d\n' "in all" "$total" "$gztotal"
. tests/e2e/lib/common.sh
make_tmp
serve_site "$site"
NODE_PATH=build-web/node/node_modules node --experimental-websocket --no-warnings bench/web.js "http://127.0.0.1:$port/" "${SECONDS_PER_PHASE:-10}"
