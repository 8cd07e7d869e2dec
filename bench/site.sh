#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# The assembled site's weight and first-visit times: each file as it is sent (brotli where the
# server has a copy), then bench/site.js in headless Chromium (Slow 4G and localhost).
# Usage: bench/site.sh [RUNS]   (after ./web --build-only and tools/web-test-deps.sh build-web/node)
set -euo pipefail
cd "$(dirname "$0")/.."
site=build-web/site
total=0
for f in $(cd "$site" && ls | grep -vE '\.(gz|br)$'); do
  n=$(stat -c %s "$site/$f")
  sent=$n
  [ -f "$site/$f.br" ] && sent=$(stat -c %s "$site/$f.br")
  printf '%-36s %9d bytes, sent %9d\n' "$f" "$n" "$sent"
  case "$f" in LICENSE|sw.js) ;; *) total=$((total + sent)) ;; esac
done
printf '%-36s %9s        sent %9d (every file but the notice and the worker)\n' "in all" "" "$total"
. tests/e2e/lib/common.sh
make_tmp
serve_web_site "$site"
NODE_PATH=build-web/node/node_modules node bench/site.js "http://127.0.0.1:$port/" "${1:-5}"
