// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Debian's Chromium, headless, as the browser test and the page's benchmark both start it: no
// sandbox (tests run as root), no GPU, nothing fetched in the background, sound allowed to start.
'use strict';
const { chromium } = require('playwright-core');

exports.launchChromium = () => chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
});
