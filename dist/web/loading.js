// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The page's loading screen (#loading): a progress bar from the bytes of the game's code and data
// received so far, hidden once the game's runtime has started; a message with "Try again" when a
// file of the game fails to load, and one for a browser without WebAssembly. Also registers the
// offline worker (in the assembled site), asks it for a new version while the page is open, and
// tells the page when one is ready and when the page can be played offline.
// Runs in the page's head before anything else, so it sees every failure.
(function () {
  'use strict';

  // The offline worker's file; written by the site's assembly (the build tree has none).
  var SERVICE_WORKER = '';

  var hasWasm = typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';
  var running = false;
  var failed = false;

  // The game's code and data: their preload links name them, and the assembly adds their sizes.
  function preloaded(ext) {
    return document.querySelector('link[rel="preload"][href$="' + ext + '"]');
  }
  var wasmLink = preloaded('.wasm');
  var dataLink = preloaded('.data');
  var wasmSize = wasmLink ? Number(wasmLink.getAttribute('data-size')) || 0 : 0;
  var dataSize = dataLink ? Number(dataLink.getAttribute('data-size')) || 0 : 0;
  var wasmGot = 0;
  var dataGot = 0;

  function part(selector) {
    var box = document.getElementById('loading');
    return box && (selector ? box.querySelector(selector) : box);
  }

  function showProgress() {
    if (failed || running) return;
    var total = wasmSize + dataSize;
    if (!total) return;
    var done = Math.min(wasmGot, wasmSize || wasmGot) + Math.min(dataGot, dataSize || dataGot);
    var percent = Math.min(100, Math.floor((100 * done) / total));
    var fill = part('.fill');
    var bar = part('.bar');
    var note = part('.note');
    if (fill) fill.style.width = percent + '%';
    if (bar) bar.setAttribute('aria-valuenow', String(percent));
    if (note) note.textContent = percent < 100 ? 'Loading\u2026 ' + percent + '%' : 'Starting\u2026';
  }

  // Shows a message in place of the progress bar; "Try again" loads the page anew.
  function showMessage(text, offerRetry) {
    var box = part();
    // Until the page has been read to its end the box may be there without its parts.
    if (!box || document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', function () { showMessage(text, offerRetry); });
      return;
    }
    box.hidden = false;
    box.className = 'failed';
    box.setAttribute('role', 'alert');
    part('.note').textContent = text;
    var retry = part('button');
    retry.hidden = !offerRetry;
    if (offerRetry) {
      retry.onclick = function () { location.reload(); };
      retry.focus();
    }
    document.documentElement.setAttribute('data-load', 'failed');
  }

  function fail(why) {
    if (failed || running || !hasWasm) return;
    failed = true;
    if (why) console.error('The game could not be loaded:', why);
    showMessage('The game could not be loaded. Check the connection, then try again.', true);
  }

  function started() {
    if (running || failed) return;
    running = true;
    document.documentElement.setAttribute('data-load', 'running');
    // The game draws its first picture as soon as main() runs; the screen goes at the next frame.
    requestAnimationFrame(function () {
      var box = part();
      if (box) box.hidden = true;
    });
  }

  if (!hasWasm) {
    failed = true;
    showMessage('This browser cannot run the game: it has no WebAssembly. Please open the page ' +
                'in a current web browser.', false);
  }

  // A file that does not arrive: the game's script (a load error reaches the window only while
  // capturing), or an error thrown while the data or code is fetched, before the game runs.
  window.addEventListener('error', function (e) {
    var t = e.target;
    if (t && t !== window && (t.tagName === 'SCRIPT' || t.tagName === 'LINK') && /\.(js|wasm|data)$/.test(t.src || t.href || '')) {
      fail('no ' + (t.src || t.href));
    } else if (t === window || !t) {
      fail(e.message);
    }
  }, true);
  window.addEventListener('unhandledrejection', function (e) { fail(e.reason); });

  // The game's code is fetched and compiled as it arrives, from the start, beside everything else.
  var compiled = null;
  if (hasWasm && wasmLink) {
    compiled = fetch(wasmLink.href, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status + ' for ' + wasmLink.href);
      if (!wasmSize && !response.headers.get('Content-Encoding')) {
        wasmSize = Number(response.headers.get('Content-Length')) || 0;
      }
      var body = response.body;
      if (body && typeof TransformStream === 'function') {
        body = body.pipeThrough(new TransformStream({
          transform: function (chunk, out) {
            wasmGot += chunk.byteLength;
            showProgress();
            out.enqueue(chunk);
          },
        }));
      }
      var counted = new Response(body, { headers: { 'Content-Type': 'application/wasm' } });
      if (typeof WebAssembly.compileStreaming === 'function') return WebAssembly.compileStreaming(counted);
      return counted.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    });
    compiled.catch(fail);
  }

  // The game's Module object is made by the page's own script; its hooks are added as it is set.
  function hook(m) {
    if (!m || typeof m !== 'object' || m.oxtavelLoadingHooked) return;
    m.oxtavelLoadingHooked = true;
    var setStatus = m.setStatus;
    m.setStatus = function (text) {
      // The data file's download reports "Downloading data... (received/total)".
      var got = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (got) {
        dataGot = Number(got[1]);
        if (!dataSize) dataSize = Number(got[2]);
        showProgress();
      }
      if (setStatus) return setStatus.apply(this, arguments);
    };
    var initialized = m.onRuntimeInitialized;
    m.onRuntimeInitialized = function () {
      started();
      if (initialized) return initialized.apply(this, arguments);
    };
    var onAbort = m.onAbort;
    m.onAbort = function (what) {
      fail(what);
      if (onAbort) return onAbort.apply(this, arguments);
    };
    if (compiled && !m.instantiateWasm) {
      m.instantiateWasm = function (imports, receive) {
        compiled.then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
        }).catch(fail);
        return {};
      };
    }
  }
  var current;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    enumerable: true,
    get: function () { return current; },
    set: function (m) {
      current = m;
      hook(m);
    },
  });

  // A new version has been fetched by its worker: the page offers to reload (the event
  // "oxtavel-update", with the version and the reload in its detail). Reloading first lets the page
  // save and store the game (`before`, which calls back once that is done), then hands over to the
  // new worker, so that the page comes from its cache.
  function offerUpdate(worker) {
    var reloading = false;
    // (Reloaded once the new worker has become active: a reload asked for while it still takes
    // over is dropped.)
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (!reloading) return;
      var now = navigator.serviceWorker.controller;
      if (!now || now.state === 'activated') return location.reload();
      now.addEventListener('statechange', function () {
        if (now.state === 'activated') location.reload();
      });
    });
    var reload = function (before) {
      if (reloading) return;
      reloading = true;
      var go = function () { worker.postMessage('take-over'); };
      if (before) before(go); else go();
    };
    var tell = function (version) {
      document.documentElement.setAttribute('data-update', version || 'unknown');
      try {
        window.dispatchEvent(new CustomEvent('oxtavel-update', { detail: { version: version || '', reload: reload } }));
      } catch (e) { /* an old browser: no offer */ }
    };
    // The new worker says its version (an older one does not answer: the offer goes without it).
    var told = false;
    var once = function (version) { if (!told) { told = true; tell(version); } };
    try {
      var channel = new MessageChannel();
      channel.port1.onmessage = function (e) { once(String(e.data || '')); };
      worker.postMessage('version', [channel.port2]);
    } catch (e) { /* no channels */ }
    setTimeout(function () { once(''); }, 1000);
  }

  // Tells the page whether it can be played offline: 'ready' once this version's files are kept,
  // 'failed' when the worker could not keep them (no room left, say). The page says so.
  function offline(how) {
    document.documentElement.setAttribute('data-offline', how);
    try {
      window.dispatchEvent(new CustomEvent('oxtavel-offline', { detail: how }));
    } catch (e) { /* an old browser: the attribute says it */ }
  }
  // A worker that ends as 'redundant' without having been installed failed to keep the files.
  function watchInstall(worker, first) {
    var installed = worker.state === 'installed' || worker.state === 'activating' || worker.state === 'activated';
    if (installed && first) offline('ready');
    worker.addEventListener('statechange', function () {
      if (worker.state === 'installed' || worker.state === 'activated') {
        if (!installed && first) offline('ready');
        installed = true;
      } else if (worker.state === 'redundant' && !installed) {
        offline('failed');
      }
    });
  }

  // A page left open (a tab, an installed app) asks for a new version whenever it is shown again,
  // and every hour while it stays open.
  var CHECK_EVERY = 60 * 60 * 1000;
  function keepAsking(registration) {
    var last = Date.now();
    var ask = function () {
      last = Date.now();
      registration.update().catch(function () { /* offline: asked again later */ });
    };
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') ask();
    });
    // (A timer of its own for each hour; a sleeping phone's timers run late, so the time is read.)
    setInterval(function () { if (Date.now() - last >= CHECK_EVERY - 1000) ask(); }, 60 * 1000);
  }

  function registerWorker() {
    navigator.serviceWorker.register(SERVICE_WORKER).then(function (registration) {
      if (!registration) return;
      keepAsking(registration);
      // The first visit's worker: the page is ready offline once it has kept the files.
      var first = !navigator.serviceWorker.controller;
      var current = registration.installing || registration.waiting || registration.active;
      if (current) watchInstall(current, first);
      var offered = false;
      var offer = function (worker) {
        if (offered || !navigator.serviceWorker.controller) return;
        offered = true;
        offerUpdate(worker);
      };
      if (registration.waiting) offer(registration.waiting);
      registration.addEventListener('updatefound', function () {
        var worker = registration.installing;
        if (!worker) return;
        if (worker !== current) watchInstall(worker, first);
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed') offer(worker);
        });
      });
    }).catch(function (e) {
      console.warn('The page cannot be kept for offline play:', e);
      offline('failed');
    });
  }

  // The worker fetches the page's files once the page has loaded, so that it takes nothing from
  // the first start.
  if (SERVICE_WORKER && 'serviceWorker' in navigator) {
    window.addEventListener('load', registerWorker);
  }
}());
