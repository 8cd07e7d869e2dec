// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Runs inside the game's JavaScript before start-up (linked with --pre-js): the data folder in the
// browser's lasting storage and who may write it, saving when the page is hidden, and the game's
// loop. The sound is in sound.js. Every call between the page and the game is listed in
// src/backends/web/page_api.h.

// --- the data folder ---------------------------------------------------------------------------
// The settings live in /data; its stored copy is read in before main() runs. One tab at a time
// owns the stored copy: a second tab of the game reads it but never writes it, so it cannot
// overwrite the first one's saves with older settings.
var oxtavelOwner = null;  // null while asking, then true or false
var oxtavelStorageOk = true;
function oxtavelStorageFailed(what, err) {
  console.warn('oxtavel: ' + what + ':', err);
  if (oxtavelStorageOk && Module.onStorageLost) Module.onStorageLost();
  oxtavelStorageOk = false;
}
function oxtavelClaimStorage(answer) {
  var settled = false;
  var settle = function (owner) {
    if (settled) return;
    settled = true;
    oxtavelOwner = owner;
    if (!owner && Module.onStorageElsewhere) Module.onStorageElsewhere();
    answer();
  };
  try {
    if (navigator.locks && navigator.locks.request) {
      // Held until the tab closes (or the browser ends it). A reload's page may ask a moment
      // before the page it replaces has let go: it asks again for a second before giving up.
      var tries = 0;
      var ask = function () {
        navigator.locks.request('oxtavel-data', { ifAvailable: true }, function (lock) {
          if (!lock && ++tries < 5) {
            setTimeout(ask, 250);
            return null;
          }
          settle(!!lock);
          return lock ? new Promise(function () {}) : null;
        }).catch(function () { settle(true); });
      };
      ask();
      return;
    }
    if (typeof BroadcastChannel === 'function') {
      // No locks (an insecure address): the tab that was here first answers a newcomer.
      var channel = new BroadcastChannel('oxtavel-data');
      channel.onmessage = function (e) {
        if (e.data === 'who' && oxtavelOwner) channel.postMessage('mine');
        if (e.data === 'mine') settle(false);
      };
      channel.postMessage('who');
      setTimeout(function () { settle(true); }, 150);
      return;
    }
  } catch (e) { /* neither: this tab owns it */ }
  settle(true);
}

Module.arguments = Module.arguments || ['--data-dir', '/data'];
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  addRunDependency('oxtavel-owner');
  oxtavelClaimStorage(function () { removeRunDependency('oxtavel-owner'); });
  // Every write to the stored copy goes through here (the page's stores, and the storage's own
  // sync when the game syncs a file): a tab that does not own the storage never writes it.
  var syncfs = IDBFS.syncfs;
  IDBFS.syncfs = function (mount, populate, callback) {
    if (!populate && (!oxtavelOwner || !oxtavelStorageOk)) {
      callback(null);
      return;
    }
    syncfs.apply(this, arguments);
  };
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    oxtavelStorageFailed('no lasting storage', e);
    return;
  }
  addRunDependency('oxtavel-data');
  FS.syncfs(true, function (err) {
    if (err) oxtavelStorageFailed('the stored settings could not be read', err);
    removeRunDependency('oxtavel-data');
  });
  // Asked once; a browser that grants it keeps the storage when it runs short of room.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
});

// Stores /data; one store runs at a time, and a request made while one runs starts another after
// it, so the last written files always reach the storage. `done` runs once that has happened. A
// tab that does not own the storage, or has none, stores nothing.
var oxtavelStoring = false;
var oxtavelStoreAgain = false;
var oxtavelStoreWaiting = [];
Module.oxtavelStore = function (done) {
  if (done) oxtavelStoreWaiting.push(done);
  if (!oxtavelOwner || !oxtavelStorageOk) {
    var now = oxtavelStoreWaiting;
    oxtavelStoreWaiting = [];
    now.forEach(function (f) { f(); });
    return;
  }
  if (oxtavelStoring) {
    oxtavelStoreAgain = true;
    return;
  }
  oxtavelStoring = true;
  FS.syncfs(false, function (err) {
    if (err) oxtavelStorageFailed('the settings could not be stored', err);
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

// A hidden page may be closed, or killed by a phone short of memory, without another word: the
// game saves everything and the write starts at once. The game itself plays on, as a minimised
// window's does.
function oxtavelHidden(e) {
  if (e.type === 'visibilitychange' && document.visibilityState !== 'hidden') return;
  if (!Module.calledRun || ABORT) return;
  Module._oxtavel_hidden();
}
['visibilitychange', 'pagehide', 'freeze'].forEach(function (name) {
  document.addEventListener(name, oxtavelHidden, true);
});
window.addEventListener('pagehide', oxtavelHidden, true);

// --- the game's loop ----------------------------------------------------------------------------
// The game runs a step at a time from the browser's own loop: each step handles what is ready and
// names the time until its next tick (up to a second while the picture stays still); the player's
// input brings the step sooner. The step runs from a task of its own, after the event has reached
// every listener: the page's input listeners (input.js) have handed it to the game by then. Only
// the latest wait may end: a wake-up meant for an earlier one does nothing. The wake-up is a posted message,
// not a timer: while a touch begins the browser holds timers back (by about a tenth of a second),
// and a button's press would wait for them. A hidden page whose picture stands still sleeps until
// it is shown again or input comes: nothing to show, nothing to do.
var oxtavelWaitEnd = null;
Module.oxtavelWait = function (ms, still) {
  var timer = null;
  var end = function () {
    if (oxtavelWaitEnd !== end) return;
    oxtavelWaitEnd = null;
    if (timer !== null) clearTimeout(timer);
    if (!ABORT) Module._oxtavel_step();
  };
  oxtavelWaitEnd = end;
  if (!(still && document.visibilityState === 'hidden')) timer = setTimeout(end, ms);
};
var oxtavelWakeChannel = typeof MessageChannel === 'function' ? new MessageChannel() : null;
var oxtavelWakeFor = null;
if (oxtavelWakeChannel) {
  oxtavelWakeChannel.port1.onmessage = function () {
    var end = oxtavelWakeFor;
    oxtavelWakeFor = null;
    if (end) end();
  };
}
Module.oxtavelWake = function (now) {
  var end = oxtavelWaitEnd;
  if (!end) return;
  if (now) {
    end();
  } else if (oxtavelWakeChannel) {
    if (oxtavelWakeFor === end) return;  // already on its way
    oxtavelWakeFor = end;
    oxtavelWakeChannel.port2.postMessage(0);
  } else {
    setTimeout(end, 0);
  }
};
function oxtavelInput(e) {
  // A mouse moving with no button down is no stylus: the game has nothing to do for it.
  if (e.type === 'mousemove' && !e.buttons) return;
  Module.oxtavelWake();
}
['keydown', 'keyup', 'mousedown', 'mouseup', 'mousemove', 'touchstart', 'touchmove', 'touchend',
 'touchcancel', 'focus', 'blur', 'visibilitychange', 'gamepadconnected', 'gamepaddisconnected'
].forEach(function (name) {
  window.addEventListener(name, oxtavelInput, { capture: true, passive: true });
});
