// The headless back end: no window, input from a replay script, a clock that moves only as told.
#include "platform/headless/headless_backend.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/device.h"
#include "platform/options.h"
#include "platform/profile.h"
#include "platform/recorder.h"
#include "platform/script.h"

namespace {

// Plays a parsed script as if it were the device. Each call of WaitForWork resumes at next_,
// carries out waits, seeds, state lines and shots on the spot, and returns at a tick, at an input
// event or at the end of the script. Input goes out through PostInputMessage. Time is the counter
// clock_, moved by ticks, waits and Sleep, so a replay does not depend on the host's speed; start_
// alone uses real time, for the timedemo figure.
class HeadlessBackend : public Backend {
 public:
  // `first` is the index of the first event to play; the seeds before it were already handed to
  // the caller of MakeHeadlessBackend.
  HeadlessBackend(std::vector<ScriptEvent> events, size_t first, bool timedemo)
      : events_(std::move(events)), next_(first), timedemo_(timedemo), start_(std::chrono::steady_clock::now()) {}

  ~HeadlessBackend() override {
    // The figure covers the object's whole life, from construction to here, so it is printed when
    // StopDevice resets the owner.
    if (!timedemo_) return;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::printf("timedemo: %llu frames in %.3f s: %.1f frames per second\n",
                static_cast<unsigned long long>(frames_), seconds, seconds > 0 ? frames_ / seconds : 0.0);
  }

  bool OpenWindow(const char*, int, int) override { return true; }
  void CloseWindow() override {}
  void ShowFrame(const uint16_t*, int, int, bool) override { ++frames_; }
  uint32_t Ticks() override { return clock_; }
  // Returns at once: the sleep only moves the scripted clock.
  void Sleep(uint32_t ms) override { clock_ += ms; }
  void PaintText(const char*) override {}
  int AboutBox() override { return 1; }
  bool OtherInstanceRunning() const override { return false; }

  // True means one timer tick is due; false means input was posted or the script has ended. Both
  // arguments are ignored, as nothing here ever blocks.
  bool WaitForWork(bool, uint32_t) override {
    while (next_ < events_.size()) {
      const ScriptEvent& e = events_[next_];
      switch (e.kind) {
        case ScriptEvent::Tick:
          // Zero means this event has not been started. `tick 3` loads 3 and is then returned to
          // on three calls, moving the clock from 1000 to 1015; next_ moves on only with the last
          // one.
          if (ticksLeft_ == 0) ticksLeft_ = e.a;
          // `tick 0` leaves the switch and is stepped over below; without this the countdown would
          // go negative.
          if (ticksLeft_ == 0) break;
          // The same 5 ms that RecordTick counts for each tick, so a recorded session replays with
          // its own timing.
          clock_ += 5;
          if (--ticksLeft_ == 0) ++next_;
          return true;
        case ScriptEvent::Seed:
          RuntimeSeed(static_cast<uint32_t>(e.a));
          break;
        case ScriptEvent::Wait:
          clock_ += static_cast<uint32_t>(e.a);
          break;
        case ScriptEvent::State:
          // Passed to the recorder too, so recording a replay keeps its commands.
          RecordCommand(clock_, "state");
          if (StateReporter r = CurrentStateReporter()) {
            std::string line = r();
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            // Flushed line by line, so a program reading the output through a pipe gets each state
            // as it is reached.
            std::fflush(stdout);
          }
          break;
        case ScriptEvent::Shot: {
          RecordCommand(clock_, "shot " + e.text);
          int w = 0, h = 0;
          const uint16_t* pixels = ShownFrame(&w, &h);
          // A failed shot is reported with its script line, and the replay goes on.
          if (!SaveFramePng(e.text, pixels, w, h))
            std::fprintf(stderr, "oxtavel: line %d: cannot save the frame to %s\n", e.line, e.text.c_str());
          break;
        }
        default:
          // One input event per call: the later events wait until the caller has had a chance to
          // handle these messages.
          PostInput(e);
          ++next_;
          return false;
      }
      ++next_;
    }
    // The script has run to its end: the program ends as after the quit message.
    PostQuitMessage(0);
    return false;
  }

 private:
  void PostInput(const ScriptEvent& e) {
    WPARAM key = static_cast<WPARAM>(e.a);
    // The field `a` is a key or command code for some events and the x coordinate for others; both
    // forms are made here and each case uses the one that fits.
    LPARAM point = MakePointParam(static_cast<int>(e.a), static_cast<int>(e.b));
    switch (e.kind) {
      case ScriptEvent::Key:
        Post(WM_KEYDOWN, key, 0);
        Post(WM_KEYUP, key, 0);
        break;
      case ScriptEvent::Down:
        Post(WM_KEYDOWN, key, 0);
        break;
      case ScriptEvent::Up:
        Post(WM_KEYUP, key, 0);
        break;
      case ScriptEvent::Tap:
        Post(WM_LBUTTONDOWN, 0, point);
        Post(WM_LBUTTONUP, 0, point);
        break;
      case ScriptEvent::Press:
        Post(WM_LBUTTONDOWN, 0, point);
        break;
      case ScriptEvent::Drag:
        Post(WM_MOUSEMOVE, 0, point);
        break;
      case ScriptEvent::Release:
        Post(WM_LBUTTONUP, 0, point);
        break;
      case ScriptEvent::Deactivate:
        Post(WM_ACTIVATE, WA_INACTIVE, 0);
        break;
      case ScriptEvent::Command:
        Post(WM_COMMAND, key, 0);
        break;
      default:
        break;
    }
  }

  void Post(UINT message, WPARAM w, LPARAM l) {
    PostInputMessage(message, w, l);
  }

  std::vector<ScriptEvent> events_;
  size_t next_;
  int64_t ticksLeft_ = 0;
  // Starts at 1000 like the recorder's ScriptClock; the two must agree, or recorded waits would be
  // off.
  uint32_t clock_ = 1000;
  bool timedemo_;
  uint64_t frames_ = 0;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

// Null after a message on stderr. *hasSeed and *seed are written only when the script opens with a
// seed, so the caller must initialise them. An empty path is parsed as an empty text.
std::unique_ptr<Backend> MakeHeadlessBackend(const std::string& scriptPath, bool timedemo, bool* hasSeed,
                                             uint32_t* seed) {
  std::string text;
  if (!scriptPath.empty()) {
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "oxtavel: cannot read the script %s\n", scriptPath.c_str());
      return nullptr;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  std::vector<ScriptEvent> events;
  int line = 0;
  std::string error;
  if (!ParseScript(text, &events, &line, &error)) {
    std::fprintf(stderr, "oxtavel: %s:%d: %s\n", scriptPath.c_str(), line, error.c_str());
    return nullptr;
  }
  // A seed at the head of the script replaces the start-up tick count.
  size_t first = 0;
  // With several seeds in a row the last one wins. A seed further down is left in the list and
  // reaches RuntimeSeed during the replay.
  for (; first < events.size() && events[first].kind == ScriptEvent::Seed; ++first) {
    *hasSeed = true;
    *seed = static_cast<uint32_t>(events[first].a);
  }
  return std::make_unique<HeadlessBackend>(std::move(events), first, timedemo);
}
