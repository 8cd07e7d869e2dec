#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Installs what the browser test needs: Debian's Chromium, and playwright-core from the npm
# registry into the folder $1 (kept there for later runs). Drives Debian's own Chromium: no
# browser is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
install_missing $WEB_TEST_PACKAGES
command -v npm >/dev/null || install_missing npm
version=1.64.1
dir=$1
if [ "$(cat "$dir/.version" 2>/dev/null)" != "$version" ]; then
  mkdir -p "$dir"
  npm install --prefix "$dir" --no-audit --no-fund --no-save --silent "playwright-core@$version"
  echo "$version" >"$dir/.version"
fi
