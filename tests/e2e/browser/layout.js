// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The page's layout on four screens: a phone upright and sideways (390 x 844 and 844 x 390 at
// three device pixels per CSS pixel, touch) and two desktop windows (1366 x 657 and 1920 x 1080,
// mouse). The picture is a whole number of device pixels per game pixel, the largest that fits
// beside the buttons, centred across; nothing of the page covers it; every button of the handheld
// is at least 48 x 48 CSS pixels and on the screen; the help names the device's own controls, and
// the About box the game's keys.
// Saves a screenshot of each in OUTDIR.
// Usage: node layout.js URL OUTDIR   (playwright-core on NODE_PATH). Exit 0 when all went well.
'use strict';
const path = require('path');
const { launchChromium } = require('./chromium.js');

const [url, out] = process.argv.slice(2);
let failed = false;
function ok(what) { console.log(`ok: ${what}`); }
function fail(what) { console.log(`FAIL: ${what}`); failed = true; }

// The scale each screen must get, worked out by hand: the phone's width holds four device pixels
// per game pixel upright (960 of 1170 across, with the buttons below), its height three sideways
// (960 of 1170, the buttons at the sides); the laptop's height two (640 of 657), the large screen's
// three (960 of 1080).
const screens = [
  { name: 'phone-upright', width: 390, height: 844, ratio: 3, touch: true, scale: 4, help: /B\b.*leaves a game/ },
  { name: 'phone-sideways', width: 844, height: 390, ratio: 3, touch: true, scale: 3, help: null },
  { name: 'laptop', width: 1366, height: 657, ratio: 1, touch: false, scale: 2, help: /Escape/ },
  { name: 'desktop', width: 1920, height: 1080, ratio: 1, touch: false, scale: 3, help: /Escape/ },
];

const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

async function check(browser, s) {
  const context = await browser.newContext({
    viewport: { width: s.width, height: s.height }, deviceScaleFactor: s.ratio, hasTouch: s.touch, isMobile: s.touch,
  });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 90000 });
  const box = await page.locator('#canvas').boundingBox();
  const k = (box.width * s.ratio) / 240;
  const what = `${s.name} (${s.width} x ${s.height} @${s.ratio})`;
  // (The browser lays boxes out in 64ths of a CSS pixel.)
  if (Math.abs(k - s.scale) < 0.01 && Math.abs((box.height * s.ratio) / 320 - s.scale) < 0.01) {
    ok(`${what}: the picture is ${s.scale} device pixels per game pixel`);
  } else {
    fail(`${what}: the picture is ${box.width} x ${box.height} CSS px, ${k} device pixels per game pixel, not ${s.scale}`);
  }
  if (Math.abs(box.x * 2 + box.width - s.width) < 1 && box.y >= 0 && box.y + box.height <= s.height + 0.5) {
    ok(`${what}: centred across and on the screen`);
  } else {
    fail(`${what}: the picture ${JSON.stringify(box)} is not centred`);
  }
  const parts = await page.evaluate(() => [...document.querySelectorAll('[data-key], .tool, #help')]
    .filter((e) => e.offsetParent)
    .map((e) => { const r = e.getBoundingClientRect(); return { key: e.dataset.key || e.id, x: r.x, y: r.y, width: r.width, height: r.height }; }));
  const keys = parts.filter((q) => /^[A-Z]+$/.test(q.key));
  if (s.touch && keys.length !== 8) fail(`${what}: ${keys.length} of the handheld's buttons shown`);
  if (!s.touch && keys.length !== 0) fail(`${what}: the handheld's buttons are shown on a desktop`);
  const bad = parts.filter((q) => overlaps(q, box) ||
    q.x < 0 || q.y < 0 || q.x + q.width > s.width + 0.5 || q.y + q.height > s.height + 0.5 ||
    (/^[A-Z]+$/.test(q.key) && (q.width < 48 || q.height < 48)));
  if (bad.length) fail(`${what}: ${JSON.stringify(bad)} cover the picture, leave the screen or are too small`);
  else ok(`${what}: ${parts.length} page controls clear of the picture, on the screen, buttons 48 px or more`);
  const keyPairs = keys.flatMap((a, i) => keys.slice(i + 1).filter((b) => overlaps(a, b)).map((b) => `${a.key}/${b.key}`));
  if (keyPairs.length) fail(`${what}: buttons overlap: ${keyPairs.join(' ')}`);
  if (s.help) {
    const help = await page.locator('#help').isVisible() ? await page.locator('#help').innerText() : '';
    if (s.help.test(help)) ok(`${what}: the help names this device's controls`);
    else fail(`${what}: help "${help}"`);
  }
  // The "?" shows the game's own keys table (the desktop's About box's), with the keys as bound now.
  await page.locator('#tool-help').click();
  const ways = await page.locator('#about-ways').innerText();
  if (/Keyboard[\s\S]*Ctrl\+A[\s\S]*Play, to lift and place a piece: Space or Z[\s\S]*Game controller/.test(ways)) {
    ok(`${what}: the About box lists the game's keys and the player's own`);
  } else {
    fail(`${what}: the About box's ways to play: "${ways}"`);
  }
  await page.locator('#about-done').click();
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(out, `${s.name}.png`) });
  await context.close();
}

(async () => {
  const browser = await launchChromium();
  try {
    for (const s of screens) await check(browser, s);
  } catch (e) {
    fail(`driver: ${e.stack || e}`);
  } finally {
    await browser.close();
  }
  process.exit(failed ? 1 : 0);
})();
