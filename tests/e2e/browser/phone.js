// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A phone player's evening, by touch alone, on a 390 x 844 page at three device pixels per CSS
// pixel, with the browser's default sound rules: from an empty profile, taps on the menu start a
// one-player game, a finger drags a piece and the computer answers, B on the page leaves the game,
// the phone's Back goes back; the first tap starts the sound; Setting, a new level; the browser is
// killed without warning and started again on the same profile: the level is there. Controls
// bound with the page's buttons (two fingers at once among them); the page hidden behind another
// tab is silent and has started its store, shown again it sounds; killed while hidden and started
// again: the level and the keys are there; a second tab of the game leaves the storage to the
// first and says so.
// Everything the page is asked goes through the DevTools protocol without a user gesture, so only
// the taps count as the player's.
// Usage: node --experimental-websocket phone.js URL PROFILE_DIR   (Node 20; playwright-core on
// NODE_PATH). Exit 0 when all went well.
'use strict';
const {
  W, H, ok, fail, sleep, waitFor, runDriver, openPhone, js, state, waitState,
  touch, tapAt, game, button, tapGame, tapButton, dragFourRowsUp, entry,
} = require('./phone_page.js');

const [url, profile] = process.argv.slice(2);

const sound = (p) => js(p, 'Module.oxtavelSoundState ? Module.oxtavelSoundState() : "none"');
async function expectSound(p, wanted, what) {
  const got = await waitFor(async () => ((await sound(p)) === wanted ? wanted : null), 5000);
  if (got) ok(`${what}: the sound is ${wanted}`);
  else fail(`${what}: the sound is ${await sound(p)}, not ${wanted}`);
}


async function phaseOne() {
  const p = await openPhone(profile, url);
  if (!(await waitState(p, (s) => s.inMenu === 1 && s.page === 0, 'the game starts on a fresh profile', 90000))) return null;
  const shown = await js(p, '[...document.querySelectorAll("[data-key]")].filter((b) => b.offsetParent).length');
  if (shown === 8) ok('the eight buttons are on a touch page');
  else fail(`${shown} buttons shown on a touch page`);
  await expectSound(p, 'suspended', 'before any tap');

  await tapGame(p, ...entry(0));
  await waitState(p, (s) => s.page === 1, 'a tap on Play opens the play page');
  await expectSound(p, 'running', 'after the first tap');
  await tapGame(p, ...entry(0));
  if (!(await waitState(p, (s) => s.inMenu === 0 && s.mode === 0, 'a tap on "1 player" starts a game'))) return p;
  if ((await js(p, 'document.body.dataset.awake')) === 'yes') ok('the screen is kept awake in a game');
  else fail('the screen is not kept awake in a game');

  await dragFourRowsUp(p);
  const answered = await waitState(p, (s) => s.board[0] !== 'WWWWWWWWW' && s.lifted === 0, 'the computer answers');
  if (answered) {
    // A quick tap on the d-pad, shorter than the still picture's slow tick, jumps the cursor to a
    // piece of the player's beyond it: the press has to reach a tick before its release does.
    await sleep(600);  // the picture stands still
    const s = await state(p);
    const col = s.cursor[1];
    const right = s.board.some((line) => line.slice(col + 1).includes('B'));
    const key = right ? 'RIGHT' : 'LEFT';
    const at = await button(p, key);
    await touch(p, 'touchStart', [at]);
    await sleep(40);
    await touch(p, 'touchEnd', []);
    await waitState(p, (st) => (right ? st.cursor[1] > col : st.cursor[1] < col),
                    `a 40 ms tap on ${key} moves the cursor from ${JSON.stringify(s.cursor)}`, 3000);
  }

  await tapButton(p, 'B');
  await waitState(p, (s) => s.inMenu === 1 && s.page === 1, 'B on the page leaves the game');
  // (The page hears of it once the menu's picture has settled, after the finger is lifted.)
  if (await waitFor(async () => (await js(p, 'document.body.dataset.awake')) === 'no', 3000)) ok('the screen may sleep in the menus');
  else fail('the screen is kept awake in the menus');
  await js(p, 'history.back()');
  await waitState(p, (s) => s.inMenu === 1 && s.page === 0, "the phone's Back goes back to the main page");

  await tapGame(p, ...entry(1));
  const setting = await waitState(p, (s) => s.page === 4, 'a tap on Setting opens it');
  if (!setting) return p;
  const wanted = (setting.level + 1) % 3;
  await tapGame(p, ...entry(0));
  await waitState(p, (s) => s.level === wanted, `a tap on the level sets it to ${wanted}`);
  await tapGame(p, ...entry(3));
  await waitState(p, (s) => s.page === 0, 'a tap on Back leaves Setting');
  p.wanted = wanted;
  return p;
}

async function phaseTwo(wanted) {
  const p = await openPhone(profile, url);
  // (The state answers from the start-up on, before the settings are read: it is watched a while.)
  const s = await waitState(p, (st) => st.inMenu === 1 && st.level === wanted,
                            `the game starts again on the same profile with the level ${wanted} set before the kill`, 90000);
  if (!s) return null;

  await tapGame(p, ...entry(1));
  await waitState(p, (st) => st.page === 4, 'Setting opens');
  await tapGame(p, ...entry(2));
  if (!(await waitState(p, (st) => st.bindingMode === 1, 'Controls asks for the keys'))) return p;
  // Left on the d-pad held, and C pressed by a second finger meanwhile: both bind.
  const left = await button(p, 'LEFT');
  const c = await button(p, 'C');
  await touch(p, 'touchStart', [{ ...left, id: 1 }]);
  await waitState(p, (st) => st.keys[0] === 37, 'the d-pad binds Left');
  await touch(p, 'touchStart', [{ ...left, id: 1 }, { ...c, id: 2 }]);
  await waitState(p, (st) => st.keys[1] !== -10 && st.keys[1] !== 37, 'C binds Right while a finger holds Left');
  await touch(p, 'touchEnd', []);
  for (const key of ['UP', 'DOWN', 'A', 'B']) {
    await tapButton(p, key);
    await sleep(150);
  }
  const bound = await waitState(p, (st) => st.bindingMode === 0, 'the six keys are bound with the page\'s buttons');
  if (!bound) return p;
  p.keys = bound.keys;
  await expectSound(p, 'running', 'in front');

  await js(p, `(() => {
    window.storesStarted = 0;
    const store = Module.oxtavelStore;
    Module.oxtavelStore = (done) => { ++window.storesStarted; return store(done); };
  })()`);
  // Another tab to the front hides the page, as a phone's home screen or task switcher does.
  const other = (await p.send('Target.createTarget', { url: 'about:blank' })).targetId;
  await p.send('Target.activateTarget', { targetId: other });
  const hidden = await waitFor(async () => (await js(p, 'document.visibilityState')) === 'hidden', 5000);
  if (!hidden) fail('another tab in front does not hide the page');
  await expectSound(p, 'suspended', 'hidden');
  // (The game saves once it runs again, right after the page was hidden; each file it writes is
  // synced to the storage on the way, and the whole folder is stored after the last.)
  if (await waitFor(async () => (await js(p, 'window.storesStarted')) > 0, 5000)) ok('the hidden page has stored');
  else fail('the hidden page has not stored');
  await p.send('Target.activateTarget', { targetId: p.targetId });
  await waitFor(async () => (await js(p, 'document.visibilityState')) === 'visible', 5000);
  await expectSound(p, 'running', 'shown again');
  await p.send('Target.activateTarget', { targetId: other });
  await waitFor(async () => (await js(p, 'document.visibilityState')) === 'hidden', 5000);
  return p;
}

async function phaseThree(wanted, keys) {
  const p = await openPhone(profile, url);
  await waitState(p, (st) => st.inMenu === 1 && st.level === wanted && JSON.stringify(st.keys) === JSON.stringify(keys),
                  `the level and the keys ${JSON.stringify(keys)} are kept after a kill while hidden`, 90000);
  // A second tab of the game (opened behind the first, which stays in front) reads the settings but
  // leaves the storage to the first, and says so.
  const second = { ...p };
  second.targetId = (await p.send('Target.createTarget', { url, background: true })).targetId;
  second.session = (await p.send('Target.attachToTarget', { targetId: second.targetId, flatten: true })).sessionId;
  await waitState(second, (st) => st.inMenu === 1 && st.level === wanted, 'a second tab starts with the same settings', 90000);
  const owners = [await js(p, 'String(oxtavelOwner)'), await js(second, 'String(oxtavelOwner)')];
  const said = await js(second, 'document.getElementById("notice").classList.contains("open") ? document.getElementById("notice-text").textContent : ""');
  if (owners[0] === 'true' && owners[1] === 'false' && /another tab/.test(said)) {
    ok('the second tab does not store, and says that another tab keeps the settings');
  } else {
    fail(`owners ${owners.join(' and ')}, notice "${said}"`);
  }
  return p;
}

runDriver(async () => {
  let p = await phaseOne();
  if (!p) return;
  await sleep(1500);  // the player puts the phone down a moment after
  await p.kill();
  const wanted = p.wanted;
  p = await phaseTwo(wanted);
  if (!p) return;
  await p.kill();
  await phaseThree(wanted, p.keys);
});
