// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// What the phone tests share: their checks and the page's log, one phone (a browser on a profile,
// its page upright with touch, driven through the DevTools protocol alone), the game's state read
// as the page's own script would, and fingers on the picture and the page's buttons.
'use strict';
const { startChromiumOnProfile } = require('./chromium.js');

const W = 240;
const H = 320;
// Whether a check failed, and what the page said (printed when one did).
const checks = { failed: false, pageLog: [] };

function ok(what) { console.log(`ok: ${what}`); }
function fail(what) { console.log(`FAIL: ${what}`); checks.failed = true; }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(probe, ms) {
  const end = Date.now() + ms;
  let last;
  for (;;) {
    last = await probe();
    if (last || Date.now() > end) return last;
    await sleep(100);
  }
}

// The phones open now: a driver's end closes whichever it left open.
const openPhones = new Set();

// One phone: a browser on the profile, its page held upright with touch, at the game's address.
async function openPhone(profile, url) {
  const phone = await startChromiumOnProfile(profile);
  openPhones.add(phone);
  const kill = phone.kill;
  phone.kill = () => { openPhones.delete(phone); return kill(); };
  const { targetInfos } = await phone.send('Target.getTargets');
  phone.targetId = targetInfos.find((t) => t.type === 'page').targetId;
  phone.session = (await phone.send('Target.attachToTarget', { targetId: phone.targetId, flatten: true })).sessionId;
  const send = (method, params) => phone.send(method, params, phone.session);
  phone.on('Runtime.consoleAPICalled', (e) => checks.pageLog.push(`console: ${e.args.map((a) => a.value).join(' ')}`));
  phone.on('Runtime.exceptionThrown', (e) => checks.pageLog.push(`page error: ${e.exceptionDetails.exception?.description}`));
  await send('Runtime.enable');
  await send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await send('Page.navigate', { url });
  return phone;
}

// Runs an expression in the page as the page's own script would, with no user gesture.
async function js(p, expression) {
  const r = await p.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }, p.session);
  if (r.exceptionDetails) return undefined;
  return r.result.value;
}

async function state(p) {
  const text = await js(p, 'window.Module && Module.calledRun ? UTF8ToString(Module._oxtavel_state()) : ""');
  return text ? JSON.parse(text) : null;
}

async function waitState(p, test, what, ms = 20000) {
  const s = await waitFor(async () => {
    const st = await state(p);
    return st && test(st) ? st : null;
  }, ms);
  if (s) ok(what);
  else fail(`${what} (state: ${JSON.stringify(await state(p))})`);
  return s;
}

// Fingers: a list of page points (CSS pixels), each with an id.
function touch(p, type, points) {
  return p.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((q) => ({ x: q.x, y: q.y, id: q.id || 1, radiusX: 4, radiusY: 4, force: 1 })),
  }, p.session);
}
async function tapAt(p, q) {
  await touch(p, 'touchStart', [q]);
  await sleep(60);
  await touch(p, 'touchEnd', []);
}
// The page point at the centre of a game pixel.
async function game(p, x, y) {
  const box = JSON.parse(await js(p, 'JSON.stringify(document.getElementById("canvas").getBoundingClientRect())'));
  return { x: box.x + ((x + 0.5) * box.width) / W, y: box.y + ((y + 0.5) * box.height) / H };
}
async function button(p, key) {
  const b = JSON.parse(await js(p, `JSON.stringify(document.querySelector('[data-key="${key}"]').getBoundingClientRect())`));
  return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
}
const tapGame = async (p, x, y) => tapAt(p, await game(p, x, y));
const tapButton = async (p, key) => tapAt(p, await button(p, key));
// A finger drags the piece at the bottom left corner four rows up, as a player's first move.
async function dragFourRowsUp(p) {
  const from = await game(p, 16, 244);
  const to = await game(p, 16, 140);
  await touch(p, 'touchStart', [from]);
  await waitState(p, (s) => s.lifted === 1, 'a finger on a piece lifts it');
  for (let i = 1; i <= 4; ++i) await touch(p, 'touchMove', [{ x: from.x, y: from.y + ((to.y - from.y) * i) / 4 }]);
  await touch(p, 'touchEnd', []);
  await waitState(p, (s) => s.board[4][0] === 'B' && s.board[8][0] === '.', 'the drag places it four rows up');
}
// The centre of menu entry i (the stylus bands of the tall screen).
const entry = (i) => [80, 91 + 41 * i];

// Ends a driver's process: the page's last words when a check failed, and the exit code.
function finish() {
  if (checks.failed) console.log(checks.pageLog.slice(-40).join('\n'));
  process.exit(checks.failed ? 1 : 0);
}

// Runs a driver's journey: a throw is a failed check, every phone left open is closed, and the
// process ends with the checks' result.
async function runDriver(journey) {
  try {
    await journey();
  } catch (e) {
    fail(`driver: ${e.stack || e}`);
  } finally {
    for (const p of [...openPhones]) await p.kill();
    finish();
  }
}

module.exports = {
  W, H, checks, ok, fail, sleep, waitFor, finish, runDriver, openPhone, js, state, waitState,
  touch, tapAt, game, button, tapGame, tapButton, dragFourRowsUp, entry,
};
