// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// One game per user and display: the first start holds a name later starts find and hand over to.
#pragma once

#include <string>

// The display's name in one form for every way of writing it: ":43", ":43.0", "unix:43" and
// "localhost:43" all name the local X display 43. A remote host keeps its name.
std::string CanonicalDisplay(const std::string& display);

class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // Looks for a game of this user on `display` that answers; when one does, it brings its window
  // forward and this start says so on stderr and hands over (true). Otherwise this start becomes
  // the one the next start finds, as soon as the name is free (a closing game may still hold it).
  bool HandOverOrClaim(const std::string& display);
  // Answers the starts that looked for us without blocking; true when one asked for the window.
  bool Answer();
  // Lets go of the name, so that a start from now on opens its own window.
  void Release();

 private:
  void TryClaim();

  std::string name_;
  int listenFd_ = -1;
  // When the name was last tried (steady clock, ms); a busy name is tried again now and then.
  long long lastTryMs_ = 0;
};

// The name of the display the window goes to, as the video driver in use sees it; empty for the
// invisible drivers (nobody could bring such a window forward).
std::string CurrentDisplayName();
