// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Drives the web build in headless Chromium by keys: saves the first menu frame and the play page as PNG
// files, starts a one-player game with Return, Return, moves a piece with a press, drag and
// release on the canvas and waits for the computer's answer, checks that a key ends the game's
// wait, then sets the level, leaves with Exit, plays again and checks the level after the reload.
// Usage: node drive.js URL OUTDIR   (playwright-core on NODE_PATH). Exit 0 when all went well.
'use strict';
const fs = require('fs');
const path = require('path');
const { launchChromium } = require('./chromium.js');

const [url, out] = process.argv.slice(2);
const { W, H, checks, ok, fail, sleep, waitFor, finish } = require('./phone_page.js');

// The game's state, or null while the page (re)loads.
async function state(page) {
  try {
    return await page.evaluate(() => {
      if (!window.Module || !Module.calledRun) return null;
      return JSON.parse(UTF8ToString(Module._oxtavel_state()));
    });
  } catch (e) {
    if (/context was destroyed|navigat/i.test(String(e))) return null;
    throw e;
  }
}

async function waitState(page, test, what, ms = 20000) {
  const s = await waitFor(async () => {
    const st = await state(page);
    return st && test(st) ? st : null;
  }, ms);
  if (s) ok(what);
  else fail(`${what} (state: ${JSON.stringify(await state(page))})`);
  return s;
}

// The canvas's own pixels as a PNG data URL.
function canvasPng(page) {
  return page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
}

// Waits until the canvas shows the same picture twice, half a second apart, and saves it.
async function saveSteadyFrame(page, name) {
  let before = await canvasPng(page);
  const frame = await waitFor(async () => {
    await sleep(500);
    const now = await canvasPng(page);
    const same = now === before;
    before = now;
    return same ? now : null;
  }, 20000);
  if (!frame) return fail(`the canvas never held still for ${name}`);
  fs.writeFileSync(path.join(out, `${name}.png`), Buffer.from(frame.split(',')[1], 'base64'));
}

// Page coordinates of the centre of a game pixel.
async function at(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + ((x + 0.5) * box.width) / W, y: box.y + ((y + 0.5) * box.height) / H };
}

async function press(page, key, test, what) {
  await page.keyboard.press(key);
  return waitState(page, test, what);
}

async function run(browser) {
  // A phone-sized page held upright, with touch, at twice the density of a desktop screen.
  const context = await browser.newContext({
    viewport: { width: 390, height: 700 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  page.on('console', (m) => checks.pageLog.push(`console: ${m.text()}`));
  page.on('pageerror', (e) => checks.pageLog.push(`page error: ${e.stack || e.message}`));

  const started = Date.now();
  await page.goto(url);
  if (!(await waitState(page, (s) => s.inMenu === 1 && s.page === 0, 'the game starts in the page', 90000))) return;
  await saveSteadyFrame(page, 'main');
  console.log(`info: navigation to a steady menu took ${Date.now() - started} ms`);

  // The canvas fills the page with whole device pixels per game pixel, centred.
  const box = await page.locator('#canvas').boundingBox();
  const ratio = 2;
  const k = (box.width * ratio) / W;
  if (Number.isInteger(k) && (box.height * ratio) / H === k && Math.abs(box.x * 2 + box.width - 390) < 1) {
    ok(`canvas scaled by ${k} device pixels and centred`);
  } else {
    fail(`canvas box ${JSON.stringify(box)} is not a whole scale of ${W}x${H} centred`);
  }
  await press(page, 'Enter', (s) => s.inMenu === 1 && s.page === 1, 'Return opens the play page');
  await saveSteadyFrame(page, 'play');
  const game = await press(page, 'Enter', (s) => s.inMenu === 0 && s.mode === 0, 'Return starts a one-player game');
  if (!game) return;

  // A finger lifts the bottom-left piece, carries it up its column and lets go: the computer answers.
  const from = await at(page, 16, 244);
  const to = await at(page, 16, 140);
  const cdp = await context.newCDPSession(page);
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1 }],
  });
  await touch('touchStart', from);
  await waitState(page, (s) => s.lifted === 1, 'a touch on a piece lifts it');
  for (let i = 1; i <= 4; ++i) await touch('touchMove', { x: from.x, y: from.y + ((to.y - from.y) * i) / 4 });
  await touch('touchEnd', to);
  await waitState(page, (s) => s.board[4][0] === 'B' && s.board[8][0] === '.', 'the drag places it four rows up');
  await waitState(page, (s) => s.board[0] !== 'WWWWWWWWW' && s.lifted === 0, 'the computer answers');

  // Back to the menu; Setting, raise the level, back, Exit.
  await press(page, 'Escape', (s) => s.inMenu === 1 && s.page === 1, 'Escape leaves the game');
  await press(page, 'Escape', (s) => s.page === 0 && s.item === 0, 'Escape goes back to the main page');
  // With the still menu's waits (those longer than a frame) stretched to ten minutes only input
  // can end them: a key and a finger are taken at once all the same, after SDL has queued them.
  await page.evaluate(() => {
    const wait = Module.oxtavelWait;
    Module.oxtavelWait = (ms) => wait(ms > 20 ? 600000 : ms);
    window.restoreWait = () => { Module.oxtavelWait = wait; };
  });
  await sleep(1000);
  // The key goes down alone: its release must not be what brings the press in.
  await page.keyboard.down('ArrowDown');
  await waitState(page, (s) => s.item === 1, 'Down highlights Setting during a long wait');
  await page.keyboard.up('ArrowDown');
  await sleep(1000);
  // A tap beside the entries chooses the highlighted one.
  const beside = await at(page, 120, 300);
  await touch('touchStart', beside);
  await touch('touchEnd', beside);
  await waitState(page, (s) => s.page === 4, 'a tap during a long wait opens Setting');
  await page.evaluate(() => window.restoreWait());
  const level = (await state(page)).level;
  const wanted = (level + 1) % 3;
  await press(page, 'Enter', (s) => s.level === wanted, `Return sets the level to ${wanted}`);
  await press(page, 'Escape', (s) => s.page === 0 && s.item === 0, 'Escape goes back again');
  await press(page, 'ArrowUp', (s) => s.item === 3, 'Up highlights Exit');
  await page.keyboard.press('Enter');
  const ended = await waitFor(() => page.evaluate(() => document.body.dataset.state === 'ended'), 20000);
  if (!ended) return fail('Exit did not bring up "Play again"');
  ok('Exit shows "Play again"');
  await Promise.all([page.waitForEvent('load'), page.getByRole('button', { name: 'Play again' }).tap()]);
  await waitState(page, (s) => s.inMenu === 1 && s.level === wanted, `the level ${wanted} is kept after the reload`,
                  90000);
  await context.close();
}

(async () => {
  const browser = await launchChromium();
  try {
    await run(browser);
  } catch (e) {
    fail(`driver: ${e.stack || e}`);
  } finally {
    await browser.close();
  }
  finish();
})();
