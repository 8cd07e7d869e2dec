// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The About box in a process of its own: the game stays free to hear the desktop while it is open.
#include "platform/sdl/about_box.h"

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/sdl/sdl_backend.h"

extern char** environ;

// How long a box that was asked to close may take before it is killed.
constexpr auto kCloseGrace = std::chrono::seconds(1);

pid_t StartAboutBoxProcess() {
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return -1;
  // A group of its own, so that closing it reaches whatever process draws the box.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  std::string parent = std::to_string(getpid());
  char* argv[] = {const_cast<char*>("oxtavel"), const_cast<char*>(kAboutBoxOption), parent.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, "/proc/self/exe", nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    errno = rc;
    std::perror("oxtavel: cannot open the About box");
    return -1;
  }
  return pid;
}

bool AboutBoxProcessEnded(pid_t box) {
  int status = 0;
  pid_t r = waitpid(box, &status, WNOHANG);
  return r == box || (r < 0 && errno == ECHILD);
}

// True once the child has ended; it is left unreaped, so that its id cannot be taken by another.
static bool Exited(pid_t box) {
  siginfo_t info = {};
  return waitid(P_PID, static_cast<id_t>(box), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == box;
}

void EndAboutBoxProcess(pid_t box) {
  kill(-box, SIGTERM);
  auto deadline = std::chrono::steady_clock::now() + kCloseGrace;
  while (!Exited(box) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Whatever is left of the group goes too (the box may be drawn by a process the child forked).
  kill(-box, SIGKILL);
  waitpid(box, nullptr, 0);
}

int RunAboutBoxProcess(const char* parentPid) {
  char* end = nullptr;
  long parent = std::strtol(parentPid ? parentPid : "", &end, 10);
  if (!parentPid || !*parentPid || *end || parent <= 1) {
    std::fprintf(stderr, "oxtavel: %s is for the game's own use\n", kAboutBoxOption);
    return 2;
  }
  // The box goes with the game, however the game ends. (A page has no processes: the browser
  // build shows the text on the page and never starts this one.)
#ifndef __EMSCRIPTEN__
  prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
  if (getppid() != static_cast<pid_t>(parent)) return 1;
  return ShowAboutMessageBox() ? 0 : 1;
}
