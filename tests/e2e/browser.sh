#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# The web build in headless Chromium: its first menu frame and play page equal the headless
# frames of the same input in RGB565; Return, Return start a one-player game; a press, drag and
# release move a piece and the computer answers; a level set before Exit is kept after "Play
# again"; the page's layout on twelve screens (phones upright and sideways, tall and short, with
# and without the screen's insets, and two desktops); a touch-only journey on a phone with the
# browser killed and started again; a game in progress kept while the page is hidden and the browser
# killed: the next start is in the same game, its frame the headless frame of that game; the
# page's sound heard after the first tap, silent while hidden or muted (see browser/*.js). Uses
# ./web's build and the driver's node modules, which ./test makes before the
# tests run; without them, or without Chromium, the test is skipped.
set -u
bin=$1
src=$2
framecmp=${FRAMECMP:?}
. "$(dirname "$0")/lib/common.sh"
needs browser chromium node python3
site=$src/build-web/game
node_dir=$src/build-web/node
needs_path "$site/oxtavel.wasm" "the page's build (./web --build-only makes it)"
needs_path "$node_dir/node_modules/playwright-core" "playwright-core (tools/web-test-deps.sh build-web/node installs it)"
export CHROMIUM=${CHROMIUM:-$(command -v chromium)}
make_tmp
fail=0

serve_site "$site"

mkdir -p "$tmp/live" "$tmp/ref"
NODE_PATH="$node_dir/node_modules" timeout -k 5 170 node "$src/tests/e2e/browser/drive.js" \
  "http://127.0.0.1:$port/" "$tmp/live" || fail=1
# The twelve screens' layouts (their screenshots kept in $SHOTS when it names a folder), then a
# phone player's evening by touch alone, with kills of the browser on one profile.
shots=${SHOTS:-$tmp/shots}
mkdir -p "$shots" "$tmp/profile"
NODE_PATH="$node_dir/node_modules" timeout -k 5 400 node "$src/tests/e2e/browser/layout.js" \
  "http://127.0.0.1:$port/" "$shots" || fail=1
NODE_PATH="$node_dir/node_modules" timeout -k 5 300 node --experimental-websocket --no-warnings "$src/tests/e2e/browser/phone.js" \
  "http://127.0.0.1:$port/" "$tmp/profile" || fail=1
# The page's sound: nothing before the first tap, then the music and the menu's click; silent
# while hidden and while muted.
mkdir -p "$tmp/sound-profile"
NODE_PATH="$node_dir/node_modules" timeout -k 5 170 node --experimental-websocket --no-warnings "$src/tests/e2e/browser/sound.js" \
  "http://127.0.0.1:$port/" "$tmp/sound-profile" || fail=1
# A game on the page, hidden, the browser killed: the next start shows it again. The resumed
# frame equals a headless frame of the page's own game.dat over a blink of the cursor.
mkdir -p "$tmp/kept/ref" "$tmp/kept-profile"
NODE_PATH="$node_dir/node_modules" timeout -k 5 240 node --experimental-websocket --no-warnings "$src/tests/e2e/browser/kept.js" \
  "http://127.0.0.1:$port/" "$tmp/kept-profile" "$tmp/kept" || fail=1
if [ -f "$tmp/kept/game.dat" ] && [ -f "$tmp/kept/resumed.png" ]; then
  cp "$tmp/kept/game.dat" "$tmp/kept/ref/"
  { echo "seed 7"; for i in $(seq 12); do echo "tick 20"; echo "shot $tmp/kept/ref/f$i.png"; done; } >"$tmp/kept/up.txt"
  "$bin" --headless --data-dir "$tmp/kept/ref" --script "$tmp/kept/up.txt" >/dev/null 2>"$tmp/kept/headless.log" \
    && [ ! -s "$tmp/kept/headless.log" ] || { echo "FAIL: headless start with the page's game.dat"; cat "$tmp/kept/headless.log"; fail=1; }
  if "$framecmp" "$tmp/kept/resumed.png" 1 "$tmp/kept/ref"/f*.png; then
    echo "ok: the resumed page shows the headless frame of its kept game"
  else
    fail=1
  fi
  cp "$tmp/kept/before.png" "$tmp/kept/resumed.png" "$shots/" 2>/dev/null
else
  echo "FAIL: no resumed frame or game.dat from the kept-game journey"; fail=1
fi

# The same keys, headless.
printf 'seed 7\ntick 2\nshot %s\nkey START\ntick 2\nshot %s\n' "$tmp/ref/main.png" "$tmp/ref/play.png" >"$tmp/same.txt"
"$bin" --headless --data-dir "$tmp/ref" --script "$tmp/same.txt" >/dev/null 2>"$tmp/headless.log" \
  || { echo "FAIL: headless run"; cat "$tmp/headless.log"; fail=1; }
for name in main play; do
  if [ -f "$tmp/live/$name.png" ]; then
    "$framecmp" "$tmp/live/$name.png" 1 "$tmp/ref/$name.png" || fail=1
  else
    echo "FAIL: no $name frame from the browser"; fail=1
  fi
done
[ $fail = 0 ] && echo "browser test passed"
exit $fail
