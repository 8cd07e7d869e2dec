// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The desktop's polite requests to end (hang-up, interrupt, terminate): noted, then handled in the loop.
#include "host/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <thread>

// Set by the handler, taken by the message loop, which saves the settings on the main thread.
static volatile sig_atomic_t QuitSignalled = 0;
// The number of the last such signal, kept after it is taken.
static volatile sig_atomic_t LastSignal = 0;

// The handler writes a byte here (all it may safely do besides the flag); the waker thread reads it.
static int WakePipe[2] = {-1, -1};
// What the waker thread calls for each signal, or null.
static std::atomic<void (*)()> Waker{nullptr};

static void NoteQuit(int sig) {
  const int saved = errno;
  QuitSignalled = 1;
  LastSignal = sig;
  if (WakePipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(WakePipe[1], &byte, 1);
  }
  errno = saved;
}

static void RunWaker() {
  char byte;
  while (read(WakePipe[0], &byte, 1) > 0 || errno == EINTR) {
    if (void (*wake)() = Waker.load()) wake();
  }
}

void SetQuitSignalWaker(void (*wake)()) {
  Waker.store(wake);
  if (!wake || WakePipe[0] >= 0) return;
  if (pipe2(WakePipe, O_CLOEXEC) != 0) return;
  // A full pipe must never block the handler: one waiting byte is enough to wake the thread.
  fcntl(WakePipe[1], F_SETFL, O_NONBLOCK);
  // The thread lives as long as the process and ends with it.
  std::thread(RunWaker).detach();
}

void InstallQuitSignals() {
  struct sigaction action = {};
  action.sa_handler = NoteQuit;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress returns early, so the request is seen at once.
  action.sa_flags = 0;
  for (int sig : {SIGHUP, SIGINT, SIGTERM}) sigaction(sig, &action, nullptr);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

bool TakeQuitSignal() {
  if (!QuitSignalled) return false;
  QuitSignalled = 0;
  return true;
}

bool QuitSignalPending() { return QuitSignalled != 0; }

int QuitSignalNumber() { return LastSignal; }
