// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The page's sound as a player hears it, on a phone with the browser's default sound rules: no
// audio at all before the first tap; after it the music plays and the tap's menu click is heard
// above it; the page hidden behind another tab is silent (its audio stands still) and sounds
// again when shown; the page's mute button silences it and brings it back. What the page plays
// is read by an analyser put beside the page's audio output, as a test's own ear.
// Usage: node --experimental-websocket sound.js URL PROFILE_DIR   (Node 20; playwright-core on
// NODE_PATH). Exit 0 when all went well.
'use strict';
const { ok, fail, sleep, waitFor, runDriver, openPhone, js, waitState, tapGame, tapAt, entry } = require('./phone_page.js');

const [url, profile] = process.argv.slice(2);

// The ear: whatever node the page connects to its audio's destination also feeds an analyser,
// read every 20 ms: the loudest sample and the level (RMS) of its last 1024 frames.
const EAR = `(() => {
  const connect = AudioNode.prototype.connect;
  window.heard = [];
  AudioNode.prototype.connect = function (to, ...rest) {
    const result = connect.call(this, to, ...rest);
    if (to instanceof AudioDestinationNode && !window.ear) {
      const ear = this.context.createAnalyser();
      ear.fftSize = 1024;
      connect.call(this, ear);
      window.ear = ear;
      const frames = new Float32Array(ear.fftSize);
      setInterval(() => {
        if (ear.context.state !== 'running') return;
        ear.getFloatTimeDomainData(frames);
        let peak = 0, sum = 0;
        for (const v of frames) { peak = Math.max(peak, Math.abs(v)); sum += v * v; }
        window.heard.push({ peak, rms: Math.sqrt(sum / frames.length) });
      }, 20);
    }
    return result;
  };
})()`;

// What the ear heard since window.heard was last emptied: the loudest sample and the highest level.
async function heardSoFar(p) {
  const heard = (await js(p, 'window.heard')) || [];
  return {
    peak: Math.max(0, ...heard.map((h) => h.peak)),
    rms: Math.max(0, ...heard.map((h) => h.rms)),
    reads: heard.length,
  };
}

// What the ear heard from now over `ms`.
async function listen(p, ms) {
  await js(p, 'window.heard = []');
  await sleep(ms);
  return heardSoFar(p);
}

// Silent: the page's audio stands still (its clock does not move) for half a second.
async function expectSilent(p, what) {
  const still = await waitFor(async () => {
    const before = await js(p, 'oxtavelAudio ? oxtavelAudio.currentTime : -1');
    await sleep(500);
    const after = await js(p, 'oxtavelAudio ? oxtavelAudio.currentTime : -1');
    return before === after && (await js(p, 'Module.oxtavelSoundState()')) === 'suspended';
  }, 5000);
  if (still) ok(`${what}: the page's audio is suspended and plays nothing`);
  else fail(`${what}: the page's audio still plays (${await js(p, 'Module.oxtavelSoundState()')})`);
}

async function expectMusic(p, what) {
  const music = await waitFor(async () => {
    const h = await listen(p, 600);
    return h.rms > 0.01 ? h : null;
  }, 5000);
  if (music) ok(`${what}: the music plays (level ${music.rms.toFixed(3)})`);
  else fail(`${what}: no music heard (${JSON.stringify(await listen(p, 300))})`);
  return music;
}

runDriver(async () => {
  const p = await openPhone(profile, url);
  if (!(await waitState(p, (s) => s.inMenu === 1 && s.page === 0, 'the game starts', 90000))) return;
  await js(p, EAR);
  await sleep(1000);
  if ((await js(p, 'Module.oxtavelSoundState()')) === 'suspended' && !(await js(p, '!!window.ear'))) {
    ok('before any input there is no audio');
  } else {
    fail('the page made its audio before the first input');
  }

  // The first tap, on Play: the menu's click over the music. The music alone, at its volume, never
  // comes near the click's loudest samples (0.22 against 0.61 of full scale).
  // The ear listens from before the tap: the click is short, and over before a slow machine has
  // shown the play page.
  await js(p, 'window.heard = []');
  await tapGame(p, ...entry(0));
  await waitState(p, (s) => s.page === 1, 'the first tap opens the play page');
  await sleep(1200);
  const first = await heardSoFar(p);
  if (first.peak > 0.35) ok(`the tap's menu click is heard (loudest ${first.peak.toFixed(2)})`);
  else fail(`no menu click after the first tap (loudest ${first.peak.toFixed(2)}, ${first.reads} reads)`);
  const music = await expectMusic(p, 'after the first tap');
  if (music && music.peak < 0.35) ok(`the music alone stays below the click (loudest ${music.peak.toFixed(2)})`);
  else if (music) fail(`the music alone reaches ${music.peak.toFixed(2)}`);

  // Hidden behind another tab, then shown again.
  const other = (await p.send('Target.createTarget', { url: 'about:blank' })).targetId;
  await p.send('Target.activateTarget', { targetId: other });
  if (!(await waitFor(async () => (await js(p, 'document.visibilityState')) === 'hidden', 5000))) {
    fail('another tab in front does not hide the page');
  }
  await expectSilent(p, 'hidden');
  await p.send('Target.activateTarget', { targetId: p.targetId });
  await waitFor(async () => (await js(p, 'document.visibilityState')) === 'visible', 5000);
  await expectMusic(p, 'shown again');

  // The page's mute button, and again.
  const mute = JSON.parse(await js(p, 'JSON.stringify(document.getElementById("tool-sound").getBoundingClientRect())'));
  const at = { x: mute.x + mute.width / 2, y: mute.y + mute.height / 2 };
  await tapAt(p, at);
  if (await js(p, 'Module.muted === true')) ok('the mute button mutes');
  else fail('the mute button does not set Module.muted');
  await expectSilent(p, 'muted');
  await tapAt(p, at);
  await expectMusic(p, 'unmuted');
});
