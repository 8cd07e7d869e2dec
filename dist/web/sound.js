// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The page's sound, inside the game's JavaScript (linked with --pre-js, like pre.js): a Web Audio
// context that plays the frames the game's own mixer renders (oxtavel_sound_render, see
// src/backends/web/page_api.h), made at the player's first input, suspended while the page is
// hidden or muted and resumed after.
//
// Browsers keep sound off until the page is used: a finger's input counts at its end (touchend,
// pointerup, click), a key at keydown. Making a browser's first audio context also takes a long
// while (its audio service starts then: about 200 ms of the page's thread in Chromium), and no
// sound could play before that input anyway: so the context is made at the first input, not at
// start. Until it runs nothing is pulled from the mixer, and the music waits where it is.
//
// A ScriptProcessorNode pulls the frames on the page's thread: it needs nothing of the host (an
// audio worklet needs a secure address, and shared memory needs cross-origin isolation), so the
// sound plays from any static host and from the zip.
var oxtavelSoundRate = 0;      // the mixer's rate, once the game has opened its sound output
var oxtavelSoundAsked = false; // the player's first input has come
var oxtavelAudio = null;       // the context, once made
var OXTAVEL_SOUND_FRAMES = 1024;  // per pull: about 46 ms at the game's 22050 Hz

function oxtavelSoundWanted() { return !Module.muted && document.visibilityState !== 'hidden'; }

// The context at the mixer's own rate (the browser resamples to its device), with the node that
// pulls the mixer's frames into it. A browser that cannot make one at that rate plays none.
function oxtavelMakeAudio() {
  var Context = typeof AudioContext !== 'undefined' ? AudioContext : null;
  var ctx = null;
  try {
    if (Context) ctx = new Context({ sampleRate: oxtavelSoundRate });
  } catch (e) {
    ctx = null;
  }
  if (!ctx || ctx.sampleRate !== oxtavelSoundRate) {
    if (ctx) ctx.close();
    console.warn('oxtavel: no sound at ' + oxtavelSoundRate + ' Hz in this browser; playing without it');
    return null;
  }
  var node = ctx.createScriptProcessor(OXTAVEL_SOUND_FRAMES, 0, 2);
  node.onaudioprocess = function (e) {
    var out = e.outputBuffer;
    var n = out.length;
    if (ABORT || !Module.calledRun) {
      out.getChannelData(0).fill(0);
      out.getChannelData(1).fill(0);
      return;
    }
    var at = Module._oxtavel_sound_render(n) >> 2;
    out.getChannelData(0).set(HEAPF32.subarray(at, at + n));
    out.getChannelData(1).set(HEAPF32.subarray(at + n, at + 2 * n));
  };
  node.connect(ctx.destination);
  ctx.oxtavelNode = node;  // kept: a node nothing refers to may be collected
  return ctx;
}

// Brings the sound where the page wants it: made once the player has asked and the game has
// opened its output, running while shown and not muted, suspended otherwise.
function oxtavelSound() {
  if (!oxtavelAudio) {
    if (!oxtavelSoundAsked || !oxtavelSoundRate || !oxtavelSoundWanted()) return;
    oxtavelAudio = oxtavelMakeAudio();
    if (!oxtavelAudio) {
      oxtavelSoundRate = 0;  // asked once: no second warning
      return;
    }
  }
  var ctx = oxtavelAudio;
  if (oxtavelSoundWanted()) {
    if (ctx.state === 'suspended') ctx.resume().catch(function () {});
  } else if (ctx.state === 'running') {
    ctx.suspend().catch(function () {});
  }
}

Module.oxtavelSoundOpened = function (rate) {
  oxtavelSoundRate = rate;
  oxtavelSound();
};
// The page's mute button calls this after setting Module.muted.
Module.oxtavelSoundChanged = oxtavelSound;
Module.oxtavelSoundState = function () { return oxtavelAudio ? oxtavelAudio.state : 'suspended'; };

['touchend', 'pointerup', 'click', 'keydown'].forEach(function (name) {
  document.addEventListener(name, function (e) {
    if (e.isTrusted) oxtavelSoundAsked = true;
    oxtavelSound();
  }, true);
});
// Coming back to the page is no input: it resumes a context the player has already started.
document.addEventListener('visibilitychange', oxtavelSound);
