// The SDL back end: a desktop window showing the handheld's screen scaled up, keyboard, mouse as stylus.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/recorder.h"
#include "platform/resources.h"
#include "platform/sdl/instance.h"
#include "platform/sdl/loading_font.h"
#include "platform/sdl/pad.h"

#ifndef OXTAVEL_VERSION
#define OXTAVEL_VERSION "dev"
#endif

namespace {

// Frames reach the screen at most once per refresh of the monitor (60 Hz when it does not say);
// drawing goes on every tick regardless.
constexpr int kDefaultRefreshRate = 60;

// The desktop key that plays each of the handheld's roles, then every other key by its own code.
int VirtualKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_z: return VK_APP1;
    case SDLK_x: return VK_APP2;
    case SDLK_c: return VK_APP3;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return 0x12;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return 0x5C;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    default: break;
  }
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 0x61 + (key - SDLK_KP_1);
  if (key == SDLK_KP_0) return 0x60;
  return -1;
}

class SdlBackend : public Backend {
 public:
  SdlBackend(int scale, bool fullscreen) : scale_(scale), fullscreen_(fullscreen) {
    // The handheld's tick count ran from when the device was switched on, so it differed from one
    // start to the next, and so did the game's seed. Start the clock somewhere new each time too.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    clockBase_ = 1000 + static_cast<uint32_t>(ms.count() % 1000000);
    clock_ = RealClock();
  }

  ~SdlBackend() override {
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
    int scale = scale_;
    if (scale <= 0) {
      SDL_Rect usable;
      scale = 4;
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (scale > 1 && (width_ * scale > usable.w || height_ * scale > usable.h - 40)) --scale;
    }
    windowScale_ = scale;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    SDL_Rect area = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_ * scale, height_ * scale};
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
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      std::fprintf(stderr, "oxtavel: cannot draw into the window: %s\n", SDL_GetError());
      return false;
    }
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_) {
      std::fprintf(stderr, "oxtavel: cannot make the screen texture: %s\n", SDL_GetError());
      return false;
    }
    SetIcon();
    SDL_DisplayMode mode;
    int refresh = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate
                                                                                          : kDefaultRefreshRate;
    presentInterval_ = static_cast<uint32_t>(std::max(1, 1000 / refresh));
    frame_.assign(static_cast<size_t>(width_) * height_, 0);
    dirty_ = true;
    Present();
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

  int AboutBox() override {
    const SDL_MessageBoxButtonData done = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                           1, "Done"};
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = window_;
    box.title = "About PocketOxtavel";
    box.message = "PocketOxtavel version " OXTAVEL_VERSION
                  "\nA board game for two sides.\nFree software, no warranty.";
    box.numbuttons = 1;
    box.buttons = &done;
    int pressed = 1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) std::fprintf(stderr, "oxtavel: %s\n", SDL_GetError());
    return 1;
  }

  uint32_t Ticks() override { return clock_; }

  void Sleep(uint32_t ms) override {
    SDL_Delay(ms);
    clock_ += ms;
    RecordSleep(ms);
  }

  bool WaitForWork(bool timerActive, uint32_t period) override {
    for (;;) {
      uint32_t now = RealClock();
      if (dirty_ && now - lastPresent_ >= presentInterval_) Present();
      if (timerActive && static_cast<int32_t>(now - nextTimer_) >= 0) {
        // Input that is already waiting goes before the timer, even when a frame ran long.
        SDL_Event pending;
        bool posted = false;
        while (SDL_PollEvent(&pending)) posted |= Translate(pending);
        if (posted) return false;
        // A late timer does not try to catch up: one message, then the period starts again.
        nextTimer_ = static_cast<int32_t>(now - nextTimer_) > static_cast<int32_t>(period) ? now + period
                                                                                               : nextTimer_ + period;
        clock_ = std::max(clock_ + 5, now);
        RecordTick(clock_);
        return true;
      }
      int32_t wait = 1000;
      if (timerActive) wait = std::min<int32_t>(wait, static_cast<int32_t>(nextTimer_ - now));
      if (dirty_) wait = std::min<int32_t>(wait, static_cast<int32_t>(lastPresent_ + presentInterval_ - now));
      SDL_Event ev;
      bool posted = false;
      if (SDL_WaitEventTimeout(&ev, std::max<int32_t>(wait, 1))) {
        posted |= Translate(ev);
        while (SDL_PollEvent(&ev)) posted |= Translate(ev);
      }
      AnswerOtherInstances();
      if (posted) return false;
    }
  }

 private:
  uint32_t RealClock() const { return clockBase_ + SDL_GetTicks(); }

  void Post(UINT message, WPARAM w, LPARAM l) {
    clock_ = std::max(clock_, RealClock());
    RecordMessage(clock_, message, w, l);
    PostMessage(nullptr, message, w, l);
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
        Post(WM_DESKTOPQUIT, 0, 0);
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        SDL_Keycode key = ev.key.keysym.sym;
        if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (ev.key.keysym.mod & KMOD_ALT)) {
          if (ev.type == SDL_KEYDOWN && !ev.key.repeat) ToggleFullscreen();
          return false;
        }
        int vk = VirtualKey(key);
        if (vk < 0) return false;
        Post(ev.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk), 0);
        return true;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) return false;
        stylusDown_ = true;
        Post(WM_LBUTTONDOWN, 0, Stylus(ev.button.x, ev.button.y));
        return true;
      case SDL_MOUSEMOTION:
        // A stylus moves only while it touches the screen: a hovering mouse says nothing.
        if (!stylusDown_ || ev.motion.which == SDL_TOUCH_MOUSEID) return false;
        Post(WM_MOUSEMOVE, 0, Stylus(ev.motion.x, ev.motion.y));
        return true;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button != SDL_BUTTON_LEFT || !stylusDown_) return false;
        stylusDown_ = false;
        Post(WM_LBUTTONUP, 0, Stylus(ev.button.x, ev.button.y));
        return true;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          // Minimising is the handheld's "another program came to the front".
          Post(WM_ACTIVATE, WA_INACTIVE, 0);
          return true;
        }
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          dirty_ = true;
        }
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

  void Present() {
    if (!renderer_ || !texture_) return;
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
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    dirty_ = true;
  }

  void SetIcon() {
    for (const EmbeddedResource* r = kEmbeddedBitmaps; r->data; ++r) {
      if (r->id != 101) continue;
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

  int scale_;
  int windowScale_ = 1;
  bool fullscreen_;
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
  uint32_t nextTimer_ = 0;
  uint32_t clockBase_ = 1000;
  uint32_t clock_ = 1000;
  bool stylusDown_ = false;
  InstanceLock instance_;
  bool handedOver_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(int scale, bool fullscreen) {
  // Desktops find the game's icon and name through the window class.
  setenv("SDL_VIDEO_X11_WMCLASS", "org.pocketoxtavel.PocketOxtavel", 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.pocketoxtavel.PocketOxtavel", 0);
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
  backend->ClaimInstance();
  return backend;
}
