// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The page's layout on the screens it must serve: phones upright and sideways, tall and short, with
// the screen's insets (the notch, the rounded corners, the home bar) and without, and two desktop
// windows. The picture is a whole number of device pixels per game pixel, at least the scale each
// screen allows beside the buttons; nothing of the page covers it, the buttons or tools overlap
// nothing and stay out of the insets; every button of the handheld and every tool is at least
// 48 x 48 CSS pixels and on the screen; the help names the device's own controls, and the About
// box the game's keys. Prints each screen's scale and the picture's share of it.
// Saves a screenshot of each in OUTDIR.
// Usage: node layout.js URL OUTDIR   (playwright-core on NODE_PATH). Exit 0 when all went well.
'use strict';
const path = require('path');
const { launchChromium } = require('./chromium.js');

const [url, out] = process.argv.slice(2);
let failed = false;
function ok(what) { console.log(`ok: ${what}`); }
function fail(what) { console.log(`FAIL: ${what}`); failed = true; }

// The insets of a phone with a notch and a home bar, upright and sideways.
const UPRIGHT = { top: 47, bottom: 34, left: 0, right: 0 };
const SIDEWAYS = { top: 0, bottom: 21, left: 47, right: 47 };
// The least scale each screen must get (device pixels per game pixel), worked out by hand: the
// compact buttons below the picture need 144 CSS px upright (3 arms of 48), beside it 144 on one
// side and 100 on the other. 568 x 320 with its insets is 299 px tall, less than the 320 a picture
// of 2 needs whatever the buttons do: it gets 1 there.
const screens = [
  { name: 'phone-upright', width: 390, height: 844, ratio: 3, touch: true, scale: 4, help: /B\b.*leaves a game/ },
  { name: 'phone-upright-insets', width: 390, height: 844, ratio: 3, touch: true, insets: UPRIGHT, scale: 4 },
  { name: 'phone-sideways', width: 844, height: 390, ratio: 3, touch: true, scale: 3 },
  { name: 'phone-sideways-insets', width: 844, height: 390, ratio: 3, touch: true, insets: SIDEWAYS, scale: 3 },
  { name: 'short-phone', width: 360, height: 560, ratio: 3, touch: true, scale: 3 },
  { name: 'short-phone-insets', width: 360, height: 560, ratio: 3, touch: true, insets: UPRIGHT, scale: 3 },
  { name: 'small-phone', width: 320, height: 568, ratio: 2, touch: true, scale: 2 },
  { name: 'small-phone-insets', width: 320, height: 568, ratio: 2, touch: true, insets: UPRIGHT, scale: 2 },
  { name: 'small-phone-sideways', width: 568, height: 320, ratio: 2, touch: true, scale: 2 },
  { name: 'small-phone-sideways-insets', width: 568, height: 320, ratio: 2, touch: true, insets: SIDEWAYS, scale: 1 },
  { name: 'laptop', width: 1366, height: 657, ratio: 1, touch: false, scale: 2, help: /Escape/ },
  { name: 'desktop', width: 1920, height: 1080, ratio: 1, touch: false, scale: 3, help: /Escape/ },
];

const overlaps = (a, b) => a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 &&
  a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5;

async function check(browser, s) {
  const context = await browser.newContext({
    viewport: { width: s.width, height: s.height }, deviceScaleFactor: s.ratio, hasTouch: s.touch, isMobile: s.touch,
  });
  const page = await context.newPage();
  const insets = s.insets || { top: 0, bottom: 0, left: 0, right: 0 };
  if (s.insets) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  }
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 90000 });
  const box = await page.locator('#canvas').boundingBox();
  const k = (box.width * s.ratio) / 240;
  const what = `${s.name} (${s.width} x ${s.height} @${s.ratio}${s.insets ? ', insets' : ''})`;
  // (The browser lays boxes out in 64ths of a CSS pixel.)
  const whole = Math.abs(k - Math.round(k)) < 0.01 && Math.abs((box.height * s.ratio) / 320 - k) < 0.01;
  const share = (box.width * box.height) / (s.width * s.height);
  console.log(`info: ${what}: scale ${Math.round(k)}, the picture ${box.width.toFixed(0)} x ${box.height.toFixed(0)} CSS px, ` +
              `${(100 * share).toFixed(1)}% of the screen`);
  if (whole && k >= s.scale - 0.01) ok(`${what}: the picture is ${Math.round(k)} device pixels per game pixel (at least ${s.scale})`);
  else fail(`${what}: the picture is ${box.width} x ${box.height} CSS px, ${k} device pixels per game pixel, not at least ${s.scale}`);
  const safe = { x: insets.left, y: insets.top, width: s.width - insets.left - insets.right, height: s.height - insets.top - insets.bottom };
  const inside = (q) => q.x >= safe.x - 0.5 && q.y >= safe.y - 0.5 && q.x + q.width <= safe.x + safe.width + 0.5 &&
    q.y + q.height <= safe.y + safe.height + 0.5;
  if (inside(box)) ok(`${what}: the picture is clear of the insets`);
  else fail(`${what}: the picture ${JSON.stringify(box)} reaches into the insets ${JSON.stringify(insets)}`);
  const parts = await page.evaluate(() => [...document.querySelectorAll('[data-key], .tool, #help')]
    .filter((e) => e.offsetParent)
    .map((e) => { const r = e.getBoundingClientRect(); return { key: e.dataset.key || e.id, x: r.x, y: r.y, width: r.width, height: r.height }; }));
  const keys = parts.filter((q) => /^[A-Z]+$/.test(q.key));
  const targets = parts.filter((q) => q.key !== 'help');
  if (s.touch && keys.length !== 8) fail(`${what}: ${keys.length} of the handheld's buttons shown`);
  if (!s.touch && keys.length !== 0) fail(`${what}: the handheld's buttons are shown on a desktop`);
  const bad = parts.filter((q) => overlaps(q, box) || !inside(q) || (q.key !== 'help' && (q.width < 48 || q.height < 48)));
  if (bad.length) fail(`${what}: ${JSON.stringify(bad)} cover the picture, reach into the insets or are too small`);
  else ok(`${what}: ${parts.length} page controls clear of the picture and the insets, each target 48 px or more`);
  const pairs = parts.flatMap((a, i) => parts.slice(i + 1).filter((b) => overlaps(a, b)).map((b) => `${a.key}/${b.key}`));
  if (pairs.length) fail(`${what}: controls overlap: ${pairs.join(' ')}`);
  if (s.help) {
    const help = await page.locator('#help').isVisible() ? await page.locator('#help').innerText() : '';
    if (s.help.test(help)) ok(`${what}: the help names this device's controls`);
    else fail(`${what}: help "${help}"`);
  }
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(out, `${s.name}.png`) });
  // The "?" shows the game's own keys table (the desktop's About box's), with the keys as bound
  // now; on a touch device the page's buttons and touch first, the keys folded below, a close at
  // the top.
  await page.locator('#tool-help').click();
  const about = await page.evaluate(() => {
    const r = (e) => { const b = e.getBoundingClientRect(); return { x: b.x, y: b.y, width: b.width, height: b.height }; };
    const plank = document.querySelector('#about .plank');
    const close = document.getElementById('about-close');
    const folded = document.querySelector('#about-ways details');
    return {
      ways: document.getElementById('about-ways').innerText,
      all: document.getElementById('about-ways').textContent,
      first: (document.querySelector('#about-ways h3') || {}).textContent,
      folded: folded ? !folded.open : null,
      close: close && close.offsetParent ? r(close) : null,
      plank: r(plank),
      done: r(document.getElementById('about-done')),
      version: document.getElementById('about-version').textContent,
    };
  });
  if (/Keyboard[\s\S]*Ctrl\+A[\s\S]*Play, to lift and place a piece: Space or Z[\s\S]*Game controller/.test(about.all)) {
    ok(`${what}: the About box lists the game's keys and the player's own`);
  } else {
    fail(`${what}: the About box's ways to play: "${about.all}"`);
  }
  if (s.touch) {
    if (about.first === 'Touch' && about.folded === true) ok(`${what}: About opens with touch and the page's buttons, the keys folded below`);
    else fail(`${what}: About starts with "${about.first}", keys folded: ${about.folded}`);
  }
  if (about.close && about.close.width >= 48 && about.close.height >= 48 && about.close.y < about.plank.y + 60 && inside(about.close)) {
    ok(`${what}: About has a close of ${about.close.width} x ${about.close.height} at its top`);
  } else {
    fail(`${what}: About's close ${JSON.stringify(about.close)} (box ${JSON.stringify(about.plank)})`);
  }
  if (about.done.height >= 48 && about.done.width >= 48) ok(`${what}: About's Done is ${about.done.width} x ${about.done.height}`);
  else fail(`${what}: About's Done is ${about.done.width} x ${about.done.height}`);
  if (/PocketOxtavel/.test(about.version)) ok(`${what}: About names the version: "${about.version}"`);
  else fail(`${what}: About's version line is "${about.version}"`);
  await page.screenshot({ path: path.join(out, `${s.name}-about.png`) });
  await page.locator('#about-close').click();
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
