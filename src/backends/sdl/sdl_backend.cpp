// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The SDL back end: a window showing the handheld's screen scaled up; keyboard, controllers, and
// mouse and touch as the stylus.
#include "backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backends/key_help.h"
#include "backends/keys.h"
#include "backends/loading_font.h"
#include "backends/sdl/about_box.h"
#include "backends/sdl/instance.h"
#include "backends/sdl/pad.h"
#include "device/device.h"
#include "device/resources.h"
#include "host/window_prefs.h"
#include "host/signals.h"
#include "resource_ids.h"

#ifndef OXTAVEL_VERSION
#define OXTAVEL_VERSION "dev"
#endif

// The shared key codes are SDL's own numbers.
static_assert(desktop_key::kUp == SDLK_UP && desktop_key::kKeypadEnter == SDLK_KP_ENTER &&
              desktop_key::kF11 == SDLK_F11 && desktop_key::kKeypad0 == SDLK_KP_0 &&
              desktop_key::kRightGui == SDLK_RGUI && desktop_key::kDelete == SDLK_DELETE &&
              desktop_key::kPageDown == SDLK_PAGEDOWN && desktop_key::kKeypadPeriod == SDLK_KP_PERIOD);

namespace {

// Frames reach the screen at most once per refresh of the monitor (60 Hz when it does not say);
// drawing goes on every tick regardless.
constexpr int kDefaultRefreshRate = 60;
// The scale a window opens with when the player has chosen none: the largest that fits, up to this.
constexpr int kDefaultMaxScale = 4;
// Room kept below the usable screen height for the window's title bar.
constexpr int kTitleBarRoom = 40;
constexpr int kMaxScale = 8;
// A press this soon after the window gained the focus is the click that gave it (milliseconds).
constexpr uint32_t kFocusClickMs = 300;

// The About box's lines are at most this wide, so that the box stays narrow on a small desktop.
constexpr size_t kAboutWidth = 58;

// `text` broken at spaces into lines of at most kAboutWidth (a longer word has one to itself), the
// first line after `first`, the others after `indent`; each line ends with a newline.
std::string Wrapped(const std::string& first, const std::string& indent, const std::string& text) {
  std::string out, line = first;
  size_t at = 0;
  bool empty = true;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    if (!empty && line.size() + 1 + word.size() > kAboutWidth) {
      out += line + "\n";
      line = indent;
      empty = true;
    }
    line += (empty ? "" : " ") + word;
    empty = false;
    at = end + 1;
  }
  return out + line + "\n";
}

}  // namespace

// What the About box says: the game, then every way to play it, with the player's keys as they
// are bound now, each on a line of its own. The text stays until the next call.
const char* AboutText() {
  static std::string text;
  text = "PocketOxtavel version " OXTAVEL_VERSION "\nA board game for two sides. Free software, no warranty.\n";
  for (const KeyHelpSection& section : KeyHelpAsBound()) {
    text += '\n';
    text += Wrapped("", "", section.title);
    for (const KeyHelpRow& row : section.rows)
      text += row.keys.empty() ? Wrapped("  ", "  ", row.does) : Wrapped("  ", "    ", row.keys + ": " + row.does);
  }
  text.pop_back();  // the last line ends the text
  return text.c_str();
}


namespace {

class SdlBackend : public Backend {
 public:
  SdlBackend(int scale, bool fullscreen) : chosenScale_(scale), fullscreen_(fullscreen) {
    // The handheld's tick count ran from when the device was switched on, so it differed from one
    // start to the next, and so did the game's seed. Start the clock somewhere new each time too.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    clockBase_ = 1000 + static_cast<uint32_t>(ms.count() % 1000000);
    clock_ = RealClock();
  }

  ~SdlBackend() override {
    SetQuitSignalWaker(nullptr);
    CloseWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // Hands over to a game of this user already running on this display, or becomes the one found.
  void ClaimInstance() { handedOver_ = instance_.HandOverOrClaim(CurrentDisplayName()); }

  // The running game has brought its window forward already, when it answered.
  bool OtherInstanceRunning() const override { return handedOver_; }

  bool OpenWindow(const char* title, int logicalWidth, int logicalHeight) override {
    width_ = logicalWidth;
    height_ = logicalHeight;
    // The command line wins over what the last run remembered.
    prefsPath_ = WindowPrefsPath();
    remembered_ = LoadWindowPrefs(prefsPath_, &prefsLeftAlone_);
    if (chosenScale_ <= 0) chosenScale_ = remembered_.scale;
    fullscreen_ = fullscreen_ || remembered_.fullscreen;

    SDL_Rect usable = UsableArea(0);
    int fit = LargestFittingScale(usable);
    windowScale_ = chosenScale_ > 0 ? chosenScale_ : std::min(fit, kDefaultMaxScale);
    if (windowScale_ > fit) {
      std::fprintf(stderr, "oxtavel: scale %d does not fit the screen (%d x %d usable); using scale %d\n",
                   windowScale_, usable.w, usable.h, fit);
      // The scale in use is the one remembered: a wish too large would be refused at every start.
      windowScale_ = chosenScale_ = fit;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_Rect area = CentredIn(usable, width_ * windowScale_, height_ * windowScale_);
    if (fullscreen_) {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      // Cover the monitor from the start: without a window manager nobody else would.
      SDL_GetDisplayBounds(0, &area);
    }
    window_ = SDL_CreateWindow(title, area.x, area.y, area.w, area.h, flags);
    if (!window_) {
      std::fprintf(stderr, "oxtavel: cannot open the window: %s\n", SDL_GetError());
      return false;
    }
    if (!OpenRenderer()) return false;
    SDL_DisplayMode mode;
    int refresh = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate
                                                                                          : kDefaultRefreshRate;
    presentInterval_ = static_cast<uint32_t>(std::max(1, 1000 / refresh));
    frame_.assign(static_cast<size_t>(width_) * height_, 0);
    dirty_ = true;
    Present();
    Remember();
    return true;
  }

  // The window's renderer and the screen's texture, scaled to the window in whole steps.
  bool OpenRenderer() {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      std::fprintf(stderr, "oxtavel: cannot draw into the window: %s\n", SDL_GetError());
      return false;
    }
    // After the renderer, which may have made the window anew.
    SDL_SetWindowMinimumSize(window_, width_, height_);
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_) {
      std::fprintf(stderr, "oxtavel: cannot make the screen texture: %s\n", SDL_GetError());
      return false;
    }
    SetIcon();
    return true;
  }

  void CloseWindow() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  void ShowFrame(const uint16_t* pixels, int w, int h, bool changed) override {
    if (w != width_ || h != height_ || !pixels) return;
    size_t n = static_cast<size_t>(w) * h;
    // Only a changed picture goes to the screen (the loading text may stand between two frames).
    if (!changed && !loadingShown_) return;
    loadingShown_ = false;
    std::memcpy(frame_.data(), pixels, n * 2);
    dirty_ = true;
    if (RealClock() - lastPresent_ >= presentInterval_) Present();
  }

  void PaintText(const char* text) override {
    std::fill(frame_.begin(), frame_.end(), 0xFFFF);
    PaintLoadingText(frame_.data(), width_, height_, text, 0x0000);
    loadingShown_ = true;
    dirty_ = true;
    Present();
  }

  // The box runs in a process of its own while the game waits for it, as for a modal dialog: no
  // frames, and input to the game's window waits until the box has gone. The game still repaints,
  // answers a new start, and hears the desktop's quit or a quit signal, which close the box.
  int AboutBox() override {
    pid_t box = StartAboutBoxProcess(AboutText());
    if (box < 0) return 1;
    bool quit = false;
    while (!AboutBoxProcessEnded(box)) {
      SDL_PumpEvents();
      SDL_Event ev;
      while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT) > 0) {
        if (ev.type == SDL_QUIT || ev.type == SDL_APP_TERMINATING) quit = true;
        Translate(ev);
      }
      if (quit || QuitSignalPending()) {
        EndAboutBoxProcess(box);
        break;
      }
      AnswerOtherInstances();
      if (dirty_) Present();
      SDL_Delay(20);
    }
    return 1;
  }

  void OfferText(const char* text, const char* note) override {
    if (!window_) return;
    const bool copied = SDL_SetClipboardText(text) == 0;
    // The game's name stays first; what came after it for an earlier link is replaced.
    std::string title = SDL_GetWindowTitle(window_);
    title = title.substr(0, title.find(" - ")) + (copied ? " - link copied, " : " - ") + note;
    SDL_SetWindowTitle(window_, title.c_str());
  }

  uint32_t Ticks() override { return clock_; }

  void Sleep(uint32_t ms) override {
    SDL_Delay(ms);
    clock_ += ms;
  }

  // The device keeps the timer's schedule (device.cpp); this window tells the time, takes the
  // input, and shows frames no faster than its display refreshes.
  bool RunsInRealTime() const override { return true; }
  uint32_t RealTime() override { return RealClock(); }

  // Sleeps until input arrives or maxMs have passed, waking meanwhile to show a held-back frame
  // when its time comes and to answer another start of the game.
  bool TakeInput(uint32_t maxMs) override {
    const uint32_t start = RealClock();
    for (;;) {
      const uint32_t now = RealClock();
      if (dirty_ && now - lastPresent_ >= presentInterval_) Present();
      SDL_Event ev;
      bool posted = false;
      if (maxMs == 0) {
        while (SDL_PollEvent(&ev)) posted |= Translate(ev);
        return posted;
      }
      const uint32_t gone = now - start;
      if (gone >= maxMs) return false;
      if (SDL_WaitEventTimeout(&ev, static_cast<int>(std::max<uint32_t>(FrameWait(maxMs - gone), 1)))) {
        posted |= Translate(ev);
        while (SDL_PollEvent(&ev)) posted |= Translate(ev);
      }
      AnswerOtherInstances();
      // A quit signal woke the wait (or came during it): GetMessage turns it into the desktop's quit.
      if (posted || QuitSignalPending()) return true;
    }
  }

  uint32_t FrameWait(uint32_t maxMs) override {
    if (!dirty_) return maxMs;
    const int32_t untilFrame = static_cast<int32_t>(lastPresent_ + presentInterval_ - RealClock());
    return static_cast<uint32_t>(std::max<int32_t>(0, std::min(untilFrame, static_cast<int32_t>(maxMs))));
  }

  // The game clock moves on by a tick, and never stays behind real time.
  void TickMade() override { clock_ = std::max(clock_ + kFramePeriodMs, RealClock()); }

 private:
  uint32_t RealClock() const { return clockBase_ + SDL_GetTicks(); }

  void Post(UINT message, WPARAM w, LPARAM l) {
    // The message carries the time it arrived, for the game and for the recording.
    clock_ = std::max(clock_, RealClock());
    PostInputMessage(message, w, l);
  }

  // The stylus position in the handheld's screen pixels, kept on the screen. With a logical
  // size set, the renderer has already turned the event's window position into screen pixels
  // (scale, HiDPI and black bars included).
  LPARAM Stylus(int x, int y) {
    return MakePointParam(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
  }

  bool Translate(const SDL_Event& ev) {
    switch (ev.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        Post(WM_DESKTOPQUIT, 0, 0);
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        return Key(ev.key);
      // One stylus: while a finger touches the screen the mouse waits, and the other way round.
      // The mouse events SDL makes up from touches are left out; the touches themselves count.
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID || fingerDown_) return false;
        // The click that brought the window to the front was meant for the desktop, not for the
        // entry under it (with Exit highlighted it would end the game); its release and drags
        // go nowhere either, as the stylus never touched.
        if (FocusClick(ev.button.timestamp)) return false;
        stylusDown_ = true;
        Post(WM_LBUTTONDOWN, 0, Stylus(ev.button.x, ev.button.y));
        return true;
      case SDL_MOUSEMOTION:
        // A stylus moves only while it touches the screen: a hovering mouse says nothing.
        if (!stylusDown_ || ev.motion.which == SDL_TOUCH_MOUSEID) return false;
        Post(WM_MOUSEMOVE, 0, Stylus(ev.motion.x, ev.motion.y));
        return true;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID || !stylusDown_) return false;
        stylusDown_ = false;
        Post(WM_LBUTTONUP, 0, Stylus(ev.button.x, ev.button.y));
        return true;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        return Touch(ev.type, ev.tfinger);
      case SDL_WINDOWEVENT:
        WindowEvent(ev.window);
        return false;
      default: {
        bool posted = false;
        for (const PadKey& k : pads_.Translate(ev)) {
          Post(k.down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(k.key), 0);
          posted = true;
        }
        return posted;
      }
    }
  }

  // A key of the keyboard, under the rules both back ends keep (DesktopKeyboard).
  bool Key(const SDL_KeyboardEvent& k) {
    const DesktopKeyboard::Outcome out =
        keyboard_.Key(k.keysym.sym, k.type == SDL_KEYDOWN, k.repeat != 0, (k.keysym.mod & KMOD_CTRL) != 0,
                      (k.keysym.mod & KMOD_ALT) != 0);
    if (out.fullscreen) ToggleFullscreen();
    if (out.about) Post(WM_COMMAND, kAboutCommand, 0);
    for (int i = 0; i < out.count; ++i)
      Post(out.keys[i].down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(out.keys[i].vk), 0);
    return out.about || out.count > 0;
  }

  // Whether a press at `when` (SDL's milliseconds) is the click that focused the window: the first
  // press within a moment of the window gaining the focus it did not have.
  bool FocusClick(uint32_t when) {
    const bool focusing = focusClickPossible_ && when - focusGainedAt_ <= kFocusClickMs;
    focusClickPossible_ = false;
    return focusing;
  }

  void Present() {
    if (!renderer_ || !texture_) return;
    if (hidden_) {
      // Nobody sees it: the frame waits in frame_ until the window shows again.
      dirty_ = false;
      return;
    }
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), width_ * 2);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    lastPresent_ = RealClock();
    dirty_ = false;
  }

  // Desktop full screen on the window's own monitor; the picture keeps a whole-number scale,
  // centred between black bars. The window is also moved and sized by hand, since without a
  // window manager the full-screen request alone changes nothing on the screen.
  void ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect bounds;
    if (fullscreen_) {
      if (SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
      }
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowSize(window_, width_ * windowScale_, height_ * windowScale_);
      SDL_Rect area = CentredIn(UsableArea(display), width_ * windowScale_, height_ * windowScale_);
      SDL_SetWindowPosition(window_, area.x, area.y);
    }
    dirty_ = true;
    Remember();
  }

  // The desktop's usable area of a display (without panels); the whole display when it does not say.
  static SDL_Rect UsableArea(int display) {
    SDL_Rect r = {0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) {
      if (SDL_GetDisplayBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) r = {0, 0, 1 << 14, 1 << 14};
    }
    return r;
  }

  // The largest whole-number scale whose window, with its title bar, fits the area; at least 1.
  int LargestFittingScale(const SDL_Rect& area) const {
    int scale = 1;
    while (scale < kMaxScale && width_ * (scale + 1) <= area.w && height_ * (scale + 1) <= area.h - kTitleBarRoom)
      ++scale;
    return scale;
  }

  // A w x h rectangle centred in the area, its top-left corner never outside it.
  static SDL_Rect CentredIn(const SDL_Rect& area, int w, int h) {
    return {area.x + std::max(0, (area.w - w) / 2), area.y + std::max(0, (area.h - h) / 2), w, h};
  }

  // Shown again after being hidden: the last frame goes up at once. Hidden or minimised, the
  // game goes on as it was; only presenting stops.
  void WindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_HIDDEN:
      case SDL_WINDOWEVENT_MINIMIZED:
        hidden_ = true;
        break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_EXPOSED:
        hidden_ = false;
        dirty_ = true;
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        dirty_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!focused_) {
          focusGainedAt_ = w.timestamp;
          focusClickPossible_ = true;
        }
        focused_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        focusClickPossible_ = false;
        // Keys let go while another window has the keyboard are never seen: start afresh.
        keyboard_.FocusLost();
        break;
      case SDL_WINDOWEVENT_RESIZED:
        Resized();
        break;
      default:
        break;
    }
  }

  // A window resized by the player sets the scale it will have next time, and after full screen.
  // Full screen and a maximised window say nothing about that.
  void Resized() {
    if (!window_ || fullscreen_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
      return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    int scale = std::clamp(std::min(w / width_, h / height_), 1, kMaxScale);
    if (scale == windowScale_) return;
    windowScale_ = chosenScale_ = scale;
    Remember();
  }

  // Writes the window's preferences when they differ from what the file holds.
  void Remember() {
    WindowPrefs now;
    now.scale = chosenScale_;
    now.fullscreen = fullscreen_;
    // A file that could not be read holds the player's own: start-up said it is left alone.
    if (now == remembered_ || prefsLeftAlone_) return;
    if (SaveWindowPrefs(prefsPath_, now)) remembered_ = now;
    UserDataWritten();
  }

  // The first finger is the stylus: it presses, drags and lifts at the picture's pixel under it.
  // Other fingers, and touches while the mouse is down, are ignored.
  bool Touch(Uint32 type, const SDL_TouchFingerEvent& f) {
    if (f.touchId == SDL_MOUSE_TOUCHID) return false;  // the mouse's own, already seen as the mouse
    if (window_ && f.windowID != 0 && f.windowID != SDL_GetWindowID(window_)) return false;
    if (type == SDL_FINGERDOWN) {
      if (fingerDown_ || stylusDown_) return false;
      fingerDown_ = true;
      finger_ = f.fingerId;
      touchDevice_ = f.touchId;
      Post(WM_LBUTTONDOWN, 0, TouchPoint(f));
      return true;
    }
    if (!fingerDown_ || f.fingerId != finger_ || f.touchId != touchDevice_) return false;
    if (type == SDL_FINGERUP) fingerDown_ = false;
    Post(type == SDL_FINGERUP ? WM_LBUTTONUP : WM_MOUSEMOVE, 0, TouchPoint(f));
    return true;
  }

  // With a logical size set, the renderer has already made the finger's position relative to the
  // picture (0-1 across it: scale, HiDPI and black bars included; a touch on a bar is at its edge).
  LPARAM TouchPoint(const SDL_TouchFingerEvent& f) {
    return Stylus(static_cast<int>(f.x * static_cast<float>(width_)), static_cast<int>(f.y * static_cast<float>(height_)));
  }

  void SetIcon() {
    for (const EmbeddedResource* r = kEmbeddedBitmaps; r->data; ++r) {
      if (r->id != resource_id::kWindowIcon) continue;
      SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(r->data, static_cast<int>(r->size)), 1);
      if (!icon) return;
      SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 128, 0, 128));
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    }
  }

  void AnswerOtherInstances() {
    if (instance_.Answer() && window_) {
      SDL_RestoreWindow(window_);
      SDL_RaiseWindow(window_);
    }
  }

  // The scale the player chose (command line, remembered, or by resizing); 0: none, the largest that fits.
  int chosenScale_;
  // The scale of the window when it is not full screen: the chosen one if it fits.
  int windowScale_ = 1;
  bool fullscreen_;
  bool hidden_ = false;
  std::string prefsPath_;
  WindowPrefs remembered_;
  bool prefsLeftAlone_ = false;
  PadInput pads_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 240;
  int height_ = 320;
  std::vector<uint16_t> frame_;
  bool dirty_ = false;
  bool loadingShown_ = false;
  uint32_t presentInterval_ = 1000 / kDefaultRefreshRate;
  uint32_t lastPresent_ = 0;
  uint32_t clockBase_ = 1000;
  uint32_t clock_ = 1000;
  bool stylusDown_ = false;
  // The keyboard focus, and when the window last gained it from another window.
  bool focused_ = false;
  uint32_t focusGainedAt_ = 0;
  bool focusClickPossible_ = false;
  DesktopKeyboard keyboard_;
  InstanceLock instance_;
  bool handedOver_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  SDL_TouchID touchDevice_ = 0;
};

}  // namespace

bool ShowAboutMessageBox(const char* text) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const SDL_MessageBoxButtonData done = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                         1, "Done"};
  SDL_MessageBoxData box = {};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.title = "About PocketOxtavel";
  box.message = text;
  box.numbuttons = 1;
  box.buttons = &done;
  int pressed = 1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    std::fprintf(stderr, "oxtavel: cannot show the About box: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

std::unique_ptr<Backend> MakeSdlBackend(int scale, bool fullscreen) {
  // Desktops find the game's icon and name through the window class.
  setenv("SDL_VIDEO_X11_WMCLASS", "org.pocketoxtavel.PocketOxtavel", 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.pocketoxtavel.PocketOxtavel", 0);
  // Sound mixers and the desktop show this name; a windowed game leaves the compositor alone.
  SDL_SetHint(SDL_HINT_APP_NAME, "PocketOxtavel");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The device catches the quit signals itself, for the headless runs as well.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "oxtavel: no display found (%s); to run without one: oxtavel --headless --script FILE\n",
                 SDL_GetError());
    return nullptr;
  }
  // With no display SDL quietly falls back to drawing off screen, where nobody would see the game.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool invisible = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
  if (invisible && !(wanted && *wanted)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    std::fprintf(stderr, "oxtavel: no display found; to run without one: oxtavel --headless --script FILE\n");
    return nullptr;
  }
  SDL_EnableScreenSaver();
  auto backend = std::make_unique<SdlBackend>(scale, fullscreen);
  // SDL's wait restarts its poll when a signal interrupts it; an event of our own ends the wait,
  // so a quit signal is acted on at once rather than at the next timer.
  SetQuitSignalWaker([] {
    SDL_Event wake = {};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  });
  backend->ClaimInstance();
  return backend;
}
