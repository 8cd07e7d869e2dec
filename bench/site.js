// Times the assembled site's first visit in headless Chromium: from navigation to the game's first
// picture on the canvas (the first putImageData of SDL's software renderer), on Chrome's "Slow 4G"
// profile (562.5 ms latency, 180,000 bytes/s down, 84,375 up) and unthrottled on localhost, and
// the bytes transferred (Network.loadingFinished's encodedDataLength: headers and compressed
// bodies) up to that picture and once the offline worker has kept the files too.
// Usage: node site.js URL [RUNS]   (playwright-core on NODE_PATH)
'use strict';
const { launchChromium } = require('../tests/e2e/browser/chromium.js');

const [url, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 5);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

const profiles = {
  'Slow 4G': { offline: false, latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 },
  localhost: null,
};

async function visit(browser, conditions) {
  const context = await browser.newContext({ viewport: { width: 390, height: 700 } });
  const page = await context.newPage();
  await page.addInitScript(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      if (window.firstFrameAt === undefined) window.firstFrameAt = performance.now();
      return put.apply(this, args);
    };
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
  if (conditions) await cdp.send('Network.emulateNetworkConditions', conditions);
  const urls = new Map();
  const bytes = new Map();
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) => bytes.set(e.requestId, e.encodedDataLength));
  let firstFrameBytes = 0;
  await page.goto(url, { waitUntil: 'commit' });
  let at;
  for (;;) {
    at = await page.evaluate(() => window.firstFrameAt);
    if (at !== undefined) break;
    await sleep(20);
  }
  for (const n of bytes.values()) firstFrameBytes += n;
  // The offline worker registers after the page's load and keeps every file.
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 60000 })
    .catch(() => {});
  await sleep(1000);
  let allBytes = 0;
  const files = {};
  for (const [id, n] of bytes) {
    allBytes += n;
    const name = (urls.get(id) || '?').replace(/^.*\//, '') || 'index.html';
    files[name] = (files[name] || 0) + n;
  }
  await context.close();
  return { at, firstFrameBytes, allBytes, files };
}

(async () => {
  const browser = await launchChromium();
  try {
    for (const [name, conditions] of Object.entries(profiles)) {
      const results = [];
      for (let i = 0; i < runs; ++i) results.push(await visit(browser, conditions));
      const times = results.map((r) => Math.round(r.at));
      console.log(`${name}: navigation to the first frame, median ${median(times)} ms of ${runs} (${times.join(', ')})`);
      const r = results[0];
      console.log(`  bytes transferred up to the first frame: ${r.firstFrameBytes}; with the offline worker's copies: ${r.allBytes}`);
      console.log(`  per file: ${JSON.stringify(r.files)}`);
    }
  } finally {
    await browser.close();
  }
})();
