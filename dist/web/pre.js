// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Runs inside the game's JavaScript before start-up (linked with --pre-js): the data folder in the
// browser's lasting storage, its stores, and sound that starts with the player's first input.

// The settings live in /data; its stored copy is read in before main() runs.
Module.arguments = Module.arguments || ['--data-dir', '/data'];
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('oxtavel-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('oxtavel: the stored settings could not be read:', err);
    removeRunDependency('oxtavel-data');
  });
});

// Stores /data; one store runs at a time, and a request made while one runs starts another after
// it, so the last written files always reach the storage. `done` runs once that has happened.
var oxtavelStoring = false;
var oxtavelStoreAgain = false;
var oxtavelStoreWaiting = [];
Module.oxtavelStore = function (done) {
  if (done) oxtavelStoreWaiting.push(done);
  if (oxtavelStoring) {
    oxtavelStoreAgain = true;
    return;
  }
  oxtavelStoring = true;
  FS.syncfs(false, function (err) {
    if (err) console.warn('oxtavel: the settings could not be stored:', err);
    oxtavelStoring = false;
    if (oxtavelStoreAgain) {
      oxtavelStoreAgain = false;
      Module.oxtavelStore();
      return;
    }
    var waiting = oxtavelStoreWaiting;
    oxtavelStoreWaiting = [];
    waiting.forEach(function (f) { f(); });
  });
};

// The game has ended (Exit): its settings were saved; once they are stored the page may offer
// another game.
Module.oxtavelEnded = function () {
  Module.oxtavelStore(function () {
    if (Module.onGameEnded) Module.onGameEnded();
  });
};

// Browsers keep sound off until the page is used: the sound library calls this with its audio
// context, which is resumed by the first key, click or touch.
function autoResumeAudioContext(ctx) {
  var resume = function () {
    if (ctx.state === 'suspended') ctx.resume();
  };
  ['keydown', 'mousedown', 'touchstart', 'pointerdown'].forEach(function (name) {
    document.addEventListener(name, resume, true);
  });
}

// The game sleeps between its ticks, up to a second while the picture stays still, and the
// player's input ends the sleep early. The game goes on from a task of its own, after the event
// has reached every listener: SDL's listeners have queued it by then, and the game takes it.
// Only the latest wait may be ended: a wake-up meant for an earlier one does nothing.
var oxtavelWaitEnd = null;
Module.oxtavelWait = function (ms) {
  return new Promise(function (resolve) {
    var timer;
    var end = function () {
      if (oxtavelWaitEnd !== end) return;
      oxtavelWaitEnd = null;
      clearTimeout(timer);
      resolve();
    };
    oxtavelWaitEnd = end;
    timer = setTimeout(end, ms);
  });
};
function oxtavelInput(e) {
  // A mouse moving with no button down is no stylus: the game has nothing to do for it.
  if (e.type === 'mousemove' && !e.buttons) return;
  var end = oxtavelWaitEnd;
  if (end) setTimeout(end, 0);
}
['keydown', 'keyup', 'mousedown', 'mouseup', 'mousemove', 'touchstart', 'touchmove', 'touchend',
 'touchcancel', 'focus', 'blur', 'visibilitychange', 'gamepadconnected', 'gamepaddisconnected'
].forEach(function (name) {
  window.addEventListener(name, oxtavelInput, { capture: true, passive: true });
});
