// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The browser page's back end: the browser itself as the device. The frame goes onto the page's
// canvas; the keyboard, the mouse and touches on the canvas, the window's focus and visibility
// and game controllers come from the page's listeners (dist/web/input.js) and reach the game as
// the handheld's messages, by the same rules and key codes as the desktop window's
// (backends/keys.h); the page's own buttons are the handheld's keys. The game's loop runs from
// the browser's. The page (dist/web/index.html with pre.js) mounts the lasting storage at the data
// folder before main() runs; every call between it and the game is in page_api.h.
#ifdef __EMSCRIPTEN__
#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "backends/key_help.h"
#include "backends/keys.h"
#include "backends/loading_font.h"
#include "backends/web/page_api.h"
#include "backends/web/page_files.h"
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
// Sizes the canvas to the screen's pixels and starts the page's input listeners (input.js).
// 0 when the page has no canvas; else 1, plus 2 when the page has the keyboard focus and 4 when
// it is hidden.
EM_JS(int, PageOpen, (int width, int height), {
  var canvas = Module.canvas;
  if (!canvas) return 0;
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  if (Module.oxtavelListen) Module.oxtavelListen();
  return 1 | (document.hasFocus() ? 2 : 0) | (document.visibilityState === 'hidden' ? 4 : 0);
});
// Asks the page's game controllers for their buttons (input.js); the number connected.
EM_JS(int, PagePollPads, (), {
  return Module.oxtavelPollPads ? Module.oxtavelPollPads() : 0;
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

// The page's milliseconds since it was opened.
uint32_t PageNow() { return static_cast<uint32_t>(emscripten_get_now()); }

// Frames reach the canvas at most once per refresh of the display (the browser's 60 Hz).
constexpr uint32_t kPresentInterval = 1000 / 60;
// A mouse press this soon after the page gained the focus is the click that gave it (milliseconds).
constexpr uint32_t kFocusClickMs = 300;

// The page's buttons as the handheld's keys, and Escape for the phone's Back in the menus.
constexpr int kButtonKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_APP1, VK_APP2, VK_APP3, VK_RETURN, VK_ESCAPE};

// The game sleeps until then (the page's clock): nothing is handed to it before.
bool Holding = false;
uint32_t HoldUntil = 0;

// How long the game still sleeps (0 when it does not).
int32_t HoldLeft() {
  if (!Holding) return 0;
  const int32_t left = static_cast<int32_t>(HoldUntil - PageNow());
  if (left > 0) return left;
  Holding = false;
  return 0;
}

void Hold(uint32_t ms) {
  Holding = true;
  HoldUntil = PageNow() + ms;
}

// One thing the player did, as the page's listeners told it; the game takes it at its next look
// for input, in the order it came.
struct PageEvent {
  enum Kind { kKey, kMouse, kTouch, kFocus, kVisible, kPadButton, kPadAxis, kButton } kind;
  int a = 0, b = 0, c = 0, d = 0;
  uint32_t time = 0;
};

class WebBackend;
// The back end of the run, for the page's calls into the game; null before it is made and after.
WebBackend* Page = nullptr;

class WebBackend : public Backend {
 public:
  WebBackend() {
    // The handheld's tick count ran from when the device was switched on, so it differed from one
    // start to the next, and so did the game's seed. Start the clock somewhere new each time too.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    clockBase_ = 1000 + static_cast<uint32_t>(ms.count() % 1000000);
    clock_ = RealClock();
    Page = this;
  }
  ~WebBackend() override { Page = nullptr; }

  bool OpenWindow(const char*, int logicalWidth, int logicalHeight) override {
    width_ = logicalWidth;
    height_ = logicalHeight;
    const int opened = PageOpen(width_, height_);
    if (!(opened & 1)) return false;
    // The page has the keyboard from its start, as a window has when it opens.
    if (opened & 2) Push({PageEvent::kFocus, 1});
    hidden_ = (opened & 4) != 0;
    frame_.assign(static_cast<size_t>(width_) * height_, 0);
    open_ = true;
    dirty_ = true;
    Present();
    return true;
  }

  void CloseWindow() override { open_ = false; }

  void ShowFrame(const uint16_t* pixels, int w, int h, bool changed) override {
    if (w != width_ || h != height_ || !pixels || !open_) return;
    // Only a changed picture goes to the canvas (the loading text may stand between two frames).
    if (!changed && !loadingShown_) return;
    loadingShown_ = false;
    std::copy(pixels, pixels + static_cast<size_t>(w) * h, frame_.begin());
    dirty_ = true;
    if (RealClock() - lastPresent_ >= kPresentInterval) Present();
  }

  void PaintText(const char* text) override {
    if (!open_) return;
    std::fill(frame_.begin(), frame_.end(), 0xFFFF);
    PaintLoadingText(frame_.data(), width_, height_, text, 0x0000);
    loadingShown_ = true;
    dirty_ = true;
    Present();
  }

  // The page shows its own About box; the game plays on.
  int AboutBox() override {
    PageShowAbout("PocketOxtavel version " OXTAVEL_VERSION);
    return 1;
  }

  // Every browser tab is a game of its own.
  bool OtherInstanceRunning() const override { return false; }

  uint32_t Ticks() override { return clock_; }

  // A page may not block its thread: the game's loop is held for that long instead, and the
  // picture stays as it is meanwhile.
  void Sleep(uint32_t ms) override {
    Hold(ms);
    clock_ += ms;
  }

  bool RunsInRealTime() const override { return true; }
  uint32_t RealTime() override { return RealClock(); }

  // The page never waits here (the browser does, between two steps): posts what the listeners
  // told since the last look, showing a held-back frame when its time has come.
  bool TakeInput(uint32_t) override {
    if (dirty_ && RealClock() - lastPresent_ >= kPresentInterval) Present();
    if (padsConnected_ > 0) padsConnected_ = PagePollPads();
    bool posted = false;
    while (!events_.empty()) {
      const PageEvent e = events_.front();
      events_.pop_front();
      posted |= Translate(e);
    }
    return posted;
  }

  uint32_t FrameWait(uint32_t maxMs) override {
    if (!dirty_) return maxMs;
    const int32_t untilFrame = static_cast<int32_t>(lastPresent_ + kPresentInterval - RealClock());
    return static_cast<uint32_t>(std::max<int32_t>(0, std::min(untilFrame, static_cast<int32_t>(maxMs))));
  }

  // The game clock moves on by a tick, and never stays behind real time; a button's release held
  // back for the tick may follow now.
  void TickMade() override {
    clock_ = std::max(clock_ + kFramePeriodMs, RealClock());
    Ticked();
  }
  void NoTimerRunning() override { Ticked(); }

  void Push(PageEvent e) {
    e.time = PageNow();
    events_.push_back(e);
  }

  // A button of the page's, in the order pressed and let go. The game moves a piece on its timer's
  // tick while a direction is held, as the handheld's buttons did: a button's press always lasted
  // past a tick there. A finger's tap can be shorter than a tick (and the browser may hold the
  // game's timer back while a touch begins), so a button is never let go before the game has
  // ticked once since it was pressed: its release waits here, and whatever came after it waits
  // behind it so that the order stays the same.
  void Button(int button, bool down) {
    heldBack_.push_back({button, down});
    SendButtons();
  }

  void PadsConnected(int count) { padsConnected_ = count; }
  int Pads() const { return padsConnected_; }
  bool Seen() {
    const bool seen = inputSeen_;
    inputSeen_ = false;
    return seen;
  }

 private:
  uint32_t RealClock() const { return clockBase_ + PageNow(); }

  void Present() {
    if (!open_) return;
    if (hidden_) {
      // Nobody sees it: the frame waits in frame_ until the page shows again.
      dirty_ = false;
      return;
    }
    PagePresent(frame_.data(), width_, height_);
    lastPresent_ = RealClock();
    dirty_ = false;
  }

  void Post(UINT message, WPARAM w, LPARAM l) {
    // The message carries the time it arrived, for the game.
    clock_ = std::max(clock_, RealClock());
    PostInputMessage(message, w, l);
    inputSeen_ = true;
  }

  void PostKey(bool down, int vk) { Post(down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk), 0); }

  // The stylus position in the handheld's screen pixels, kept on the screen.
  LPARAM Stylus(int x, int y) {
    return MakePointParam(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
  }

  bool Translate(const PageEvent& e) {
    switch (e.kind) {
      case PageEvent::kKey: {
        // a: the desktop key, b: down, c: repeat, d: Ctrl (1) and Alt (2) held.
        const DesktopKeyboard::Outcome out = keyboard_.Key(e.a, e.b != 0, e.c != 0, (e.d & 1) != 0, (e.d & 2) != 0);
        if (out.fullscreen) PageFullscreen();  // the page, not the game, decides the canvas's size
        if (out.about) Post(WM_COMMAND, kAboutCommand, 0);
        for (int i = 0; i < out.count; ++i) PostKey(out.keys[i].down, out.keys[i].vk);
        return out.about || out.count > 0;
      }
      case PageEvent::kMouse:
        return Mouse(e);
      case PageEvent::kTouch:
        return Touch(e);
      case PageEvent::kFocus:
        if (e.a) {
          if (!focused_) {
            focusGainedAt_ = e.time;
            focusClickPossible_ = true;
          }
          focused_ = true;
        } else {
          focused_ = false;
          focusClickPossible_ = false;
          keyboard_.FocusLost();
        }
        return false;
      case PageEvent::kVisible:
        // Shown again after being hidden: the last frame goes up at once. Hidden, the game goes on
        // as it was; only presenting stops.
        hidden_ = e.a == 0;
        if (!hidden_) dirty_ = true;
        return false;
      case PageEvent::kPadButton: {
        const int key = PadButtonKey(StandardGamepadButton(e.a));
        if (key < 0) return false;
        PostKey(e.b != 0, key);
        return true;
      }
      case PageEvent::kPadAxis: {
        bool posted = false;
        for (const PadKey& k : stick_.Move(e.a, e.b)) {
          PostKey(k.down, k.key);
          posted = true;
        }
        return posted;
      }
      case PageEvent::kButton:
        keyboard_.OtherInput();
        PostKey(e.b != 0, kButtonKeys[e.a]);
        return true;
    }
    return false;
  }

  // One stylus: while a finger touches the screen the mouse waits, and the other way round. Only
  // the left button presses; a hovering mouse says nothing.
  bool Mouse(const PageEvent& e) {
    // a: 0 pressed, 1 moved, 2 let go; b: the button; c, d: the screen pixel.
    switch (e.a) {
      case 0:
        if (e.b != 0 || fingerDown_) return false;
        // The click that brought the page to the front was meant for the desktop, not for the
        // entry under it (with Exit highlighted it would end the game); its release and drags
        // go nowhere either, as the stylus never touched.
        if (FocusClick(e.time)) return false;
        stylusDown_ = true;
        Post(WM_LBUTTONDOWN, 0, Stylus(e.c, e.d));
        return true;
      case 1:
        if (!stylusDown_) return false;
        Post(WM_MOUSEMOVE, 0, Stylus(e.c, e.d));
        return true;
      default:
        if (e.b != 0 || !stylusDown_) return false;
        stylusDown_ = false;
        Post(WM_LBUTTONUP, 0, Stylus(e.c, e.d));
        return true;
    }
  }

  // The first finger is the stylus: it presses, drags and lifts at the picture's pixel under it.
  // Other fingers, and touches while the mouse is down, are ignored.
  bool Touch(const PageEvent& e) {
    // a: 0 started, 1 moved, 2 ended; b: the finger; c, d: the screen pixel.
    if (e.a == 0) {
      if (fingerDown_ || stylusDown_) return false;
      fingerDown_ = true;
      finger_ = e.b;
      Post(WM_LBUTTONDOWN, 0, Stylus(e.c, e.d));
      return true;
    }
    if (!fingerDown_ || e.b != finger_) return false;
    if (e.a == 2) fingerDown_ = false;
    Post(e.a == 2 ? WM_LBUTTONUP : WM_MOUSEMOVE, 0, Stylus(e.c, e.d));
    return true;
  }

  // Whether a press at `when` is the click that focused the page: the first press within a moment
  // of the page gaining the focus it did not have.
  bool FocusClick(uint32_t when) {
    const bool focusing = focusClickPossible_ && when - focusGainedAt_ <= kFocusClickMs;
    focusClickPossible_ = false;
    return focusing;
  }

  // Hands the game what may go now: presses, and releases of buttons the game has ticked with.
  void SendButtons() {
    while (!heldBack_.empty()) {
      const ButtonEvent b = heldBack_.front();
      if (!b.down && pressedSinceTick_[b.button]) return;
      heldBack_.pop_front();
      if (b.down) pressedSinceTick_[b.button] = true;
      Push({PageEvent::kButton, b.button, b.down ? 1 : 0});
    }
  }

  // A tick is made (every press handed over was taken before it), or no timer runs.
  void Ticked() {
    std::fill(std::begin(pressedSinceTick_), std::end(pressedSinceTick_), false);
    SendButtons();
  }

  struct ButtonEvent {
    int button;
    bool down;
  };

  int width_ = 240;
  int height_ = 320;
  bool open_ = false;
  std::vector<uint16_t> frame_;
  bool dirty_ = false;
  bool loadingShown_ = false;
  bool hidden_ = false;
  uint32_t lastPresent_ = 0;
  uint32_t clockBase_ = 1000;
  uint32_t clock_ = 1000;
  std::deque<PageEvent> events_;
  bool inputSeen_ = false;
  DesktopKeyboard keyboard_;
  StickKeys stick_;
  int padsConnected_ = 0;
  bool stylusDown_ = false;
  bool fingerDown_ = false;
  int finger_ = 0;
  bool focused_ = false;
  uint32_t focusGainedAt_ = 0;
  bool focusClickPossible_ = false;
  std::deque<ButtonEvent> heldBack_;
  // Buttons whose press was handed over with no tick since.
  bool pressedSinceTick_[std::size(kButtonKeys)] = {};
};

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

// The game's loop, run by the browser's: each step handles what is ready, then the page waits for
// the time the game named or for the player's input, whichever comes first. A still menu wakes
// only for its timer, and a key is taken at once.
bool (*StartHook)(int* exitCode) = nullptr;
bool (*StepHook)(uint32_t* waitMs, int* exitCode) = nullptr;
void (*EndedHook)(int exitCode) = nullptr;
// Inside a step: the page never starts a second one within it.
bool Stepping = false;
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
  if (Page && Page->Seen()) InputSeen = true;
  // The settings frame wraps a level and a lifted piece settles before the picture stands still.
  if (InputSeen && PictureStill()) {
    InputSeen = false;
    AfterInput();
  }
  // A game controller's buttons are seen only by asking for them: with one plugged in, the game
  // looks once a frame.
  if (Page && Page->Pads() > 0) wait = std::min<uint32_t>(wait, 16);
  PageWait(Holding ? HoldLeft() : static_cast<int>(wait), PictureStill() ? 1 : 0);
}

void PushEvent(PageEvent e) {
  if (Page) Page->Push(e);
}

}  // namespace

std::unique_ptr<Backend> MakeWebBackend() {
  // The sounds and music are in the code; the game reads them as files. Without them it plays on
  // silently, as a desktop without its sound files does.
  WritePageFiles();
  SetUserDataStore(StoreUserData);
  return std::make_unique<WebBackend>();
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
  // Before the game has read its settings there is no state to tell.
  text = Started && reporter ? reporter() : std::string("{\"started\":0}");
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void oxtavel_button(int button, int down) {
  if (button < 0 || button >= static_cast<int>(std::size(kButtonKeys)) || !Page) return;
  Page->Button(button, down != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void oxtavel_key(int keyCode, int location, int down, int repeat, int modifiers) {
  if (location < 0 || location > 3) location = 0;
  const int key = BrowserDesktopKey(keyCode, static_cast<KeyLocation>(location));
  if (key != 0) PushEvent({PageEvent::kKey, key, down != 0, repeat != 0, modifiers & 3});
}

extern "C" EMSCRIPTEN_KEEPALIVE void oxtavel_mouse(int kind, int button, int x, int y) {
  PushEvent({PageEvent::kMouse, kind, button, x, y});
}

extern "C" EMSCRIPTEN_KEEPALIVE void oxtavel_touch(int kind, int finger, int x, int y) {
  PushEvent({PageEvent::kTouch, kind, finger, x, y});
}

extern "C" EMSCRIPTEN_KEEPALIVE void oxtavel_focus(int focused) { PushEvent({PageEvent::kFocus, focused != 0}); }

extern "C" EMSCRIPTEN_KEEPALIVE void oxtavel_visible(int visible) { PushEvent({PageEvent::kVisible, visible != 0}); }

extern "C" EMSCRIPTEN_KEEPALIVE void oxtavel_pad(int kind, int index, int value, int connected) {
  if (!Page) return;
  Page->PadsConnected(connected);
  if (kind == 0) PushEvent({PageEvent::kPadButton, index, value != 0});
  if (kind == 1) PushEvent({PageEvent::kPadAxis, index, value});
}

extern "C" EMSCRIPTEN_KEEPALIVE void oxtavel_cancel_binding() {
  BindingCancelHook cancel = CurrentBindingCancelHook();
  if (!cancel || !Started || Stepping) return;
  cancel();
  InputSeen = true;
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
