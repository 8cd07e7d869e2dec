// Times the page in headless Chromium: navigation to the first menu frame, and the CPU a still
// menu costs (every Chromium process together, as a share of one core), with and without sound.
// Usage: node web.js URL [SECONDS]   (playwright-core on NODE_PATH)
'use strict';
const fs = require('fs');
const { chromium } = require('playwright-core');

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

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
  const page = await browser.newPage({ viewport: { width: 480, height: 720 } });
  await page.goto(url);
  const t = await firstMenuFrame(page);
  console.log(`navigation to the first menu frame: ${Math.round(t)} ms`);
  const root = process.pid;  // Chromium runs as this script's child
  const share = async () => {
    const a = treeTicks(root);
    await sleep(seconds * 1000);
    return ((100 * (treeTicks(root) - a)) / hz / seconds).toFixed(1);
  };
  console.log(`still main menu: ${await share()}% of one core (all Chromium processes)`);
  // The same with the page's sound stopped: what the music's mixing costs.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  console.log(`still main menu, sound suspended: ${await share()}% of one core`);
  await browser.close();
})();
