// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Runs inside the game's JavaScript before start-up (linked with --pre-js): the player's input for
// the page's back end (src/backends/web/web_backend.cpp). The keyboard on the window, the mouse and
// touches on the canvas (Module.canvas), the window's focus, the page's visibility and the game
// controllers are handed to the game as they come, through the functions that
// src/backends/web/page_api.h lists; the game takes them at its next step, which pre.js's listeners
// bring forward. The listeners start when the game opens its window (Module.oxtavelListen).

// Keys whose browser actions (moving the focus, scrolling, the browser's own use of F1 to F15)
// would fight the game; any key with Ctrl held is the game's too.
var OXTAVEL_NAV_KEYS = /^(Backspace|Tab|Arrow(Left|Up|Right|Down)|F([1-9]|1[0-5]))$/;

Module.oxtavelListen = function () {
  if (Module.oxtavelListening) return;
  Module.oxtavelListening = true;
  var canvas = Module.canvas;
  var down = {};  // KeyboardEvent.code -> the keyCode and location it was pressed with

  // --- the keyboard ---
  // A key goes to the game once pressed and once let go (a press while held is the browser's
  // repeat); a key the browser cannot name is left out.
  function key(e, pressed) {
    if (!e.code || e.code === 'Unidentified') return;
    var repeat = 0;
    if (pressed) {
      repeat = down[e.code] ? 1 : 0;
      down[e.code] = [e.keyCode | 0, e.location | 0];
    } else {
      if (!down[e.code]) return;
      delete down[e.code];
    }
    Module._oxtavel_key(e.keyCode | 0, e.location | 0, pressed ? 1 : 0, repeat, (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0));
    if (!pressed || OXTAVEL_NAV_KEYS.test(e.code) || e.ctrlKey) e.preventDefault();
  }
  // After the page's own listeners, which may keep a key from the game (the About box's Escape).
  window.addEventListener('keydown', function (e) { key(e, true); });
  window.addEventListener('keyup', function (e) { key(e, false); });

  // --- the stylus: the mouse and touches on the canvas, as the screen's pixels ---
  function pixel(clientX, clientY) {
    var r = canvas.getBoundingClientRect();
    return [Math.trunc(Math.trunc(clientX - r.left) * canvas.width / r.width),
            Math.trunc(Math.trunc(clientY - r.top) * canvas.height / r.height)];
  }
  function mouse(kind, e) {
    var p = pixel(e.clientX, e.clientY);
    Module._oxtavel_mouse(kind, e.button, p[0], p[1]);
  }
  canvas.addEventListener('mousedown', function (e) {
    mouse(0, e);
    e.preventDefault();
  });
  canvas.addEventListener('mousemove', function (e) { mouse(1, e); });
  // A press on the canvas may be let go anywhere.
  document.addEventListener('mouseup', function (e) {
    mouse(2, e);
    if (e.target === canvas) e.preventDefault();
  });
  // The touches' own events count; the browser's mouse events made up from them are kept away.
  function touch(kind, e) {
    for (var i = 0; i < e.changedTouches.length; i++) {
      var t = e.changedTouches[i];
      var p = pixel(t.clientX, t.clientY);
      Module._oxtavel_touch(kind, t.identifier, p[0], p[1]);
    }
    if (kind !== 1 && e.cancelable) e.preventDefault();
  }
  canvas.addEventListener('touchstart', function (e) { touch(0, e); }, { passive: false });
  canvas.addEventListener('touchmove', function (e) { touch(1, e); }, { passive: true });
  canvas.addEventListener('touchend', function (e) { touch(2, e); }, { passive: false });
  canvas.addEventListener('touchcancel', function (e) { touch(2, e); }, { passive: false });

  // --- the window's focus and the page's visibility ---
  window.addEventListener('focus', function (e) {
    if (e.target === window) Module._oxtavel_focus(1);
  });
  window.addEventListener('blur', function (e) {
    if (e.target !== window) return;
    // Keys let go in another window are never seen here: they are let go now.
    Object.keys(down).forEach(function (code) {
      var was = down[code];
      delete down[code];
      Module._oxtavel_key(was[0], was[1], 0, 0, 0);
    });
    Module._oxtavel_focus(0);
  });
  document.addEventListener('visibilitychange', function () {
    Module._oxtavel_visible(document.visibilityState === 'hidden' ? 0 : 1);
  });

  // --- game controllers ---
  // The game looks at them once a frame while one is connected.
  function pads() { Module._oxtavel_pad(-1, 0, 0, Module.oxtavelPollPads()); }
  window.addEventListener('gamepadconnected', pads);
  window.addEventListener('gamepaddisconnected', pads);
};

// Each controller's buttons and stick as last seen, by its index.
var oxtavelPads = {};
Module.oxtavelPollPads = function () {
  var pads = navigator.getGamepads ? navigator.getGamepads() : [];
  var now = {};
  var count = 0;
  for (var i = 0; i < pads.length; i++) {
    if (pads[i] && pads[i].connected) {
      now[pads[i].index] = pads[i];
      count++;
    }
  }
  // A controller plugged out lets go of what it held.
  Object.keys(oxtavelPads).forEach(function (index) {
    if (now[index]) return;
    var was = oxtavelPads[index];
    delete oxtavelPads[index];
    was.buttons.forEach(function (held, b) { if (held) Module._oxtavel_pad(0, b, 0, count); });
    was.axes.forEach(function (v, a) { if (v) Module._oxtavel_pad(1, a, 0, count); });
  });
  Object.keys(now).forEach(function (index) {
    var pad = now[index];
    var was = oxtavelPads[index] || (oxtavelPads[index] = { buttons: [], axes: [0, 0] });
    for (var b = 0; b < pad.buttons.length; b++) {
      var held = !!pad.buttons[b].pressed;
      if (held !== !!was.buttons[b]) Module._oxtavel_pad(0, b, held ? 1 : 0, count);
      was.buttons[b] = held;
    }
    for (var a = 0; a < 2 && a < pad.axes.length; a++) {
      var v = Math.trunc(32767 * Math.max(-1, Math.min(1, pad.axes[a])));
      if (v !== was.axes[a]) Module._oxtavel_pad(1, a, v, count);
      was.axes[a] = v;
    }
  });
  return count;
};
