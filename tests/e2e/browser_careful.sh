#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Nothing a phone player does on the page is lost, and nothing traps them (browser/careful.js), on
# the assembled site served as ./web serves it, its offline worker included: storage that refuses a
# write or does not answer, the phone's Back over a box, on Controls and on the end panel, taps on
# the picture while Controls waits, the help after rebinding, two tabs taking over, a kill just
# after a move. Uses ./web's build and the driver's node modules, which ./test makes before the
# tests run; without them, or without Chromium, the test is skipped.
set -u
src=$2
. "$(dirname "$0")/lib/common.sh"
needs browser chromium node python3
node_dir=$src/build-web/node
needs_path "$src/build-web/site/index.html" "the page's site folder (./web --build-only makes it)"
needs_path "$node_dir/node_modules/playwright-core" "playwright-core (tools/web-test-deps.sh build-web/node installs it)"
export CHROMIUM=${CHROMIUM:-$(command -v chromium)}
make_tmp

serve_web_site "$src/build-web/site"
mkdir -p "$tmp/profiles"
if NODE_PATH="$node_dir/node_modules" timeout -k 5 900 node --experimental-websocket --no-warnings \
     "$src/tests/e2e/browser/careful.js" "http://127.0.0.1:$port/" "$tmp/profiles"; then
  echo "careful page test passed"
else
  exit 1
fi
