// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Times the page in headless Chromium: navigation to the first menu frame, the CPU a still menu
// and a still game cost (every Chromium process together, as a share of one core) with and
// without sound, and a hidden page's; how soon a key pressed on a still menu changes the canvas;
// the share of the screen the picture takes on four screens.
// Usage: node web.js URL [SECONDS]   (playwright-core on NODE_PATH)
'use strict';
const fs = require('fs');
const { launchChromium, startChromiumOnProfile } = require('../tests/e2e/browser/chromium.js');

const [url, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 10);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const hz = 100;  // USER_HZ on Linux

// CPU ticks of every descendant of a process (not the process itself).
function treeTicks(root) {
  const parent = new Map();
  const ticks = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(f[1]));
      ticks.set(Number(name), Number(f[11]) + Number(f[12]));
    } catch (e) { /* gone meanwhile */ }
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid); p; p = parent.get(p)) {
      if (p === root) { sum += t; break; }
    }
  }
  return sum;
}

async function firstMenuFrame(page) {
  // Polls the canvas; the menu is the picture that then stays for two seconds.
  const seen = [];
  let last = null;
  let since = 0;
  for (;;) {
    const { png, t } = await page.evaluate(() => ({
      png: document.getElementById('canvas').toDataURL('image/png'),
      t: performance.now(),
    }));
    if (png !== last) {
      seen.push({ png, t });
      last = png;
      since = t;
    } else if (t - since > 2000) {
      break;
    }
    await sleep(20);
  }
  return seen.find((s) => s.png === last).t;
}

// Presses Down and Up in turn on the still main menu, each after a second of stillness (so the
// game's timer is at its slowest), and measures from the key reaching the page to the next
// picture the game puts on the canvas. Sorted, in milliseconds.
async function keyToFrame(page, presses) {
  await page.evaluate(() => {
    window.benchFrames = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      window.benchFrames.push(performance.now());
      return put.apply(this, args);
    };
    window.benchKeys = [];
    window.addEventListener('keydown', () => window.benchKeys.push(performance.now()), true);
  });
  for (let i = 0; i < presses; ++i) {
    await sleep(1000);
    await page.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowDown');
  }
  await sleep(1000);
  const { keys, frames } = await page.evaluate(() => ({ keys: window.benchKeys, frames: window.benchFrames }));
  const lags = [];
  for (const k of keys) {
    const f = frames.find((t) => t >= k);
    if (f !== undefined) lags.push(f - k);
  }
  if (lags.length !== presses) throw new Error(`${presses} presses, ${lags.length} changed frames`);
  return lags.sort((a, b) => a - b);
}

// The share of the screen the picture takes on four screens (as the browser test's layouts).
async function canvasShares(browser) {
  const screens = [
    ['390 x 844 @3, touch', 390, 844, 3, true], ['844 x 390 @3, touch', 844, 390, 3, true],
    ['1366 x 657 @1', 1366, 657, 1, false], ['1920 x 1080 @1', 1920, 1080, 1, false],
  ];
  for (const [name, width, height, ratio, touch] of screens) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 90000 });
    const box = await page.locator('#canvas').boundingBox();
    const share = (100 * box.width * box.height) / (width * height);
    console.log(`canvas on ${name}: ${box.width.toFixed(1)} x ${box.height.toFixed(1)} CSS px, ` +
                `${(box.width * ratio / 240).toFixed(0)} device px per game px, ${share.toFixed(1)}% of the page`);
    await context.close();
  }
}

// A game under way, in front and then hidden behind another tab (which only a browser driven
// through the DevTools protocol alone does), in a browser of its own on a new profile: the game
// started by keys, so the sound runs as a player's would.
async function hiddenPage() {
  const profile = fs.mkdtempSync('/tmp/oxtavel-bench-');
  const b = await startChromiumOnProfile(profile);
  try {
    const { targetInfos } = await b.send('Target.getTargets');
    const targetId = targetInfos.find((t) => t.type === 'page').targetId;
    const session = (await b.send('Target.attachToTarget', { targetId, flatten: true })).sessionId;
    const js = async (expression) => (await b.send('Runtime.evaluate', { expression, returnByValue: true }, session)).result.value;
    await b.send('Page.navigate', { url }, session);
    for (let i = 0; i < 900 && !(await js('!!(window.Module && Module.calledRun)')); ++i) await sleep(100);
    await sleep(3000);
    const key = async (code, key, keyCode) => {
      for (const type of ['rawKeyDown', 'keyUp']) {
        await b.send('Input.dispatchKeyEvent', { type, code, key, windowsVirtualKeyCode: keyCode }, session);
      }
      await sleep(500);
    };
    await key('Enter', 'Enter', 13);
    await key('Enter', 'Enter', 13);
    await sleep(3000);
    await js(`(() => { window.benchWaits = 0; const step = Module._oxtavel_step;
      Module._oxtavel_step = () => { ++window.benchWaits; return step(); }; })()`);
    await b.send('Performance.enable', {}, session);
    const measure = async () => {
      const metric = async () => (await b.send('Performance.getMetrics', {}, session)).metrics.find((m) => m.name === 'TaskDuration').value;
      const a = treeTicks(process.pid);
      const ta = await metric();
      const wa = await js('window.benchWaits');
      await sleep(seconds * 1000);
      return `${((100 * (treeTicks(process.pid) - a)) / hz / seconds).toFixed(1)}% of one core (all Chromium processes), ` +
             `the page's thread busy ${((100 * ((await metric()) - ta)) / seconds).toFixed(1)}%, the game woke ` +
             `${(((await js('window.benchWaits')) - wa) / seconds).toFixed(1)} times a second`;
    };
    const where = async () => `${await js('JSON.parse(UTF8ToString(Module._oxtavel_state())).inMenu ? "menu" : "game"')}, ` +
      `${await js('document.visibilityState')}, sound ${await js('Module.oxtavelSoundState()')}`;
    console.log(`own browser, still game (${await where()}): ${await measure()}`);
    const other = (await b.send('Target.createTarget', { url: 'about:blank' })).targetId;
    await b.send('Target.activateTarget', { targetId: other });
    await sleep(2000);
    console.log(`own browser, hidden page (${await where()}): ${await measure()}`);
  } finally {
    await b.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

(async () => {
  await hiddenPage();
  const browser = await launchChromium();
  const page = await browser.newPage({ viewport: { width: 480, height: 720 } });
  await page.goto(url);
  const t = await firstMenuFrame(page);
  console.log(`navigation to the first menu frame: ${Math.round(t)} ms`);
  // The page's start-up goes on costing for some seconds after the first menu frame (4-6 s
  // here, on a loaded machine); a still menu is measured after that.
  await sleep(5000);
  const root = process.pid;  // Chromium runs as this script's child
  // Beside every process's CPU, the time the page's own thread spent on tasks (the game, its
  // sound mixing, the page's script), which the browser's fixed costs do not blur, and how often
  // the game woke from its waits.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.evaluate(() => {
    // Each end of a wait is one turn of the game's loop.
    window.benchWaits = 0;
    const step = Module._oxtavel_step;
    Module._oxtavel_step = () => { ++window.benchWaits; return step(); };
  });
  const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const share = async () => {
    const a = treeTicks(root);
    const ta = await taskSeconds();
    const wa = await page.evaluate(() => window.benchWaits);
    await sleep(seconds * 1000);
    const all = ((100 * (treeTicks(root) - a)) / hz / seconds).toFixed(1);
    const own = ((100 * ((await taskSeconds()) - ta)) / seconds).toFixed(1);
    const wakes = ((await page.evaluate(() => window.benchWaits)) - wa) / seconds;
    return `${all}% of one core (all Chromium processes), the page's thread busy ${own}%, ` +
           `the game woke ${wakes.toFixed(1)} times a second`;
  };
  const soundState = () => page.evaluate(() => Module.oxtavelSoundState());
  // The sound starts at the player's first input: Shift, which the game ignores.
  await page.keyboard.press('Shift');
  await sleep(1000);
  console.log(`still main menu, music on (${await soundState()}): ${await share()}`);
  // The same with the page's sound stopped: what the music's mixing costs.
  await page.evaluate(() => oxtavelAudio.suspend());
  console.log(`still main menu, sound suspended: ${await share()}`);
  await page.evaluate(() => oxtavelAudio.resume());
  const lags = await keyToFrame(page, 12);
  console.log(`key to changed canvas on a still menu: median ${lags[lags.length >> 1].toFixed(1)} ms, ` +
              `slowest ${lags[lags.length - 1].toFixed(1)} ms (${lags.length} presses)`);
  // A game waiting for the player's move (the cursor blinks), with the music and muted.
  // (An even number of presses above: Play is highlighted.)
  await page.keyboard.press('Enter');
  await sleep(500);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._oxtavel_state())).inMenu === 0);
  await sleep(3000);
  console.log(`still game, music on (${await soundState()}): ${await share()}`);
  await page.click('#tool-sound');
  await sleep(500);
  console.log(`still game, muted (${await soundState()}): ${await share()}`);
  await page.click('#tool-sound');
  await sleep(1000);
  await canvasShares(browser);
  await browser.close();
})();
