// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The SDL back end: a window (or the browser page's canvas) showing the handheld's screen scaled up;
// keyboard, controllers, and mouse and touch as the stylus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/backend.h"

// The handheld's virtual-key code a desktop key (an SDL key code) arrives as; -1 for none.
int VirtualKey(int sdlKey);

// One line of the keys' help: the keys (or controller buttons) and what they do; keys "" for a line
// that only says something.
struct KeyHelpRow {
  std::string keys;
  std::string does;
};
// A heading of the keys' help and its lines.
struct KeyHelpSection {
  std::string kind;  // what it is about, for the page to choose by: keyboard, yours, controller, stylus, binding
  std::string title;
  std::vector<KeyHelpRow> rows;
};
// Every way to play the game, as the About box lists it: the keyboard, the player's own keys (the
// six bound keys in the order Left, Right, Up, Down, Play, Exit, named in the desktop's words), the
// controller, the stylus and how to bind keys.
std::vector<KeyHelpSection> KeyHelp(const int bound[6]);
// The same with the player's keys as the game has them bound now: the About box's, and the page's
// help (backends/web/).
std::vector<KeyHelpSection> KeyHelpAsBound();

// What the About box says, with the player's keys as the game has them bound now (kept until the
// next call).
const char* AboutText();

// Shows the About box with this text and waits for its Done button (the About box process's
// work). False, with one line on stderr, when it cannot be shown.
bool ShowAboutMessageBox(const char* text);

// What a browser page does in the SDL back end's place (backends/web/ fills it in; the desktop
// has none). The page draws and scales the canvas itself, shows the About text, runs the game's loop from the
// browser's own (it may never block) and has no processes, signals or other instances of the game.
struct SdlPage {
  // Shows the About box on the page; the game plays on.
  void (*showAbout)();
  // The game sleeps for `ms`: the page's loop hands it no message until then.
  void (*hold)(uint32_t ms);
  // The player's Alt+Enter or F11: the page's full screen.
  void (*toggleFullscreen)();
  // The timer's message is about to be made (every key already taken went before it), or the
  // window has no timer running: input the page held back for a tick may follow now.
  void (*ticked)();
  // The player's input was posted to the game.
  void (*input)();
  // Shows a frame of upright RGB565 pixels on the page's canvas.
  void (*present)(const uint16_t* pixels, int width, int height);
};

// Null, with one line on stderr, when there is no usable display. `page` is null on the desktop.
std::unique_ptr<Backend> MakeSdlBackend(int scale, bool fullscreen, const SdlPage* page = nullptr);
