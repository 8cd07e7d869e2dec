// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Drives the assembled site in headless Chromium, served by ./web's own server (started here, so
// that it can be stopped): installability and the manifest's icons; a reload with the server gone
// starts the game from the offline worker's cache and a move can be made; a file that fails to
// load, or a browser without WebAssembly, shows its message instead of a black page.
// Usage: node site.js SERVER_SCRIPT SITE OUTDIR   (playwright-core on NODE_PATH). Exit 0 when all
// went well; OUTDIR gets screenshots of the loading screen and the messages.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

const [serverScript, site, out] = process.argv.slice(2);
const W = 240;
const H = 320;
let failed = false;
const pageLog = [];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function ok(what) { console.log(`ok: ${what}`); }
function fail(what) { console.log(`FAIL: ${what}`); failed = true; }
function check(cond, what, detail = '') { if (cond) ok(what); else fail(`${what} ${detail}`); return cond; }

async function waitFor(probe, ms) {
  const end = Date.now() + ms;
  for (;;) {
    let last;
    try { last = await probe(); } catch (e) { last = null; }
    if (last || Date.now() > end) return last;
    await sleep(100);
  }
}

// ./web's server on a free port; resolves to { url, stop }.
function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [serverScript, site, '--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const m = /http:\/\/[^\s]+\//.exec(text);
      if (m) {
        resolve({
          url: m[0],
          stop: () => new Promise((r) => {
            if (child.exitCode !== null || child.signalCode !== null) return r();
            child.once('exit', () => r());
            child.kill('SIGTERM');
          }),
        });
      }
    });
    child.stderr.on('data', (d) => pageLog.push(`server: ${String(d).trim()}`));
    child.once('exit', (code) => reject(new Error(`the server ended (${code}): ${text}`)));
  });
}

const flags = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];

// A browser profile of its own on disk: installability is not judged in a private window.
function launchProfile(dir) {
  return chromium.launchPersistentContext(dir, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: flags,
    viewport: { width: 390, height: 700 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
}

function watch(page) {
  page.on('console', (m) => pageLog.push(`console: ${m.text()}`));
  page.on('pageerror', (e) => pageLog.push(`page error: ${e.message}`));
}

async function state(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.calledRun) return null;
    return JSON.parse(UTF8ToString(Module._oxtavel_state()));
  });
}

async function waitState(page, test, what, ms = 30000) {
  const s = await waitFor(async () => { const st = await state(page); return st && test(st) ? st : null; }, ms);
  check(s, what, `(state: ${JSON.stringify(await state(page).catch(() => null))})`);
  return s;
}

async function loadingShown(page) {
  return page.evaluate(() => {
    const box = document.getElementById('loading');
    return box && !box.hidden && getComputedStyle(box).display !== 'none';
  });
}

async function installAndOffline() {
  const profile = fs.mkdtempSync(path.join(out, 'profile-'));
  const context = await launchProfile(profile);
  const server = await startServer();
  try {
    const page = context.pages()[0] || await context.newPage();
    watch(page);
    await page.goto(server.url);
    const running = await waitFor(() => page.evaluate(() => document.documentElement.dataset.load === 'running'), 60000);
    if (!check(running, 'the game starts from the site')) return;
    await waitFor(async () => !(await loadingShown(page)), 5000);
    check(!(await loadingShown(page)), 'the loading screen is gone once the game runs');
    await waitState(page, (s) => s.inMenu === 1, 'the game shows its menu');

    // Installable: Chromium's own check, and every icon the manifest names is there at its size.
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, 'no installability errors', JSON.stringify(installabilityErrors));
    const icons = await page.evaluate(async () => {
      const href = document.querySelector('link[rel="manifest"]').href;
      const manifest = await (await fetch(href)).json();
      const seen = [];
      for (const icon of manifest.icons) {
        const response = await fetch(new URL(icon.src, href));
        const bitmap = await createImageBitmap(await response.blob());
        seen.push({ src: icon.src, sizes: icon.sizes, purpose: icon.purpose || 'any', type: response.headers.get('Content-Type'),
                    actual: `${bitmap.width}x${bitmap.height}` });
      }
      return { manifest, seen };
    });
    const m = icons.manifest;
    check(m.name && m.short_name && m.description && m.start_url && ['standalone', 'fullscreen'].includes(m.display) &&
          (m.orientation || 'any') === 'any' && m.theme_color && m.background_color, 'the manifest has its fields', JSON.stringify(m));
    for (const icon of icons.seen) {
      check(icon.actual === icon.sizes && icon.type === 'image/png', `icon ${icon.src} is a ${icon.sizes} PNG`, JSON.stringify(icon));
    }
    const sizes = icons.seen.map((i) => `${i.sizes}/${i.purpose}`);
    check(sizes.includes('192x192/any') && sizes.includes('512x512/any') && sizes.includes('512x512/maskable'),
          'icons of 192 and 512 pixels and a maskable one', JSON.stringify(sizes));

    // Offline: once the worker has kept the files, the server goes away and the page is reloaded.
    const controlled = await waitFor(() => page.evaluate(() => !!navigator.serviceWorker.controller), 30000);
    if (!check(controlled, 'the offline worker controls the page')) return;
    await server.stop();
    // The licence notice is not kept for offline play: with the server gone it cannot be fetched.
    check(await page.evaluate(() => fetch('LICENSE', { cache: 'no-store' }).then(() => 'served', () => 'gone')) === 'gone',
          'the server is stopped');
    await page.reload();
    const again = await waitFor(() => page.evaluate(() => document.documentElement.dataset.load === 'running'), 60000);
    if (!check(again, 'with the server stopped, a reload starts the game')) return;
    await waitState(page, (s) => s.inMenu === 1 && s.page === 0, 'offline: the main menu');
    await page.keyboard.press('Enter');
    await waitState(page, (s) => s.inMenu === 1 && s.page === 1, 'offline: Return opens the play page');
    await page.keyboard.press('Enter');
    const game = await waitState(page, (s) => s.inMenu === 0, 'offline: Return starts a game');
    if (!game) return;
    // A finger lifts the bottom-left piece and carries it four rows up its column.
    const box = await page.locator('#canvas').boundingBox();
    const at = (x, y) => ({ x: box.x + ((x + 0.5) * box.width) / W, y: box.y + ((y + 0.5) * box.height) / H });
    const from = at(16, 244);
    const to = at(16, 140);
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1 }],
    });
    await touch('touchStart', from);
    await waitState(page, (s) => s.lifted === 1, 'offline: a touch lifts a piece');
    for (let i = 1; i <= 4; ++i) await touch('touchMove', { x: from.x, y: from.y + ((to.y - from.y) * i) / 4 });
    await touch('touchEnd', to);
    await waitState(page, (s) => s.board[4][0] === 'B' && s.board[8][0] === '.', 'offline: the move is made');
    await waitState(page, (s) => s.board[0] !== 'WWWWWWWWW' && s.lifted === 0, 'offline: the computer answers');
  } finally {
    await server.stop().catch(() => {});
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// A private window with no offline worker, so that every file comes from the server.
async function freshPage(browser, server, setUp) {
  const context = await browser.newContext({ viewport: { width: 390, height: 700 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  watch(page);
  if (setUp) await setUp(context, page);
  await page.goto(server.url);
  return { context, page };
}

async function failures(browser, server) {
  // A file of the game that does not arrive: the message and "Try again", which then loads it.
  // (The sounds and music travel inside the wasm.)
  for (const kind of ['wasm', 'js']) {
    let blocked = true;
    const { context, page } = await freshPage(browser, server, (ctx) =>
      ctx.route(new RegExp(`\\.${kind}$`), (route) => (blocked ? route.abort('failed') : route.continue())));
    const shown = await waitFor(() => page.evaluate(() => document.documentElement.dataset.load === 'failed'), 30000);
    if (check(shown, `a failed .${kind} fetch shows the error message`)) {
      const text = await page.locator('#loading').innerText();
      const button = page.getByRole('button', { name: 'Try again' });
      check(/could not be loaded/.test(text) && await button.isVisible() && await loadingShown(page),
            `  it says so, over the page, with "Try again"`, JSON.stringify(text));
      await page.screenshot({ path: path.join(out, `failed-${kind}.png`) });
      blocked = false;
      await button.click();
      check(await waitFor(() => page.evaluate(() => document.documentElement.dataset.load === 'running'), 60000),
            `  "Try again" then starts the game`);
    }
    await context.close();
  }
  // A browser without WebAssembly.
  const { context, page } = await freshPage(browser, server, (ctx) => ctx.addInitScript(() => { delete window.WebAssembly; }));
  const shown = await waitFor(() => page.evaluate(() => document.documentElement.dataset.load === 'failed'), 10000);
  const text = shown ? await page.locator('#loading').innerText() : '';
  check(shown && /no WebAssembly/.test(text) && !(await page.getByRole('button', { name: 'Try again' }).isVisible()),
        'a browser without WebAssembly is told so', JSON.stringify(text));
  await page.screenshot({ path: path.join(out, 'no-wasm.png') });
  await context.close();
}

// The loading screen mid-way, with the code's delivery held back, as a player on a slow line sees it.
async function loadingScreen(browser, server) {
  let release;
  const held = new Promise((r) => { release = r; });
  const { context, page } = await freshPage(browser, server, (ctx) =>
    ctx.route(/\.wasm$/, async (route) => { await held; await route.continue(); }));
  const progress = await waitFor(() => page.evaluate(() => {
    const box = document.getElementById('loading');
    return box && !box.hidden && box.querySelector('.bar').getAttribute('aria-valuenow') !== null ? 'shown' : null;
  }), 10000);
  check(progress, 'the loading screen shows before the code has arrived');
  await page.screenshot({ path: path.join(out, 'loading.png') });
  release();
  check(await waitFor(() => page.evaluate(() => document.documentElement.dataset.load === 'running'), 60000),
        'the game starts once the code arrives');
  await context.close();
}

(async () => {
  try {
    await installAndOffline();
    const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: flags });
    const server = await startServer();
    try {
      await failures(browser, server);
      await loadingScreen(browser, server);
    } finally {
      await server.stop();
      await browser.close();
    }
  } catch (e) {
    fail(`driver: ${e.stack || e}`);
  }
  if (failed) console.log(pageLog.slice(-40).join('\n'));
  process.exit(failed ? 1 : 0);
})();
