// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The browser build's back end: the SDL back end drawing into the page's canvas, with what a page
// does differently. The page (dist/web/index.html with pre.js) mounts the lasting storage at the
// data folder before main() runs; every call between it and the game is in page_api.h.
#ifdef __EMSCRIPTEN__
#include "backends/web/web_backend.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <string>

#include "backends/sdl/sdl_backend.h"
#include "backends/web/page_api.h"
#include "device/device.h"
#include "device/hooks.h"

#ifndef OXTAVEL_VERSION
#define OXTAVEL_VERSION "dev"
#endif

EM_JS(void, PageShowAbout, (const char* version), {
  if (Module.oxtavelAbout) Module.oxtavelAbout(UTF8ToString(version));
});
EM_JS(void, PageGameEnded, (), {
  if (Module.oxtavelEnded) Module.oxtavelEnded();
});
EM_JS(void, PageStore, (), {
  if (Module.oxtavelStore) Module.oxtavelStore();
});
EM_JS(void, PagePlaying, (int playing), {
  if (Module.oxtavelPlaying) Module.oxtavelPlaying(playing);
});
EM_JS(void, PageFullscreen, (), {
  if (Module.oxtavelFullscreen) Module.oxtavelFullscreen();
});

// The screen's RGB565 pixels onto the canvas, each channel widened by repeating its top bits.
EM_JS(void, PagePresent, (const uint16_t* pixels, int width, int height), {
  var canvas = Module.canvas;
  if (!canvas) return;
  var ctx = Module.oxtavelContext || (Module.oxtavelContext = canvas.getContext('2d'));
  var image = Module.oxtavelImage;
  if (!image || image.width !== width || image.height !== height) {
    image = Module.oxtavelImage = ctx.createImageData(width, height);
  }
  var out = image.data;
  var n = width * height;
  var from = pixels >> 1;
  for (var i = 0, j = 0; i < n; i++, j += 4) {
    var p = HEAPU16[from + i];
    var r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    out[j] = (r << 3) | (r >> 2);
    out[j + 1] = (g << 2) | (g >> 4);
    out[j + 2] = (b << 3) | (b >> 2);
    out[j + 3] = 255;
  }
  ctx.putImageData(image, 0, 0);
});

// The page's loop runs the game's next step after `ms`, or just after the player's next input.
EM_JS(void, PageWait, (int ms, int still), {
  if (Module.oxtavelWait) {
    Module.oxtavelWait(ms, still);
  } else {
    setTimeout(function () { Module._oxtavel_step(); }, ms);
  }
});

namespace {

// The page's buttons as the keys the window's keyboard plays them with (see VirtualKey), and
// Escape for the phone's Back in the menus.
constexpr SDL_Keycode kButtonKeys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_z,
                                       SDLK_x,  SDLK_c,    SDLK_RETURN, SDLK_ESCAPE};

// An event came out of the last wait: once the game has acted on it, the page looks whether the
// settings changed or a game began or ended.
bool InputSeen = false;
// The settings' digits the page last saved (or found at start); empty before the game has started.
std::string KeptDigits;
// The game has started (its first step is over): before, there is nothing of it to save.
bool Started = false;
int Playing = -1;
// While the page saves everything at once, the single writes inside leave the storing to it.
bool HoldStores = false;
// The page was hidden during a step (a call out of the game let the browser run its listeners):
// everything is saved once the step is over.
bool SaveRequested = false;

void StoreUserData() {
  if (!HoldStores) PageStore();
}

std::string Digits() {
  SettingsReporter digits = CurrentSettingsReporter();
  return digits ? digits() : std::string();
}

// Saves everything and starts one write to the lasting storage.
void SaveAll() {
  HoldStores = true;
  if (PageSaveHook save = CurrentPageSaveHook()) save();
  HoldStores = false;
  KeptDigits = Digits();
  PageStore();
}

// A page can be closed at any moment, so what the player has set is kept at once: after Controls,
// after the Setting page, whenever the settings differ from the last saved (the desktop saves at
// Exit, and its replays write just as before).
void AfterInput() {
  if (!KeptDigits.empty() && Digits() != KeptDigits) SaveAll();
  StateReporter state = CurrentStateReporter();
  if (!state) return;
  const std::string line = state();
  const std::string key = "\"inMenu\":";
  const size_t at = line.find(key);
  if (at == std::string::npos) return;
  const int playing = line.compare(at + key.size(), 1, "0") == 0 ? 1 : 0;
  if (playing == Playing) return;
  Playing = playing;
  PagePlaying(playing);
}

// The value of `key` in the state's line of JSON: a number, or an array up to its closing bracket.
std::string StateField(const std::string& line, const char* key) {
  const std::string name = std::string("\"") + key + "\":";
  const size_t at = line.find(name);
  if (at == std::string::npos) return std::string();
  const size_t from = at + name.size();
  const size_t end = line[from] == '[' ? line.find(']', from) : line.find_first_of(",}", from);
  return end == std::string::npos ? std::string() : line.substr(from, end - from + (line[from] == '[' ? 1 : 0));
}

// The board and the side to move of the game in progress when it was last kept or taken up; empty
// in the menus.
std::string KeptPosition;

// A page may be closed or killed at any moment, shown or hidden: the game in progress is kept after
// every completed move (the player's, and the computer's answer within the same frame), so a kill
// loses at most the move being made. A lifted piece is no move yet.
void KeepEachMove() {
  StateReporter state = CurrentStateReporter();
  if (!state) return;
  const std::string line = state();
  if (StateField(line, "inMenu") != "0" || StateField(line, "bindingMode") != "0") {
    KeptPosition.clear();
    return;
  }
  if (StateField(line, "lifted") != "0") return;
  const std::string position = StateField(line, "board") + StateField(line, "side");
  if (position == KeptPosition) return;
  // The game as it began, or as it was taken up: nothing new to keep.
  const bool first = KeptPosition.empty();
  KeptPosition = position;
  if (!first) SaveAll();
}

void ShowAbout() { PageShowAbout("PocketOxtavel version " OXTAVEL_VERSION); }

// The game's loop, run by the browser's: each step handles what is ready, then the page waits for
// the time the game named or for the player's input, whichever comes first. A still menu wakes
// only for its timer, and a key is taken at once.
bool (*StartHook)(int* exitCode) = nullptr;
bool (*StepHook)(uint32_t* waitMs, int* exitCode) = nullptr;
void (*EndedHook)(int exitCode) = nullptr;
// Inside a step: the page never starts a second one within it.
bool Stepping = false;
// The game sleeps until then (SDL's clock): nothing is handed to it before.
bool Holding = false;
uint32_t HoldUntil = 0;

// How long the game still sleeps (0 when it does not).
int32_t HoldLeft() {
  if (!Holding) return 0;
  const int32_t left = static_cast<int32_t>(HoldUntil - SDL_GetTicks());
  if (left > 0) return left;
  Holding = false;
  return 0;
}

void Hold(uint32_t ms) {
  Holding = true;
  HoldUntil = SDL_GetTicks() + ms;
}

void Input() { InputSeen = true; }

// One turn of the loop; the next is asked of the page before it returns. The first turn starts
// the game.
void Step() {
  if (!StepHook || Stepping) return;
  if (const int32_t left = HoldLeft()) {
    PageWait(left, 0);
    return;
  }
  Stepping = true;
  if (SaveRequested) {
    SaveRequested = false;
    SaveAll();
  }
  uint32_t wait = 0;
  int exitCode = 0;
  const bool running = Started ? StepHook(&wait, &exitCode) : StartHook(&exitCode);
  Stepping = false;
  if (!running) {
    StepHook = nullptr;
    EndedHook(exitCode);
    return;
  }
  // The game has started: its settings are read now.
  if (!Started) {
    Started = true;
    KeptDigits = Digits();
  }
  KeepEachMove();
  // The settings frame wraps a level and a lifted piece settles before the picture stands still.
  if (InputSeen && PictureStill()) {
    InputSeen = false;
    AfterInput();
  }
  // A game controller's buttons are seen only by asking for them: with one plugged in, the game
  // looks once a frame.
  if (SDL_NumJoysticks() > 0) wait = std::min<uint32_t>(wait, 16);
  PageWait(Holding ? HoldLeft() : static_cast<int>(wait), PictureStill() ? 1 : 0);
}

// The page's buttons, in the order they were pressed and let go. The game moves a piece on its
// timer's tick while a direction is held, as the handheld's buttons did: a button's press always
// lasted past a tick there. A finger's tap can be shorter than a tick (and the browser may hold the
// game's timer back while a touch begins), so a button is never let go before the game has ticked
// once since it was pressed: its release waits here, and whatever came after it waits behind it
// so that the order stays the same.
struct ButtonEvent {
  int button;
  bool down;
};
std::deque<ButtonEvent> HeldBack;
// Buttons pressed (their press given to SDL) with no tick since.
bool PressedSinceTick[std::size(kButtonKeys)] = {};

void PushButton(int button, bool down) {
  SDL_Event ev = {};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.timestamp = SDL_GetTicks();
  ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.sym = kButtonKeys[button];
  SDL_PushEvent(&ev);
  if (down) PressedSinceTick[button] = true;
}

// Gives SDL what may go now: presses, and releases of buttons the game has ticked with.
void SendButtons() {
  while (!HeldBack.empty()) {
    const ButtonEvent e = HeldBack.front();
    if (!e.down && PressedSinceTick[e.button]) return;
    HeldBack.pop_front();
    PushButton(e.button, e.down);
  }
}

// A tick is made: every press given to SDL was taken before it.
void Ticked() {
  std::fill(std::begin(PressedSinceTick), std::end(PressedSinceTick), false);
  SendButtons();
}

constexpr SdlPage kPage = {ShowAbout, Hold, PageFullscreen, Ticked, Input, PagePresent};

}  // namespace

std::unique_ptr<Backend> MakeWebBackend() {
  SetUserDataStore(StoreUserData);
  return MakeSdlBackend(0, false, &kPage);
}

void WebGameEnded() { PageGameEnded(); }

void RunPageLoop(bool (*start)(int* exitCode), bool (*step)(uint32_t* waitMs, int* exitCode),
                 void (*ended)(int exitCode)) {
  StartHook = start;
  StepHook = step;
  EndedHook = ended;
  PageWait(0, 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void oxtavel_step() { Step(); }

extern "C" EMSCRIPTEN_KEEPALIVE const char* oxtavel_state() {
  static std::string text;
  StateReporter reporter = CurrentStateReporter();
  text = reporter ? reporter() : std::string("{}");
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void oxtavel_button(int button, int down) {
  if (button < 0 || button >= static_cast<int>(std::size(kButtonKeys)) || !SDL_WasInit(SDL_INIT_EVENTS)) return;
  HeldBack.push_back({button, down != 0});
  SendButtons();
}

extern "C" EMSCRIPTEN_KEEPALIVE void oxtavel_cancel_binding() {
  BindingCancelHook cancel = CurrentBindingCancelHook();
  if (!cancel || !Started || Stepping) return;
  cancel();
  Input();
}

extern "C" EMSCRIPTEN_KEEPALIVE void oxtavel_hidden() {
  // Nothing runs any more, or the game has said goodbye (Exit's last second) and saved already.
  if (!StepHook || Holding || !Started) return;
  if (Stepping) {
    SaveRequested = true;
    return;
  }
  SaveAll();
}

// A JSON string holding `text`.
static std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += ' ';  // the table has no control characters; one would only break the line
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The keys' help as JSON (page_api.h says its shape), for the page's help and About box.
extern "C" EMSCRIPTEN_KEEPALIVE const char* oxtavel_key_help() {
  static std::string text;
  text = "[";
  const char* sectionComma = "";
  for (const KeyHelpSection& section : KeyHelpAsBound()) {
    text += sectionComma;
    sectionComma = ",";
    text += "{\"kind\":" + JsonString(section.kind) + ",\"title\":" + JsonString(section.title) + ",\"rows\":[";
    const char* rowComma = "";
    for (const KeyHelpRow& row : section.rows) {
      text += rowComma;
      rowComma = ",";
      text += "{\"keys\":" + JsonString(row.keys) + ",\"does\":" + JsonString(row.does) + "}";
    }
    text += "]}";
  }
  text += "]";
  return text.c_str();
}
#endif
