// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A stylus release on its way to the menus: the next menu frame judges it against the entries,
// and the next message turns it into a key press.
#pragma once

#include <cstdint>

class MenuTap {
 public:
  // Where the last release stands.
  enum class Stage : int32_t {
    kIdle,      // nothing waiting
    kReleased,  // released at (x, y); the next menu frame judges it against the entries
    kSeen,      // the menu frame saw it and no entry took it: the next message makes it the A key
    kSpent,     // used up before a menu frame saw it (the help page, a game, a press, the
                // screen's first column): the next menu frame only notes it
  };

  Stage stage() const { return stage_; }
  int32_t x() const { return x_; }
  int32_t y() const { return y_; }
  // An entry took the tap: the next message activates it, whatever it is.
  bool entryHit() const { return entryHit_; }

  // The stylus went up at (x, y). A release on column 0 is never judged, as on the handheld,
  // whose "no tap" was a zero column.
  void Release(int32_t x, int32_t y) {
    stage_ = x != 0 ? Stage::kReleased : Stage::kSpent;
    x_ = x;
    y_ = y;
  }
  // The release is used up (or a new press began) before the menus judged it.
  void Drop() {
    if (stage_ == Stage::kReleased) stage_ = Stage::kSpent;
    if (stage_ == Stage::kSeen) stage_ = Stage::kIdle;
  }
  // A menu frame looks at the release: from now on it is judged, or it was spent.
  void Look() {
    if (stage_ == Stage::kReleased) stage_ = Stage::kSeen;
    if (stage_ == Stage::kSpent) stage_ = Stage::kIdle;
  }
  // The seen release hit an entry: the entry is activated by the next message.
  void HitEntry() {
    entryHit_ = true;
    Drop();
  }
  // The entry is being activated (by whatever key): the hit and any release are used up.
  void Activated() {
    entryHit_ = false;
    Drop();
  }
  // The next message takes a seen release as the A key: true when there was one.
  bool TakeSeen() {
    if (stage_ != Stage::kSeen) return false;
    stage_ = Stage::kIdle;
    return true;
  }
  // A release the next menu frame still has to look at (released or spent).
  bool awaitingLook() const { return stage_ == Stage::kReleased || stage_ == Stage::kSpent; }

 private:
  Stage stage_ = Stage::kIdle;
  int32_t x_ = 0;
  int32_t y_ = 0;
  bool entryHit_ = false;
};

// The one tap of the program: written by the stylus and the menus, read by the frame pacing.
extern MenuTap StylusTap;
