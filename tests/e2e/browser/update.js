// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The page as an installed app on a phone (390 x 844 at three device pixels per CSS pixel, touch,
// the insets of a notch and a home bar), driven by touch through the DevTools protocol, on a copy
// of the assembled site served by ./web's server:
//  - an update while open: version 1 runs a game with a new level; version 2 is put in its place;
//    the page hidden and shown again asks for it, and the offer names version 2, its Reload 48 px
//    or more, clear of the picture and the insets; Reload brings version 2 up in the same game
//    with the same level;
//  - the Install button: shown when the browser offers installing, it asks the browser, and goes
//    once the game is installed.
// Usage: node --experimental-websocket update.js SERVER_SCRIPT SITE WORKDIR   (Node 20;
// playwright-core on NODE_PATH). Exit 0 when all went well.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const {
  ok, fail, sleep, waitFor, runDriver, openPhone, js, state, waitState,
  tapAt, tapGame, dragFourRowsUp, entry,
} = require('./phone_page.js');

const [serverScript, site, work] = process.argv.slice(2);
const INSETS = { top: 47, bottom: 34, left: 0, right: 0 };

function startServer(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [serverScript, dir, '--port', '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const m = /http:\/\/[^\s]+\//.exec(text);
      if (m) resolve({ url: m[0], stop: () => child.kill('SIGTERM') });
    });
    child.once('exit', (code) => reject(new Error(`the server ended (${code}): ${text}`)));
  });
}

async function centre(p, selector) {
  const r = JSON.parse(await js(p, `JSON.stringify(document.querySelector('${selector}').getBoundingClientRect())`));
  return { x: r.x + r.width / 2, y: r.y + r.height / 2, w: r.width, h: r.height, left: r.x, top: r.y };
}
const version = (p) => js(p, 'document.querySelector("meta[name=oxtavel-version]").content');

async function hideAndShow(p) {
  const other = (await p.send('Target.createTarget', { url: 'about:blank' })).targetId;
  await p.send('Target.activateTarget', { targetId: other });
  await waitFor(async () => (await js(p, 'document.visibilityState')) === 'hidden', 5000);
  await sleep(300);
  await p.send('Target.activateTarget', { targetId: p.targetId });
  await waitFor(async () => (await js(p, 'document.visibilityState')) === 'visible', 5000);
  await p.send('Target.closeTarget', { targetId: other });
}

async function updateWhileOpen() {
  const copy = path.join(work, 'site');
  fs.cpSync(site, copy, { recursive: true });
  const server = await startServer(copy);
  try {
    const p = await openPhone(path.join(work, 'profile'), 'about:blank');
    await p.send('Emulation.setSafeAreaInsetsOverride', { insets: INSETS }, p.session);
    await p.send('Page.navigate', { url: server.url }, p.session);
    if (!(await waitState(p, (s) => s.inMenu === 1 && s.page === 0, 'update: version 1 starts', 90000))) return;
    const v1 = await version(p);
    if (!(await waitFor(() => js(p, '!!navigator.serviceWorker.controller'), 60000))) return fail('update: no offline worker');
    // The About box names the version that runs.
    await tapAt(p, await centre(p, '#tool-help'));
    const named = await waitFor(() => js(p, 'document.getElementById("about").classList.contains("open") && document.getElementById("about-version").textContent'), 5000);
    const number = v1.split('-')[0];
    if (named && named.includes(number)) ok(`update: About names the version that runs: "${named}"`);
    else fail(`update: About's version line "${named}" does not name ${v1}`);
    await tapAt(p, await centre(p, '#about-close'));
    await waitFor(async () => !(await js(p, 'document.getElementById("about").classList.contains("open")')), 5000);

    // A new level, and a game under way.
    await tapGame(p, ...entry(1));
    const setting = await waitState(p, (s) => s.page === 4, 'update: Setting opens');
    if (!setting) return;
    const level = (setting.level + 1) % 3;
    await tapGame(p, ...entry(0));
    await waitState(p, (s) => s.level === level, `update: the level is set to ${level}`);
    await tapGame(p, ...entry(3));
    await waitState(p, (s) => s.page === 0, 'update: back on the main page');
    await tapGame(p, ...entry(0));
    await waitState(p, (s) => s.page === 1, 'update: Play opens');
    await tapGame(p, ...entry(0));
    if (!(await waitState(p, (s) => s.inMenu === 0, 'update: a game starts'))) return;
    await dragFourRowsUp(p);
    const played = await waitState(p, (s) => s.board[0] !== 'WWWWWWWWW' && s.lifted === 0, 'update: the computer answers');
    if (!played) return;

    // Version 2 in version 1's place.
    const v2 = `9.9.9-${'b'.repeat(12)}`;
    for (const name of ['sw.js', 'index.html']) {
      const file = path.join(copy, name);
      fs.writeFileSync(file, fs.readFileSync(file, 'utf8').split(v1).join(v2));
      for (const ext of ['.gz', '.br']) fs.rmSync(file + ext, { force: true });
    }
    // Each time the page is shown again it asks (a slow machine may need more than one showing
    // before the new worker has come in).
    let offer = null;
    for (let i = 0; i < 3 && !offer; i++) {
      await hideAndShow(p);
      offer = await waitFor(async () => {
        const kind = await js(p, 'document.body.dataset.notice');
        return kind === 'update' ? js(p, 'document.getElementById("notice-text").textContent') : null;
      }, 20000);
    }
    if (offer && offer.includes('9.9.9')) ok(`update: shown again, the page offers version 2: "${offer}"`);
    else return fail(`update: no offer naming version 2 (${offer})`);
    const reload = await centre(p, '#notice-act');
    const canvas = await centre(p, '#canvas');
    const clear = reload.w >= 48 && reload.h >= 48 && reload.top >= INSETS.top && reload.top + reload.h <= 844 - INSETS.bottom &&
      (reload.top >= canvas.top + canvas.h || reload.top + reload.h <= canvas.top ||
       reload.left >= canvas.left + canvas.w || reload.left + reload.w <= canvas.left);
    if (clear) ok(`update: Reload is ${reload.w} x ${reload.h}, clear of the picture and the insets`);
    else fail(`update: Reload ${JSON.stringify(reload)}, the picture ${JSON.stringify(canvas)}`);
    await sleep(500);
    await tapAt(p, reload);
    const want = JSON.stringify(played.board);
    await waitFor(async () => (await version(p).catch(() => null)) === v2, 60000);
    if ((await version(p)) === v2) ok('update: Reload brings version 2 up');
    else fail(`update: after Reload the page is ${await version(p)}`);
    await waitState(p, (s) => s.inMenu === 0 && JSON.stringify(s.board) === want && s.level === level,
                    'update: version 2 goes on with the game in progress and the level', 90000);

    // The Install button: offered by the browser, it asks the browser, and goes once installed.
    await js(p, `(() => {
      const e = new Event('beforeinstallprompt', { cancelable: true });
      window.installAsked = 0;
      e.prompt = () => { window.installAsked += 1; return Promise.resolve(); };
      e.userChoice = Promise.resolve({ outcome: 'accepted' });
      window.dispatchEvent(e);
    })()`);
    await sleep(300);
    const install = await js(p, '(() => { const b = document.getElementById("tool-install"); const a = document.getElementById("about-install"); return (b && b.offsetParent ? "tool" : "") + (a && !a.hidden ? "+about" : ""); })()');
    if (install) ok(`update: the browser's offer brings an Install button (${install})`);
    else fail('update: no Install button after the browser offers installing');
    await js(p, '(document.getElementById("tool-install").offsetParent ? document.getElementById("tool-install") : document.getElementById("about-install")).click()');
    if (await waitFor(() => js(p, 'window.installAsked === 1'), 3000)) ok('update: Install asks the browser');
    else fail('update: Install does not ask the browser');
    await js(p, 'window.dispatchEvent(new Event("appinstalled"))');
    await sleep(300);
    if (!(await js(p, '!!document.getElementById("tool-install").offsetParent || !document.getElementById("about-install").hidden'))) ok('update: installed, the button is gone');
    else fail('update: the Install button stays after installing');
    await p.kill();
  } finally {
    server.stop();
  }
}

runDriver(updateWhileOpen);
