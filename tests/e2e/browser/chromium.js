// Debian's Chromium, headless, as the browser tests and the page's benchmark start it: no sandbox
// (tests run as root), no GPU, nothing fetched in the background.
'use strict';
const { spawn } = require('child_process');
const { chromium } = require('playwright-core');

const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
const quiet = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'];

// Sound allowed to start without the player: for tests that do not look at the sound.
exports.launchChromium = () => chromium.launch({
  executablePath, headless: true, args: [...quiet, '--autoplay-policy=no-user-gesture-required'],
});

// A browser of its own process group on a profile folder, with the browser's default sound rules
// (what a phone does): `kill()` ends it as a phone ends a tab it needs the memory of, at once and
// without a word, and another one may start on the same folder. Resolves to
// { browser, kill(), pid }.
exports.startChromiumOnProfile = (profile) => new Promise((resolve, reject) => {
  const child = spawn(executablePath, [...quiet, '--headless=new', '--remote-debugging-port=0',
                                       `--user-data-dir=${profile}`, 'about:blank'],
                      { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  let done = false;
  const timer = setTimeout(() => fail(new Error(`Chromium did not start: ${log}`)), 30000);
  const kill = () => {
    try { process.kill(-child.pid, 'SIGKILL'); } catch (e) { /* gone */ }
    return new Promise((r) => (child.exitCode !== null || child.signalCode ? r() : child.once('exit', r)));
  };
  function fail(e) {
    if (done) return;
    done = true;
    clearTimeout(timer);
    kill();
    reject(e);
  }
  child.on('error', fail);
  child.stderr.on('data', async (chunk) => {
    log += chunk;
    const m = /DevTools listening on (ws:\/\/\S+)/.exec(log);
    if (!m || done) return;
    done = true;
    clearTimeout(timer);
    child.stderr.removeAllListeners('data');
    child.stderr.resume();
    try {
      const browser = await chromium.connectOverCDP(m[1]);
      resolve({ browser, kill, pid: child.pid });
    } catch (e) {
      kill();
      reject(e);
    }
  });
});
