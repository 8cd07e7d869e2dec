// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The sound effects of the game, synthesised, and the WAV writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSoundRate = 22050;

struct SoundEffect {
  std::string name;  // file name under Sounds/
  std::vector<int16_t> samples;
};

// souspont, sblam, smenu, sexpl and smiss, in the order the game loads them.
std::vector<SoundEffect> MakeSounds();

// 16-bit PCM, mono, 22050 Hz.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples);

}  // namespace assetgen
