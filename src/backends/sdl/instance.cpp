// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// One game per user and display: an abstract local socket named after both, answered by the game.
#include "backends/sdl/instance.h"

#include <SDL.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// How long a start waits for the running game to answer. A game that is closing (its farewell
// splash) or hangs does not answer, and then the new start opens a window of its own.
constexpr int kAnswerWaitMs = 1000;
// How often a start that could not take the name (the old game still closing) tries again.
constexpr long long kRetryMs = 1000;
// What a running game answers: its window is coming forward.
constexpr char kAnswer = 'A';

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool IsLocalHost(const std::string& host) {
  if (host.empty() || host == "unix" || host == "localhost" || host == "127.0.0.1" || host == "::1" ||
      host == "[::1]")
    return true;
  char name[256] = {};
  return gethostname(name, sizeof name - 1) == 0 && strcasecmp(name, host.c_str()) == 0;
}

// The abstract address (a leading zero byte, then the name) and its length.
socklen_t Address(const std::string& name, sockaddr_un* addr) {
  *addr = {};
  addr->sun_family = AF_UNIX;
  size_t len = std::min(name.size(), sizeof addr->sun_path - 1);
  std::memcpy(addr->sun_path + 1, name.data(), len);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + len);
}

// True when the process at the other end of the socket runs as this user.
bool SameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

// Waits a short while for the running game's answer.
bool Answered(int fd) {
  const long long deadline = NowMs() + kAnswerWaitMs;
  for (;;) {
    long long left = deadline - NowMs();
    if (left <= 0) return false;
    pollfd p = {fd, POLLIN, 0};
    int n = poll(&p, 1, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    char c = 0;
    return recv(fd, &c, 1, 0) == 1 && c == kAnswer;
  }
}

}  // namespace

std::string CanonicalDisplay(const std::string& display) {
  size_t colon = display.rfind(':');
  if (colon == std::string::npos) return display;
  if (colon > 0 && display[colon - 1] == ':') return display;  // a DECnet node
  std::string host = display.substr(0, colon);
  if (!host.empty() && host[0] == '/') return display;  // a socket path
  size_t slash = host.find('/');                         // "unix/host", "tcp/host": the transport
  if (slash != std::string::npos) host.erase(0, slash + 1);
  std::string number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));  // the screen does not matter: same server
  if (number.empty() || number.size() > 9 ||
      !std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); }))
    return display;
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return (IsLocalHost(host) ? std::string() : host) + ":" + std::to_string(std::stoul(number));
}

std::string CurrentDisplayName() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen")) return std::string();
  if (!std::strcmp(driver, "x11")) {
    const char* display = std::getenv("DISPLAY");
    return CanonicalDisplay(display ? display : "");
  }
  if (!std::strcmp(driver, "wayland")) {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    std::string name = display && *display ? display : "wayland-0";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (name[0] != '/' && runtime && *runtime) name = std::string(runtime) + "/" + name;
    return "wayland:" + name;
  }
  return driver;
}

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::HandOverOrClaim(const std::string& display) {
  Release();
  if (display.empty()) return false;
  name_ = "oxtavel-" + std::to_string(getuid()) + "-" + display;
  sockaddr_un addr;
  socklen_t size = Address(name_, &addr);
  // Non-blocking: a game that hangs with a full backlog must not hang this start as well.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), size) == 0) {
    if (!SameUser(fd)) {
      std::fprintf(stderr, "oxtavel: another user holds the name of this display's game; opening a window anyway\n");
    } else if (Answered(fd)) {
      close(fd);
      std::fprintf(stderr, "oxtavel: the game already runs on this display; its window was brought to the front\n");
      return true;
    }
  }
  if (fd >= 0) close(fd);
  TryClaim();
  return false;
}

void InstanceLock::TryClaim() {
  lastTryMs_ = NowMs();
  sockaddr_un addr;
  socklen_t size = Address(name_, &addr);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), size) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return;
  }
  listenFd_ = fd;
}

bool InstanceLock::Answer() {
  if (listenFd_ < 0) {
    if (!name_.empty() && NowMs() - lastTryMs_ >= kRetryMs) TryClaim();
    return false;
  }
  bool asked = false;
  for (;;) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) break;
    // Only this user's starts may call the window forward; the answer must never kill us
    // when the asking start has gone already.
    if (SameUser(fd) && send(fd, &kAnswer, 1, MSG_NOSIGNAL) == 1) asked = true;
    close(fd);
  }
  return asked;
}

void InstanceLock::Release() {
  if (listenFd_ >= 0) close(listenFd_);
  listenFd_ = -1;
  name_.clear();
}
