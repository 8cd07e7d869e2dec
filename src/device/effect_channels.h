// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Which effect channel a new clip takes: the first free one, else the one whose clip started
// longest ago (the newest sound matters more than the oldest). Every sound output chooses through
// this one rule: SDL2_mixer's on the desktop and the page's own mixer.
#pragma once

#include <cstdint>
#include <vector>

class ChannelRule {
 public:
  // `channels` channels, none started yet.
  void Reset(int channels) {
    started_.assign(channels > 0 ? static_cast<size_t>(channels) : 0, 0);
    next_ = 0;
  }
  int Count() const { return static_cast<int>(started_.size()); }

  // The channel a new clip goes on, given which channels play now (playing(i) for channel i), and
  // the clip is counted as started there; -1 when there are no channels.
  template <typename Playing>
  int Take(Playing&& playing) {
    int chosen = -1;
    for (int i = 0; i < Count(); ++i) {
      if (!playing(i)) {
        chosen = i;
        break;
      }
      if (chosen < 0 || started_[i] < started_[chosen]) chosen = i;
    }
    if (chosen >= 0) started_[chosen] = ++next_;
    return chosen;
  }

 private:
  std::vector<uint64_t> started_;  // the order each channel's clip started in (0: never)
  uint64_t next_ = 0;
};
