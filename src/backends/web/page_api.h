// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Every call between the browser page (dist/web/index.html, pre.js and sound.js) and the game, both
// ways, listed once. The page's scripts cite this file; a call added on one side is added here.
//
// The page into the game: these C functions, exported from the WebAssembly module (cmake/web.cmake
// lists them in EXPORTED_FUNCTIONS) and called as Module._name. The page calls them from its
// event listeners and timers, between two of the game's steps.
//
// The game into the page: functions on the page's Module object, called from
// backends/web/web_backend.cpp; each is optional and does nothing when missing.
//   Module.oxtavelListen()         input.js. Starts the page's input listeners (the game's
//                                  window opens): they call the oxtavel_key ... oxtavel_pad below.
//   Module.oxtavelPollPads()       input.js. Reads the game controllers' buttons and stick, calls
//                                  oxtavel_pad for each change, and returns how many are connected.
//   Module.oxtavelWait(ms, still)  pre.js. Calls oxtavel_step after `ms`, or just after the
//                                  player's next input (a key, the mouse, a touch, the page's
//                                  buttons, focus or visibility), whichever comes first; a later
//                                  call replaces an earlier one. `still`: the picture stands
//                                  still, so a hidden page waits until it shows again or input comes.
//   Module.oxtavelStore()          pre.js. Writes what changed in the data folder to the browser's
//                                  lasting storage: one write at a time, in order, each ended
//                                  within 2 s as stored or failed (then said once; the next write
//                                  tries again); a tab that does not own the storage leaves it
//                                  alone. After every file the game writes, and after every
//                                  completed move of a game (the shell keeps game.dat then, see
//                                  shell/kept_game.cpp, KeepGameAfterMove).
//   Module.oxtavelEnded()          pre.js. The game has ended (Exit): store, then offer another.
//   Module.oxtavelAbout(version)   index.html. Shows the page's About box, headed by `version`.
//   Module.oxtavelPlaying(flag)    index.html. 1 while a game is under way, 0 in the menus: the
//                                  screen is kept awake during a game only.
//   Module.oxtavelFullscreen()     index.html. The player's Alt+Enter: the page's full screen.
// Between the page's scripts (index.html sets, pre.js or sound.js reads or defines):
//   Module.muted, Module.oxtavelSoundChanged()   the mute button and what it changes (sound.js);
//   Module.oxtavelWake(now)        ends the game's wait (after the page's buttons; `now`: in
//                                  this task, not a later one);
//   Module.onGameEnded(), Module.onStorageLost(), Module.onStorageElsewhere()   what the page
//                                  shows when the game has ended, when the storage fails, and
//                                  when another tab owns it.
// The sound (dist/web/sound.js; backends/web/sound_output.cpp):
//   Module.oxtavelSoundOpened(rate) sound.js. The game's sound output is open, its mixer at `rate`
//                                  frames a second: the page's audio context is made at that rate
//                                  at the player's first input, and pulls oxtavel_sound_render.
//   Module.oxtavelSoundState()     sound.js. "running" while the page's audio plays, "suspended"
//                                  before the first input and while hidden or muted.
//   Module.onGameEnded(), Module.onStorageLost(), Module.onStorageElsewhere(),
//   Module.onStorageOwned()        what the page shows when the game has ended, when the storage
//                                  fails, when another tab owns it, and when this tab has taken
//                                  it over from one that closed.
// loading.js tells index.html of the offline worker with the window event "oxtavel-offline"
// (detail "ready" or "failed"), and of a new version with "oxtavel-update" (detail { version,
// reload(before) }: `before(go)` saves and stores the game, then calls go()).
// And one the sound library calls: autoResumeAudioContext(ctx), defined by pre.js, hands the
// page the audio context, which the page resumes, suspends (hidden, muted) and resumes again.
//
// Test hooks: the canvas is the element with id="canvas" (the game's own 240 x 320 pixels), the
// page's buttons carry data-key="UP" ... data-key="START", the help's button is #tool-help, the
// About box #about with #about-done (and #about-close at its top), the notice #notice with
// #notice-ok (and #notice-act, the update's Reload), document.body.dataset.notice the notice's kind, and
// document.body.dataset.state is "ended" once the game has ended.
#pragma once

extern "C" {
// The game's state as one line of JSON, as the replay script's `state` prints it (read it with
// UTF8ToString); {"started":0} until the game has read its settings. The text lives until the
// next call.
const char* oxtavel_state();
// One of the handheld's buttons on the page went down (down = 1) or up (0). The button is
// 0 Up, 1 Down, 2 Left, 3 Right, 4 A, 5 B, 6 C, 7 Start: it arrives as the key the window's
// keyboard plays that button with (arrows, Z, X, C, Return), so it binds on Controls like one.
// 8 is Escape, which the phone's Back gesture sends in the menus.
void oxtavel_button(int button, int down);
// The player's input, from the page's listeners (dist/web/input.js), each taken by the game at its
// next step in the order it came:
// A key of the keyboard went down (1) or up (0): its KeyboardEvent.keyCode and .location, whether
// it is the browser's repeat, and the modifiers held (1 Ctrl, 2 Alt). It reaches the game with the
// key code the desktop window gives the same key (backends/keys.h).
void oxtavel_key(int keyCode, int location, int down, int repeat, int modifiers);
// The mouse on the canvas: kind 0 a button pressed, 1 moved, 2 a button let go (anywhere on the
// page); the button (0 the left); x, y the screen pixel under it (outside the screen when the
// mouse is: the game keeps the stylus on the screen).
void oxtavel_mouse(int kind, int button, int x, int y);
// A finger on the canvas: kind 0 touched, 1 moved, 2 lifted (or the touch was cancelled); the
// finger's Touch.identifier; x, y the screen pixel under it.
void oxtavel_touch(int kind, int finger, int x, int y);
// The page's window gained (1) or lost (0) the keyboard focus.
void oxtavel_focus(int focused);
// The page was shown (1) or hidden (0).
void oxtavel_visible(int visible);
// A game controller's button (kind 0: its index in the standard layout, value 1 pressed, 0 let
// go) or the left stick (kind 1: axis 0 across or 1 up and down, value -32767 to 32767) changed;
// `connected` is how many controllers the page has now (kind -1 says only that).
void oxtavel_pad(int kind, int index, int value, int connected);
// The page is being hidden, and may be closed or killed without another word: the game saves
// every settings file and its game in progress at once, and starts the write to the lasting
// storage.
void oxtavel_hidden();
// The game's next step (see RunPageLoop in web_backend.h): handles what is ready, then asks
// Module.oxtavelWait for the next. Module.oxtavelWait calls it; it does nothing inside a step.
void oxtavel_step();
// The keys' help, the table the desktop's About box is made from (backends/key_help.h, KeyHelp), with the player's keys as bound now, as JSON (read it with UTF8ToString):
// [{"kind": "keyboard", "title": "Keyboard", "rows": [{"keys": "Arrow keys", "does": "move ..."},
// ...]}, ...]; a row whose keys are "" only says something. The text lives until the next call.
const char* oxtavel_key_help();
// The next `frames` frames of the game's sound as two planes of floats (-1 to 1), the left then
// the right, in the mixer's rate; the clips and the music move on by as much. The frames live
// until the next call.
float* oxtavel_sound_render(int frames);
// The phone's Back while the binding screen waits: closes it, the six keys as they were before it
// opened (as closing the desktop's window does). Nothing when the screen is not open. The page
// wakes the game's loop after it.
void oxtavel_cancel_binding();
}
