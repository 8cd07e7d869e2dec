// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Runs inside the game's JavaScript before start-up (linked with --pre-js): the data folder in the
// browser's lasting storage and who may write it, saving when the page is hidden, and the game's
// loop. The sound is in sound.js. Every call between the page and the game is listed in
// src/backends/web/page_api.h.

// --- the data folder ---------------------------------------------------------------------------
// The settings and the kept game live in /data, a folder in memory; the browser's lasting storage
// (an IndexedDB database named after the folder, one record per file: its contents, mode and time)
// holds their copy. The copy is read in before main() runs, and written whenever the game has
// written a file.
//
// Every write ends, within OXTAVEL_WRITE_LIMIT, as stored or failed: a transaction that is aborted
// (the browser refuses it for lack of room), fails, or does not answer in time counts as failed,
// and one that did not answer is aborted, so that it can never land later over a newer one. One
// write runs at a time, in the order asked; each holds the files as they were when it started. A
// failed write is said once and never stops the game or the next write, which tries again.
//
// Each write holds only the files this tab changed: those that differ from what the storage holds
// as far as this tab knows (what it read at start and what it wrote since). So a tab never writes
// back settings or a kept game that another tab stored meanwhile, and never removes a file that it
// did not remove itself.
//
// One tab at a time owns the storage (a lock of the browser's, held while the tab is shown). A
// second tab of the game reads the settings but does not write them; it waits for the lock, and
// takes over once the first has closed. Phones freeze hidden tabs, locks and all: the owner gives
// the lock up once hidden and its last write is done, takes it up again for a write or when shown,
// and a tab that finds another one holding it has lost the storage: it says so, stops writing, and
// waits for its turn again.
var OXTAVEL_DB = '/data';
var OXTAVEL_DB_STORE = 'FILE_DATA';
var OXTAVEL_DB_VERSION = 21;
var OXTAVEL_WRITE_LIMIT = 2000;
// Reading at start may take longer on a slow phone; a read that never ends leaves the tab without
// lasting storage (it then never writes: it does not know what it would write over).
var OXTAVEL_READ_LIMIT = 10000;
var OXTAVEL_LOCK = 'oxtavel-data';

var oxtavelOwner = null;     // null while asking, then true (this tab writes) or false
var oxtavelHolding = false;  // the lock is held now
var oxtavelReadOk = false;   // the stored copy was read: writing it is allowed
var oxtavelKnown = {};       // path -> Uint8Array, the files as the storage holds them
var oxtavelDb = null;

function oxtavelSay(hook, arg) {
  if (Module[hook]) {
    try { Module[hook](arg); } catch (e) { console.warn('oxtavel: ' + hook + ':', e); }
  }
}

function oxtavelStorageFailed(what, err) {
  console.warn('oxtavel: ' + what + ':', err && (err.name || err.message) ? (err.name + ': ' + err.message) : err);
  oxtavelSay('onStorageLost');
}

// The database, opened once (made as emscripten's IDBFS makes it, so either reads the other's).
function oxtavelOpenDb(then) {
  if (oxtavelDb) return then(null, oxtavelDb);
  var request;
  try {
    request = indexedDB.open(OXTAVEL_DB, OXTAVEL_DB_VERSION);
  } catch (e) {
    return then(e);
  }
  request.onupgradeneeded = function () {
    var db = request.result;
    var store = db.objectStoreNames.contains(OXTAVEL_DB_STORE) ?
      request.transaction.objectStore(OXTAVEL_DB_STORE) : db.createObjectStore(OXTAVEL_DB_STORE);
    if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
  };
  request.onsuccess = function () {
    var db = request.result;
    // Another version of the page upgrading the database, or the browser closing it: opened anew
    // by the next write.
    db.onversionchange = function () { db.close(); if (oxtavelDb === db) oxtavelDb = null; };
    db.onclose = function () { if (oxtavelDb === db) oxtavelDb = null; };
    oxtavelDb = db;
    then(null, db);
  };
  request.onerror = function (e) { e.preventDefault(); then(request.error || new Error('the database did not open')); };
  request.onblocked = function () { /* waits for the other connection; the time limit counts */ };
}

// `then(err)` once, the first of: the work's own answer (it calls `finish(err)`), or `limit` ms
// (an error). `finish.over` tells the work that its answer is no longer waited for.
function oxtavelLimited(limit, work, then) {
  var timer = null;
  var finish = function (err) {
    if (finish.over) return;
    finish.over = true;
    clearTimeout(timer);
    then(err);
  };
  finish.over = false;
  timer = setTimeout(function () { finish(new Error('no answer within ' + limit + ' ms')); }, limit);
  try {
    work(finish);
  } catch (e) {
    finish(e);
  }
}

// Reads the stored copy into /data (at start, before main()).
function oxtavelRead(then) {
  oxtavelLimited(OXTAVEL_READ_LIMIT, function (finish) {
    oxtavelOpenDb(function (err, db) {
      if (err) return finish(err);
      var tx = db.transaction([OXTAVEL_DB_STORE], 'readonly');
      var store = tx.objectStore(OXTAVEL_DB_STORE);
      var keys = store.getAllKeys();
      var values = store.getAll();
      tx.oncomplete = function () {
        if (finish.over) return;
        try {
          keys.result.forEach(function (path, i) {
            var entry = values.result[i];
            path = String(path);
            if (path.indexOf(OXTAVEL_DB + '/') !== 0 || !entry) return;
            if (FS.isDir(entry.mode)) {
              FS.mkdirTree(path, entry.mode);
            } else if (FS.isFile(entry.mode) && entry.contents) {
              var bytes = new Uint8Array(entry.contents);
              FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
              FS.writeFile(path, bytes);
              FS.chmod(path, entry.mode);
              var time = entry.timestamp instanceof Date ? entry.timestamp.getTime() : Date.now();
              FS.utime(path, time, time);
              oxtavelKnown[path] = bytes.slice();
            }
          });
          finish(null);
        } catch (e) {
          finish(e);
        }
      };
      tx.onabort = tx.onerror = function (e) { if (e) e.preventDefault(); finish(tx.error || new Error('the read was aborted')); };
    });
  }, then);
}

// The files under /data now: path -> { contents, mode, time }.
function oxtavelFiles() {
  var files = {};
  var walk = function (dir) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var stat = FS.stat(path);
      if (FS.isDir(stat.mode)) {
        walk(path);
      } else if (FS.isFile(stat.mode)) {
        files[path] = { contents: FS.readFile(path), mode: stat.mode, time: stat.mtime };
      }
    });
  };
  walk(OXTAVEL_DB);
  return files;
}

function oxtavelSame(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

// One write of what this tab changed: `then(err)` within OXTAVEL_WRITE_LIMIT.
function oxtavelWrite(then) {
  var files;
  try {
    files = oxtavelFiles();
  } catch (e) {
    return then(e);
  }
  var put = Object.keys(files).filter(function (path) { return !oxtavelSame(files[path].contents, oxtavelKnown[path]); });
  var gone = Object.keys(oxtavelKnown).filter(function (path) { return !files[path]; });
  if (!put.length && !gone.length) return then(null);
  var tx = null;
  oxtavelLimited(OXTAVEL_WRITE_LIMIT, function (finish) {
    oxtavelOpenDb(function (err, db) {
      if (finish.over) return;
      if (err) return finish(err);
      tx = db.transaction([OXTAVEL_DB_STORE], 'readwrite');
      var store = tx.objectStore(OXTAVEL_DB_STORE);
      put.forEach(function (path) {
        var f = files[path];
        store.put({ timestamp: f.time instanceof Date ? f.time : new Date(f.time), mode: f.mode, contents: f.contents }, path);
      });
      gone.forEach(function (path) { store.delete(path); });
      tx.oncomplete = function () {
        put.forEach(function (path) { oxtavelKnown[path] = files[path].contents; });
        gone.forEach(function (path) { delete oxtavelKnown[path]; });
        finish(null);
      };
      // A write refused for lack of room is an aborted transaction; the request's own error
      // comes first and aborts it.
      tx.onabort = function () { finish(tx.error || new Error('the write was aborted')); };
      tx.onerror = function (e) { e.preventDefault(); e.stopPropagation(); if (tx) try { tx.abort(); } catch (x) { /* over */ } };
    });
  }, function (err) {
    // A write that has not answered is called off: it must never land after a newer one.
    if (err && tx) try { tx.abort(); } catch (e) { /* it ended meanwhile */ }
    then(err);
  });
}

// --- who owns the storage ---
var oxtavelLockRelease = null;
var oxtavelWaiting = false;  // a request for the lock waits in the browser's queue

// Takes the lock if it is free: `then(true)` with the lock held, `then(false)` if another tab
// holds it. Held until oxtavelLetGo().
function oxtavelTakeLock(then) {
  if (oxtavelHolding) return then(true);
  navigator.locks.request(OXTAVEL_LOCK, { ifAvailable: true }, function (lock) {
    if (!lock) { then(false); return null; }
    oxtavelHolding = true;
    then(true);
    return new Promise(function (release) { oxtavelLockRelease = release; });
  }).catch(function (e) { console.warn('oxtavel: no lock:', e); then(true); });
}
function oxtavelLetGo() {
  if (!oxtavelHolding || !oxtavelLockRelease) return;
  oxtavelHolding = false;
  var release = oxtavelLockRelease;
  oxtavelLockRelease = null;
  release();
}
// Waits in the browser's queue for the lock; once it comes this tab owns the storage again and
// writes what it changed.
function oxtavelWaitForLock() {
  if (oxtavelWaiting) return;
  oxtavelWaiting = true;
  navigator.locks.request(OXTAVEL_LOCK, function () {
    oxtavelWaiting = false;
    oxtavelHolding = true;
    var was = oxtavelOwner;
    oxtavelOwner = true;
    if (was === false) oxtavelSay('onStorageOwned');
    if (Module.calledRun) Module.oxtavelStore(oxtavelIdle);
    return new Promise(function (release) { oxtavelLockRelease = release; });
  }).catch(function (e) { oxtavelWaiting = false; console.warn('oxtavel: no lock:', e); });
}
// Another tab holds the storage: this one writes nothing until it gets its turn.
function oxtavelLost() {
  if (oxtavelOwner !== false) {
    oxtavelOwner = false;
    oxtavelSay('onStorageElsewhere');
  }
  oxtavelWaitForLock();
}

function oxtavelClaimStorage(answer) {
  var settled = false;
  var settle = function (owner) {
    if (settled) return;
    settled = true;
    oxtavelOwner = owner;
    answer();
  };
  try {
    if (navigator.locks && navigator.locks.request) {
      // A reload's page may ask a moment before the page it replaces has let go: it asks again
      // for a second before it leaves the storage to another tab.
      var tries = 0;
      var ask = function () {
        oxtavelTakeLock(function (got) {
          if (!got && ++tries < 5) return setTimeout(ask, 250);
          settle(got);
          if (!got) oxtavelLost();
        });
      };
      ask();
      return;
    }
    if (typeof BroadcastChannel === 'function') {
      // No locks (an insecure address): the tab that was here first answers a newcomer, and says
      // when it closes; then the tabs that wait ask again, and the first to ask takes over.
      var channel = new BroadcastChannel(OXTAVEL_LOCK);
      var asking = null;
      var claim = function () {
        channel.postMessage('who');
        asking = setTimeout(function () {
          asking = null;
          if (!settled) { settle(true); return; }
          if (oxtavelOwner === false) {
            oxtavelOwner = true;
            channel.postMessage('mine');
            oxtavelSay('onStorageOwned');
            if (Module.calledRun) Module.oxtavelStore();
          }
        }, 150 + Math.random() * 100);
      };
      channel.onmessage = function (e) {
        if (e.data === 'who' && oxtavelOwner) channel.postMessage('mine');
        if (e.data === 'mine') {
          if (asking) { clearTimeout(asking); asking = null; }
          if (!settled) settle(false);
        }
        if (e.data === 'bye' && oxtavelOwner === false && !asking) claim();
      };
      window.addEventListener('pagehide', function () { if (oxtavelOwner) channel.postMessage('bye'); });
      claim();
      return;
    }
  } catch (e) { /* neither: this tab owns it */ }
  settle(true);
}

Module.arguments = Module.arguments || ['--data-dir', '/data'];
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(OXTAVEL_DB);
  addRunDependency('oxtavel-owner');
  oxtavelClaimStorage(function () {
    if (oxtavelOwner === false) oxtavelSay('onStorageElsewhere');
    removeRunDependency('oxtavel-owner');
  });
  if (typeof indexedDB === 'undefined' || !indexedDB) {
    oxtavelStorageFailed('no lasting storage', 'no IndexedDB');
    return;
  }
  addRunDependency('oxtavel-data');
  oxtavelRead(function (err) {
    if (err) oxtavelStorageFailed('the stored settings could not be read', err);
    else oxtavelReadOk = true;
    removeRunDependency('oxtavel-data');
  });
  // Asked once; a browser that grants it keeps the storage when it runs short of room.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
});

// Stores what changed in /data: one write runs at a time, and a request made while one runs
// starts another after it, so the last written files always reach the storage (or are said to
// have failed). `done` runs once that write has ended, stored or not. A tab that does not own the
// storage, or could not read it, stores nothing.
var oxtavelStoring = false;
var oxtavelStoreAgain = false;
var oxtavelStoreWaiting = [];
function oxtavelStoreEnded() {
  oxtavelStoring = false;
  if (oxtavelStoreAgain) {
    oxtavelStoreAgain = false;
    Module.oxtavelStore();
    return;
  }
  var waiting = oxtavelStoreWaiting;
  oxtavelStoreWaiting = [];
  waiting.forEach(function (f) { f(); });
  oxtavelIdle();
}
Module.oxtavelStore = function (done) {
  if (done) oxtavelStoreWaiting.push(done);
  if (oxtavelStoring) {
    oxtavelStoreAgain = true;
    return;
  }
  if (!oxtavelOwner || !oxtavelReadOk) {
    oxtavelStoreEnded();
    return;
  }
  oxtavelStoring = true;
  var write = function () {
    oxtavelWrite(function (err) {
      if (err) oxtavelStorageFailed('the settings could not be stored', err);
      oxtavelStoreEnded();
    });
  };
  if (oxtavelHolding || !(navigator.locks && navigator.locks.request)) return write();
  // The lock was given up while hidden: taken up again for this write, unless another tab has it.
  oxtavelTakeLock(function (got) {
    if (got) return write();
    oxtavelLost();
    oxtavelStoreEnded();
  });
};

// A hidden tab gives the lock up once nothing is left to write (a frozen tab must not keep it);
// shown again, it takes it up again or learns that another tab has it.
function oxtavelIdle() {
  if (document.visibilityState === 'hidden' && !oxtavelStoring && oxtavelOwner) oxtavelLetGo();
}
document.addEventListener('visibilitychange', function () {
  if (!(navigator.locks && navigator.locks.request) || oxtavelOwner === null) return;
  if (document.visibilityState === 'hidden') {
    // The hidden page's save (below) starts its write first; the lock goes once it has ended.
    setTimeout(oxtavelIdle, 0);
  } else if (oxtavelOwner) {
    oxtavelTakeLock(function (got) { if (!got) oxtavelLost(); });
  }
});

// The game has ended (Exit): its settings were saved; once they are stored (or have failed) the
// page offers another game.
Module.oxtavelEnded = function () {
  var said = false;
  var say = function () {
    if (said) return;
    said = true;
    oxtavelSay('onGameEnded');
  };
  Module.oxtavelStore(say);
  // A write ends within its limit; the panel never waits for more.
  setTimeout(say, OXTAVEL_WRITE_LIMIT + 500);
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
