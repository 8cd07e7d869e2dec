// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The About box in a process of its own: the game stays free to hear the desktop while it is open.
#include "backends/sdl/about_box.h"

#include <fcntl.h>
#include <pthread.h>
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

#include "backends/sdl/sdl_backend.h"
#include "host/options.h"

extern char** environ;

// The longest text the box shows; far longer than its own.
constexpr size_t kLongestAboutText = 16384;

// How long a box that was asked to close may take before it is killed.
constexpr auto kCloseGrace = std::chrono::seconds(1);

pid_t StartAboutBoxProcess(const std::string& text) {
  // The text goes through a pipe on the box's standard input (it is far too long for its
  // command line, where every process list would show it). It fits the pipe's buffer, so the
  // write never waits for the box.
  int text_pipe[2];
  if (pipe2(text_pipe, O_CLOEXEC) != 0) {
    std::perror("oxtavel: cannot open the About box");
    return -1;
  }
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attr;
  if (posix_spawn_file_actions_init(&files) != 0) {
    close(text_pipe[0]);
    close(text_pipe[1]);
    return -1;
  }
  posix_spawn_file_actions_adddup2(&files, text_pipe[0], 0);
  if (posix_spawnattr_init(&attr) != 0) {
    posix_spawn_file_actions_destroy(&files);
    close(text_pipe[0]);
    close(text_pipe[1]);
    return -1;
  }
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
  int rc = posix_spawn(&pid, "/proc/self/exe", &files, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  close(text_pipe[0]);
  if (rc != 0) {
    close(text_pipe[1]);
    errno = rc;
    std::perror("oxtavel: cannot open the About box");
    return -1;
  }
  const std::string shown = text.substr(0, kLongestAboutText);
  size_t done = 0;
  while (done < shown.size()) {
    const ssize_t n = write(text_pipe[1], shown.data() + done, shown.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the box has gone already: it shows what it got, or nothing
    done += static_cast<size_t>(n);
  }
  close(text_pipe[1]);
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

// The box's own process, for the processes it forks.
static pid_t BoxProcess = 0;

// In a process the box's process forks (the message box may be drawn by one): it goes when the
// box's process goes, as that one goes with the game, so a killed game takes the whole chain.
static void TieForkToBox() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != BoxProcess) _exit(1);
}

int RunAboutBoxProcess(const char* parentPid) {
  char* end = nullptr;
  long parent = std::strtol(parentPid ? parentPid : "", &end, 10);
  if (!parentPid || !*parentPid || *end || parent <= 1) {
    std::fprintf(stderr, "oxtavel: %s is for the game's own use\n", kAboutBoxOption);
    return 2;
  }
  // The box goes with the game, however the game ends.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  BoxProcess = getpid();
  pthread_atfork(nullptr, nullptr, TieForkToBox);
  if (getppid() != static_cast<pid_t>(parent)) return 1;
  // The text, from the game through standard input.
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(0, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || text.size() + static_cast<size_t>(n) > kLongestAboutText) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  if (text.empty()) return 1;
  return ShowAboutMessageBox(text.c_str()) ? 0 : 1;
}
