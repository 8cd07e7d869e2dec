// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A game in progress on the page outlives the browser: on a phone-sized touch page, taps start a
// one-player game, a finger moves a piece and the computer answers (game.dat is stored then);
// another tab to the front hides the page, which stores game.dat with the settings; the browser is killed without warning
// and started again on the same profile: the page comes up in the same game (board, counts, side,
// cursor, in a game). B on the page leaves it, game.dat leaves the store, and the next load is at
// the main menu.
// Writes OUTDIR/resumed.png (the canvas's own pixels once the game is taken up again) and
// OUTDIR/game.dat (the page's kept game) for the caller to compare with the headless frames of the
// same game; OUTDIR/before.png is the canvas just before the page was hidden.
// Usage: node --experimental-websocket kept.js URL PROFILE_DIR OUTDIR   (Node 20). Exit 0 when all
// went well.
'use strict';
const fs = require('fs');
const path = require('path');
const {
  W, H, ok, fail, sleep, waitFor, runDriver, openPhone, js, state, waitState,
  touch, tapAt, game, button, tapGame, tapButton, dragFourRowsUp, entry,
} = require('./phone_page.js');

const [url, profile, out] = process.argv.slice(2);

// The state without what a kept game leaves out: the last move's start cell and its capture marks.
function keptPart(s) {
  const { selected, marks, ...rest } = s;
  return JSON.stringify(rest);
}

// The paths in the page's lasting store of the data folder (as the storage holds them, not as the
// page's files are now), or null when it cannot be read.
const storedPaths = (p) => js(p, `new Promise((resolve) => {
  const open = indexedDB.open('/data');
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    try {
      const keys = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => { db.close(); resolve(keys.result.map(String)); };
      keys.onerror = () => { db.close(); resolve(null); };
    } catch (e) { db.close(); resolve(null); }
  };
})`);
const storesGame = async (p) => ((await storedPaths(p)) || []).includes('/data/game.dat');

async function saveCanvas(p, name) {
  const png = await js(p, 'document.getElementById("canvas").toDataURL("image/png")');
  if (!png) return fail(`no canvas for ${name}`);
  fs.writeFileSync(path.join(out, name), Buffer.from(png.split(',')[1], 'base64'));
}


// Into a game, a move and the computer's answer, then hidden behind another tab until game.dat is
// in the store. Resolves to the page and the state it was hidden in, or null.
async function playAndHide() {
  const p = await openPhone(profile, url);
  if (!(await waitState(p, (s) => s.inMenu === 1 && s.page === 0, 'the game starts on a fresh profile', 90000))) return { p };
  await tapGame(p, ...entry(0));
  await waitState(p, (s) => s.page === 1, 'a tap on Play opens the play page');
  await tapGame(p, ...entry(0));
  const start = await waitState(p, (s) => s.inMenu === 0 && s.mode === 0, 'a tap on "1 player" starts a game');
  if (!start) return { p };
  await dragFourRowsUp(p);
  const answered = await waitState(p, (s) => s.board[0] !== 'WWWWWWWWW' && s.lifted === 0 && s.side === start.side,
                                   'the computer answers');
  if (!answered) return { p };
  // The cursor one cell aside from where the answer left it: the cursor is kept too.
  const aside = answered.cursor[1] > 0 ? 'LEFT' : 'RIGHT';
  // (Held a moment: the game looks at the d-pad once a frame, as the handheld did.)
  const b = JSON.parse(await js(p, `JSON.stringify(document.querySelector('[data-key="${aside}"]').getBoundingClientRect())`));
  await touch(p, 'touchStart', [{ x: b.x + b.width / 2, y: b.y + b.height / 2 }]);
  const moved = await waitState(p, (s) => s.cursor[1] !== answered.cursor[1], `${aside} on the page moves the cursor`);
  await touch(p, 'touchEnd', []);
  if (!moved) return { p };
  await sleep(300);
  const before = await state(p);
  // The game is kept after every move already (a page may be killed while shown).
  if (await waitFor(() => storesGame(p), 5000)) ok('game.dat is in the store after the move, before the page is hidden');
  else fail('game.dat is not in the store after the move');
  await saveCanvas(p, 'before.png');

  const other = (await p.send('Target.createTarget', { url: 'about:blank' })).targetId;
  await p.send('Target.activateTarget', { targetId: other });
  if (!(await waitFor(async () => (await js(p, 'document.visibilityState')) === 'hidden', 5000))) {
    fail('another tab in front does not hide the page');
  }
  if (await waitFor(() => storesGame(p), 10000)) ok('the hidden page has stored game.dat');
  else fail(`the hidden page has not stored game.dat (stored: ${JSON.stringify(await storedPaths(p))})`);
  const still = await state(p);
  if (keptPart(still) !== keptPart(before)) fail(`the game moved on while hidden: ${JSON.stringify(still)}`);
  return { p, before };
}

async function resume(before) {
  const p = await openPhone(profile, url);
  const s = await waitState(p, (st) => st.inMenu === 0 && keptPart(st) === keptPart(before),
                            'after the kill the page comes up in the same game (board, counts, side, cursor)', 90000);
  if (!s) {
    console.log(`info: before the kill ${JSON.stringify(before)}`);
    return p;
  }
  const text = await js(p, 'FS.readFile("/data/game.dat", { encoding: "utf8" })');
  if (text) fs.writeFileSync(path.join(out, 'game.dat'), text);
  else fail('the resumed page has no /data/game.dat');
  // Black is to move: the game waits for the player and stays as it is.
  await sleep(1500);
  if (keptPart(await state(p)) === keptPart(before)) ok('the resumed game waits for the player');
  else fail(`the resumed game moved on by itself: ${JSON.stringify(await state(p))}`);
  await saveCanvas(p, 'resumed.png');

  await tapButton(p, 'B');
  await waitState(p, (st) => st.inMenu === 1 && st.page === 1, 'B on the page leaves the game for the play page');
  if (await waitFor(async () => (await storedPaths(p) || ['/data/game.dat']).includes('/data/game.dat') === false, 10000)) {
    ok('leaving the game takes game.dat out of the store');
  } else {
    fail(`game.dat is still in the store: ${JSON.stringify(await storedPaths(p))}`);
  }
  await p.send('Page.reload', {}, p.session);
  await sleep(500);
  await waitState(p, (st) => st.inMenu === 1 && st.page === 0 && st.item === 0, 'the reloaded page is at the main menu', 90000);
  if ((await js(p, 'FS.analyzePath("/data/game.dat").exists')) === false) ok('the reloaded page has no game.dat');
  else fail('the reloaded page still has a game.dat');
  return p;
}

runDriver(async () => {
  const first = await playAndHide();
  if (!first.before) return;
  await first.p.kill();
  await resume(first.before);
});
