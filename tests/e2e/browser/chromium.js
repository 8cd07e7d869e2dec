// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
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
// (what a phone does), driven through the DevTools protocol alone: a page of it is hidden as on a
// phone when another tab comes to the front (a driver library's own attachments keep every page
// visible). `kill()` ends the browser as a phone ends a tab it needs the memory of, at once and
// without a word, and another one may start on the same folder. Resolves to
// { send(method, params, sessionId), on(method, fn), kill() }. Needs Node's WebSocket
// (node --experimental-websocket on Node 20).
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
  child.stderr.on('data', (chunk) => {
    log += chunk;
    const m = /DevTools listening on (ws:\/\/\S+)/.exec(log);
    if (!m || done) return;
    done = true;
    clearTimeout(timer);
    child.stderr.removeAllListeners('data');
    child.stderr.resume();
    const socket = new WebSocket(m[1]);
    let next = 0;
    const pending = new Map();
    const listeners = new Map();
    socket.onmessage = (e) => {
      const msg = JSON.parse(e.data);
      if (msg.id && pending.has(msg.id)) {
        const { ok, ko } = pending.get(msg.id);
        pending.delete(msg.id);
        if (msg.error) ko(new Error(`${msg.error.message} (${msg.error.code})`));
        else ok(msg.result);
      } else if (msg.method) {
        for (const fn of listeners.get(msg.method) || []) fn(msg.params, msg.sessionId);
      }
    };
    socket.onerror = () => { for (const { ko } of pending.values()) ko(new Error('the browser went away')); pending.clear(); };
    socket.onclose = socket.onerror;
    socket.onopen = () => resolve({
      send: (method, params = {}, sessionId = undefined) => new Promise((ok, ko) => {
        const id = ++next;
        pending.set(id, { ok, ko });
        socket.send(JSON.stringify({ id, method, params, sessionId }));
      }),
      on: (method, fn) => listeners.set(method, [...(listeners.get(method) || []), fn]),
      kill: () => { try { socket.close(); } catch (e) { /* closed */ } return kill(); },
    });
  });
});
