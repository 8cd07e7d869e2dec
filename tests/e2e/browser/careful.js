// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Nothing a phone player does is lost, and nothing traps them: the assembled site on a 390 x 844
// touch page, driven by touch through the DevTools protocol with the browser's default sound rules.
//
//  - storage: a write that does not answer (the database held by another transaction) and one
//    refused for lack of room (the quota lowered once the offline worker has kept the site) are
//    both said within 2 s by one notice; Exit then still reaches the end panel; a write aborted for
//    its time never lands later; the quota restored, the next change is stored and survives a kill;
//    with no room at the first visit the page says that it will not play offline;
//  - Back: with About open in a game it closes About and the game goes on as it was; on Controls it
//    keeps the keys the player had; on the end panel it leaves the page. A tap on the picture while
//    Controls waits is not taken: six of the page's buttons bind six new keys and Controls does not
//    start again; the help then says what the page's buttons do with those keys;
//  - two tabs: the second (in a window of its own) says that the first keeps the settings, in room
//    of its own with a button of 48 px, and a tap on the game there still reaches the game; the
//    first plays a move and closes; the second takes over and says so, sets the level, is hidden and
//    the browser killed: the level is there, and so is the first tab's game, untouched;
//  - a kill 300 ms after a move and the computer's answer, the page shown: the next start resumes
//    after both.
// Usage: node --experimental-websocket careful.js URL PROFILE_DIR   (Node 20; playwright-core on
// NODE_PATH). Exit 0 when all went well.
'use strict';
const fs = require('fs');
const path = require('path');
const {
  ok, fail, sleep, waitFor, runDriver, openPhone, js, state, waitState,
  tapAt, tapGame, tapButton, dragFourRowsUp, entry,
} = require('./phone_page.js');

const [url, profiles] = process.argv.slice(2);
let profileCount = 0;
const freshProfile = () => {
  const dir = path.join(profiles, `p${++profileCount}`);
  fs.mkdirSync(dir, { recursive: true });
  return dir;
};
const origin = new URL(url).origin;

// The notice shown now ('' when none), and its kind.
const noticeKind = (p) => js(p, 'document.body.dataset.notice || ""');
const noticeText = (p) => js(p, 'document.getElementById("notice").classList.contains("open") ? document.getElementById("notice-text").textContent : ""');

// What the lasting storage holds for a file of the data folder (text), or null.
const stored = (p, file) => js(p, `new Promise((resolve) => {
  const open = indexedDB.open('/data');
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    try {
      const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/data/${file}');
      get.onsuccess = () => { db.close(); resolve(get.result ? new TextDecoder().decode(get.result.contents) : null); };
      get.onerror = () => { db.close(); resolve(null); };
    } catch (e) { db.close(); resolve(null); }
  };
})`);
const inMemory = (p, file) => js(p, `FS.analyzePath('/data/${file}').exists ? FS.readFile('/data/${file}', { encoding: 'utf8' }) : null`);

async function centre(p, selector) {
  const r = JSON.parse(await js(p, `JSON.stringify(document.querySelector('${selector}').getBoundingClientRect())`));
  return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
}

// Waits until the browser refuses (room: false) or takes (room: true) a small write of a database
// of the test's own: it goes on with the room it last found for a while after the quota changed.
async function untilRoom(p, room, ms = 60000) {
  return waitFor(() => js(p, `new Promise((resolve) => {
    const open = indexedDB.open('quota-probe');
    open.onupgradeneeded = () => open.result.createObjectStore('s');
    open.onerror = () => resolve(${!room});
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(['s'], 'readwrite');
      tx.objectStore('s').put(new Uint8Array(2048).fill(Date.now() % 256), 'k' + Date.now());
      tx.oncomplete = () => { db.close(); resolve(${room}); };
      tx.onabort = () => { db.close(); resolve(${!room}); };
    };
  })`).then((v) => v || sleep(500).then(() => false)), ms);
}

// A fresh profile's first visit: once the offline worker has kept the site, the page says so in a
// quiet notice; it is closed here, so that the journey's Back meets no box.
async function settle(p, what) {
  if (!(await waitFor(async () => (await js(p, 'document.documentElement.dataset.offline')) === 'ready', 60000))) {
    fail(`${what}: the offline worker did not say it is ready`);
  }
  await waitFor(async () => (await noticeKind(p)) === 'ready', 3000);
  await js(p, 'document.body.dataset.notice && document.getElementById("notice-ok").click()');
}

// Another tab to the front of the phone's window hides the page; it is shown again by its own.
async function hide(p) {
  const other = (await p.send('Target.createTarget', { url: 'about:blank' })).targetId;
  await p.send('Target.activateTarget', { targetId: other });
  if (!(await waitFor(async () => (await js(p, 'document.visibilityState')) === 'hidden', 5000))) fail('the page was not hidden');
  return other;
}
async function show(p, other) {
  await p.send('Target.activateTarget', { targetId: p.targetId });
  await waitFor(async () => (await js(p, 'document.visibilityState')) === 'visible', 5000);
  if (other) await p.send('Target.closeTarget', { targetId: other });
}

// Main menu -> Setting -> the level one up; back to the main menu. Resolves to the new level.
async function raiseLevel(p, what) {
  await tapGame(p, ...entry(1));
  const s = await waitState(p, (st) => st.page === 4, `${what}: Setting opens`);
  if (!s) return null;
  const wanted = (s.level + 1) % 3;
  await tapGame(p, ...entry(0));
  const at = Date.now();
  await waitState(p, (st) => st.level === wanted, `${what}: the level is set to ${wanted}`);
  await tapGame(p, ...entry(3));
  await waitState(p, (st) => st.page === 0, `${what}: back on the main page`);
  return { wanted, at };
}

async function expectNotice(p, kind, since, what) {
  const got = await waitFor(async () => ((await noticeKind(p)) === kind ? Date.now() : null), 6000);
  if (got && got - since <= 2600) ok(`${what}: the "${kind}" notice shows ${got - since} ms after the change`);
  else fail(`${what}: the "${kind}" notice ${got ? `came ${got - since} ms after the change` : 'never came'} (${await noticeKind(p)})`);
}

// --- storage that finishes or says so ---
async function fullStorage() {
  const profile = freshProfile();
  let p = await openPhone(profile, url);
  if (!(await waitState(p, (s) => s.inMenu === 1 && s.page === 0, 'storage: the game starts', 90000))) return;
  if (await waitFor(async () => (await js(p, 'document.documentElement.dataset.offline')) === 'ready', 60000)) {
    ok('storage: the offline worker has kept the site');
  } else {
    fail('storage: the offline worker did not say it is ready');
  }
  await waitFor(async () => (await noticeKind(p)) === 'ready', 5000);
  if ((await noticeKind(p)) === 'ready') ok('storage: a quiet notice says the game plays offline');
  else fail(`storage: no "ready offline" notice (${await noticeKind(p)})`);
  await js(p, 'document.getElementById("notice-ok").click()');

  // A write that never answers: another connection holds the database until told to let go (at
  // most a minute). (What the storage holds is read before: a read would wait for it too.)
  const before = await stored(p, 'record.dat');
  await js(p, `new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onsuccess = () => {
      const store = open.result.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
      const until = Date.now() + 60000;
      window.holding = true;
      (function spin() { if (window.holding && Date.now() < until) store.get('nothing').onsuccess = spin; })();
      resolve();
    };
  })`);
  const first = await raiseLevel(p, 'storage (held)');
  if (!first) return;
  await expectNotice(p, 'lost', first.at, 'a write that does not answer');
  // The aborted write never lands once the database is free again.
  await sleep(1000);
  await js(p, 'window.holding = false');
  await sleep(1500);
  if ((await stored(p, 'record.dat')) === before) ok('storage: the write called off for its time did not land later');
  else fail('storage: the write called off for its time landed later');
  if ((await js(p, 'document.body.dataset.state || ""')) === '' && (await state(p)).inMenu === 1) ok('storage: the game goes on');
  // The next write tries again: hiding the page stores the level.
  const other = await hide(p);
  if (await waitFor(async () => (await stored(p, 'record.dat')) === (await inMemory(p, 'record.dat')), 5000)) {
    ok('storage: the next write, when the page is hidden, stores the level');
  } else {
    fail('storage: the next write did not store the level');
  }
  await show(p, other);
  await js(p, 'document.getElementById("notice-ok").click()');

  // No room: the quota below what the site already takes.
  const { usage } = await p.send('Storage.getUsageAndQuota', { origin }, p.session);
  await p.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: Math.floor(usage / 2) }, p.session);
  if (!(await untilRoom(p, false))) fail('storage: the browser still takes writes with the quota lowered');
  await p.send('Page.reload', {}, p.session);
  await sleep(500);
  if (!(await waitState(p, (s) => s.inMenu === 1 && s.level === first.wanted, `storage: after a reload the level ${first.wanted} is there`, 90000))) return;
  const second = await raiseLevel(p, 'storage (full)');
  if (!second) return;
  await expectNotice(p, 'lost', second.at, 'a write refused for lack of room');
  const hidden = await hide(p);
  await sleep(500);
  await show(p, hidden);
  // Exit: the end panel opens although nothing can be stored.
  await tapGame(p, ...entry(3));
  const exitAt = Date.now();
  const ended = await waitFor(async () => (await js(p, 'document.body.dataset.state')) === 'ended', 8000);
  if (ended) ok(`storage: Exit reaches the end panel (${Date.now() - exitAt} ms) with the storage full`);
  else fail('storage: Exit with the storage full does not reach the end panel');
  if ((await noticeText(p)).length === 0 || (await noticeKind(p)) === 'lost') ok('storage: the failure is said once');

  // Room again: "Play again", the next change is stored and outlives a kill.
  await p.send('Storage.overrideQuotaForOrigin', { origin }, p.session);
  if (!(await untilRoom(p, true))) fail('storage: the browser refuses writes with the quota restored');
  await js(p, 'document.getElementById("again").click()');
  await sleep(500);
  if (!(await waitState(p, (s) => s.inMenu === 1 && s.page === 0 && s.level === first.wanted,
                        'storage: "Play again" starts with the last level that was stored', 90000))) return;
  const third = await raiseLevel(p, 'storage (room again)');
  if (!third) return;
  if (await waitFor(async () => (await stored(p, 'record.dat')) === (await inMemory(p, 'record.dat')), 5000)) ok('storage: the change is stored at once');
  else fail('storage: the change is not stored');
  await p.kill();
  p = await openPhone(profile, url);
  await waitState(p, (s) => s.inMenu === 1 && s.level === third.wanted, `storage: after a kill the level ${third.wanted} is there`, 90000);
  await p.kill();

  // No room at the first visit: the offline worker cannot keep the site, and the page says so.
  const tiny = await openPhone(freshProfile(), 'about:blank');
  await tiny.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 200000 }, tiny.session);
  await tiny.send('Page.navigate', { url }, tiny.session);
  if (await waitFor(async () => (await js(tiny, 'document.documentElement.dataset.offline')) === 'failed', 60000)) {
    const said = await waitFor(async () => {
      const text = await noticeText(tiny);
      if (/offline/.test(text)) return text;
      if (text) await js(tiny, 'document.getElementById("notice-ok").click()');
      return null;
    }, 10000);
    if (said) ok(`storage: with no room the page says "${said}"`);
    else fail('storage: with no room the page does not say that it will not play offline');
  } else {
    fail(`storage: with no room the offline worker is said to be ${await js(tiny, 'document.documentElement.dataset.offline')}`);
  }
  await tiny.kill();
}

// --- Back, Controls and the help ---
async function backAndControls() {
  const p = await openPhone(freshProfile(), url);
  if (!(await waitState(p, (s) => s.inMenu === 1 && s.page === 0, 'back: the game starts', 90000))) return;
  await settle(p, 'back');
  await tapGame(p, ...entry(0));
  await waitState(p, (s) => s.page === 1, 'back: Play opens');
  await tapGame(p, ...entry(0));
  if (!(await waitState(p, (s) => s.inMenu === 0, 'back: a one-player game starts'))) return;
  await dragFourRowsUp(p);
  const answered = await waitState(p, (s) => s.board[0] !== 'WWWWWWWWW' && s.lifted === 0, 'back: the computer answers');
  if (!answered) return;
  await sleep(300);
  const board = JSON.stringify((await state(p)).board);
  await tapAt(p, await centre(p, '#tool-help'));
  if (!(await waitFor(() => js(p, 'document.getElementById("about").classList.contains("open")'), 5000))) return fail('back: "?" does not open About');
  await js(p, 'history.back()');
  await waitFor(async () => !(await js(p, 'document.getElementById("about").classList.contains("open")')), 5000);
  await sleep(800);
  const after = await state(p);
  if (!(await js(p, 'document.getElementById("about").classList.contains("open")')) && after.inMenu === 0 &&
      JSON.stringify(after.board) === board) {
    ok('back: Back with About open closes About; the game goes on, its board unchanged');
  } else {
    fail(`back: after Back over About: about open ${await js(p, 'document.getElementById("about").classList.contains("open")')}, state ${JSON.stringify(after)}`);
  }
  await js(p, 'history.back()');
  await waitState(p, (s) => s.inMenu === 1 && s.page === 1, 'back: the next Back leaves the game');
  await js(p, 'history.back()');
  await waitState(p, (s) => s.inMenu === 1 && s.page === 0, 'back: and the next goes to the main page');

  // Back on Controls keeps the keys the player had.
  await tapGame(p, ...entry(1));
  await waitState(p, (s) => s.page === 4, 'controls: Setting opens');
  const old = (await state(p)).keys;
  await tapGame(p, ...entry(2));
  if (!(await waitState(p, (s) => s.bindingMode === 1, 'controls: Controls waits for keys'))) return;
  await tapButton(p, 'DOWN');
  await waitState(p, (s) => s.keys[0] === 0x28, 'controls: Down binds Left');
  await js(p, 'history.back()');
  await waitState(p, (s) => s.bindingMode === 0 && s.page === 4 && JSON.stringify(s.keys) === JSON.stringify(old),
                  `controls: Back closes Controls and keeps the keys ${JSON.stringify(old)}`);

  // A finger on the picture while Controls waits, then six of the page's buttons.
  await tapGame(p, ...entry(2));
  if (!(await waitState(p, (s) => s.bindingMode === 1, 'controls: Controls waits again'))) return;
  await tapGame(p, ...entry(2));
  await tapGame(p, 120, 300);
  const order = ['RIGHT', 'LEFT', 'DOWN', 'UP', 'B', 'A'];
  for (const key of order) {
    await tapButton(p, key);
    await sleep(150);
  }
  const wanted = [0x27, 0x25, 0x28, 0x26, 0xC2, 0xC1];
  await waitState(p, (s) => s.bindingMode === 0 && JSON.stringify(s.keys) === JSON.stringify(wanted),
                  'controls: the six buttons bind six new keys despite the taps on the picture');
  await sleep(1500);
  const s = await state(p);
  if (s.bindingMode === 0 && s.page === 4) ok('controls: Controls does not start again');
  else fail(`controls: after the sixth key ${JSON.stringify(s)}`);

  // The help beside the picture follows the keys: Play is B now, and A leaves a game.
  const help = await waitFor(async () => {
    const text = await js(p, 'document.getElementById("help").classList.contains("hide") ? "" : document.getElementById("help").innerText');
    return /\bB lifts and places\b/.test(text) && /\bA leaves a game\b/.test(text) ? text : null;
  }, 5000);
  if (help) ok(`controls: the help follows the keys: "${help}"`);
  else fail(`controls: the help says "${await js(p, 'document.getElementById("help").innerText')}"`);
  await tapGame(p, ...entry(3));
  await waitState(p, (st) => st.page === 0, 'controls: back on the main page');
  await tapGame(p, ...entry(0));
  await waitState(p, (st) => st.page === 1, 'controls: Play opens');
  await tapGame(p, ...entry(0));
  const started = await waitState(p, (st) => st.inMenu === 0, 'controls: a game starts');
  if (!started) return;
  // (A new game leaves the cursor where the last one had it, and no arm of the d-pad moves down
  // with these keys: a tap on a piece of the player's lifts it and puts it back, the cursor on it.)
  const onOwn = (st) => st.board[st.cursor[0]][st.cursor[1]] === 'B' && st.lifted === 0;
  if (!onOwn(started)) {
    await tapGame(p, 16, 244);
    await waitState(p, onOwn, 'controls: a tap on a piece takes the cursor to it');
  }
  await tapButton(p, 'B');
  await waitState(p, (st) => st.lifted === 1, "controls: the page's B lifts a piece now");
  await tapButton(p, 'B');
  await waitState(p, (st) => st.lifted === 0, "controls: and puts it back");
  await tapButton(p, 'A');
  await waitState(p, (st) => st.inMenu === 1, "controls: the page's A leaves the game, as the help says");

  // After Exit, Back leaves the finished page.
  await js(p, 'history.back()');
  await waitState(p, (st) => st.page === 0, 'back: Back goes to the main page');
  await tapGame(p, ...entry(3));
  if (!(await waitFor(async () => (await js(p, 'document.body.dataset.state')) === 'ended', 8000))) return fail('back: Exit does not end');
  await sleep(300);
  await js(p, 'setTimeout(() => history.back(), 0)');
  // (The page goes: asking it may fail while it does.)
  const href = () => js(p, 'location.href').catch(() => null);
  if (await waitFor(async () => (await href()) === 'about:blank', 5000)) ok('back: Back on the end panel leaves the page');
  else fail(`back: Back on the end panel stays at ${await href()}`);
  await p.kill();
}

// --- two tabs ---
async function twoTabs() {
  const profile = freshProfile();
  let first = await openPhone(profile, url);
  if (!(await waitState(first, (s) => s.inMenu === 1 && s.page === 0, 'tabs: the first tab starts', 90000))) return;
  await settle(first, 'tabs');
  // The second in a window of its own, so that both are shown at once.
  const second = { ...first };
  second.targetId = (await first.send('Target.createTarget', { url: 'about:blank', newWindow: true })).targetId;
  second.session = (await first.send('Target.attachToTarget', { targetId: second.targetId, flatten: true })).sessionId;
  await second.send('Runtime.enable', {}, second.session);
  await second.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true }, second.session);
  await second.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 }, second.session);
  await second.send('Page.navigate', { url }, second.session);
  if (!(await waitState(second, (s) => s.inMenu === 1 && s.page === 0, 'tabs: the second tab starts', 90000))) return;
  if (await waitFor(async () => (await noticeKind(second)) === 'elsewhere', 10000)) ok('tabs: the second tab says that another keeps the settings');
  else fail(`tabs: the second tab's notice: "${await noticeKind(second)}"`);
  // The notice stands clear of the picture and the buttons; its button is 48 px or more.
  const rects = JSON.parse(await js(second, `JSON.stringify([...document.querySelectorAll('#notice, #notice-ok, #canvas, [data-key], .tool')]
    .filter((e) => e.offsetParent !== null || e.id === 'notice').map((e) => { const r = e.getBoundingClientRect();
      return { id: e.id || e.dataset.key, x: r.x, y: r.y, w: r.width, h: r.height }; }))`));
  const n = rects.find((r) => r.id === 'notice');
  const okButton = rects.find((r) => r.id === 'notice-ok');
  const over = rects.filter((r) => !/^notice/.test(r.id) && r.x < n.x + n.w && n.x < r.x + r.w && r.y < n.y + n.h && n.y < r.y + r.h);
  if (!over.length && okButton.w >= 48 && okButton.h >= 48) ok(`tabs: the notice stands clear of the picture and the buttons, OK ${okButton.w} x ${okButton.h}`);
  else fail(`tabs: the notice ${JSON.stringify(n)} covers ${JSON.stringify(over)}, OK ${JSON.stringify(okButton)}`);
  await tapGame(second, ...entry(0));
  await waitState(second, (s) => s.page === 1, 'tabs: a tap on Play in the second tab reaches the game with the notice open');
  await tapGame(second, ...entry(3));
  await waitState(second, (s) => s.page === 0, 'tabs: and back');
  if ((await noticeKind(second)) === 'elsewhere') ok('tabs: the notice stays until its own button or Back closes it');
  else fail(`tabs: the notice went by itself: "${await noticeKind(second)}"`);

  // The first tab plays a move, which it keeps, and closes.
  await tapGame(first, ...entry(0));
  await waitState(first, (s) => s.page === 1, 'tabs: Play in the first tab');
  await tapGame(first, ...entry(0));
  if (!(await waitState(first, (s) => s.inMenu === 0, 'tabs: the first tab starts a game'))) return;
  await dragFourRowsUp(first);
  const played = await waitState(first, (s) => s.board[0] !== 'WWWWWWWWW' && s.lifted === 0, 'tabs: the computer answers in the first tab');
  if (!played) return;
  const kept = await waitFor(async () => {
    const text = await stored(first, 'game.dat');
    return text && text === (await inMemory(first, 'game.dat')) ? text : null;
  }, 5000);
  if (kept) ok('tabs: the first tab keeps its game after the move');
  else fail('tabs: the first tab has not stored its game after the move');
  await first.send('Target.closeTarget', { targetId: first.targetId });
  if (await waitFor(async () => (await noticeKind(second)) === 'owned', 10000)) ok('tabs: the second tab takes over and says so');
  else fail(`tabs: the second tab did not take over: ${await js(second, 'String(oxtavelOwner)')}, "${await noticeKind(second)}"`);
  const level = await raiseLevel(second, 'tabs (second)');
  if (!level) return;
  const record = await inMemory(second, 'record.dat');
  await hide(second);
  await sleep(1000);
  if ((await stored(second, 'game.dat')) === kept) ok("tabs: the second tab has left the first tab's game as it was");
  else fail("tabs: the second tab touched the first tab's game");
  await first.kill();

  const again = await openPhone(profile, url);
  const want = JSON.stringify(played.board);
  // (A kept game is taken up with the level it was started with; the settings file keeps the new one.)
  await waitState(again, (s) => s.inMenu === 0 && JSON.stringify(s.board) === want,
                  "tabs: after the kill the first tab's game is taken up", 90000);
  if ((await stored(again, 'record.dat')) === record) ok(`tabs: the level ${level.wanted} set in the second tab is kept`);
  else fail(`tabs: the stored settings are ${await stored(again, 'record.dat')}, not ${record}`);
  await again.kill();
}

// --- a kill with the page shown, 300 ms after a move and the answer ---
async function killAfterMove() {
  const profile = freshProfile();
  let p = await openPhone(profile, url);
  if (!(await waitState(p, (s) => s.inMenu === 1 && s.page === 0, 'kill: the game starts', 90000))) return;
  await tapGame(p, ...entry(0));
  await waitState(p, (s) => s.page === 1, 'kill: Play opens');
  await tapGame(p, ...entry(0));
  if (!(await waitState(p, (s) => s.inMenu === 0, 'kill: a game starts'))) return;
  await dragFourRowsUp(p);
  const answered = await waitState(p, (s) => s.board[0] !== 'WWWWWWWWW' && s.lifted === 0,
                                   'kill: the computer answers');
  if (!answered) return;
  await sleep(300);
  if ((await js(p, 'document.visibilityState')) !== 'visible') fail('kill: the page is not shown');
  await p.kill();
  p = await openPhone(profile, url);
  const want = JSON.stringify(answered.board);
  await waitState(p, (s) => s.inMenu === 0 && JSON.stringify(s.board) === want && s.side === answered.side,
                  'kill: the next start resumes after the move and the answer', 90000);
  await p.kill();
}

runDriver(async () => {
  await killAfterMove();
  await backAndControls();
  await twoTabs();
  await fullStorage();
});
