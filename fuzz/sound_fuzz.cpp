// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes as a sound effect and as the music module go through the checks and,
// when the checks pass, to the mixer's decoders, without harm.
// Runs with the dummy audio driver, so no sound device is needed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "device/hss.h"
#include "device/sound_files.h"

static hssSpeaker& OpenSpeaker() {
  static hssSpeaker* speaker = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto* s = new hssSpeaker;
    if (!s->open(22050, 16, false, 1, 4)) std::abort();
    return s;
  }();
  return *speaker;
}

static const std::string& FilePath() {
  static std::string path = [] {
    char name[] = "/tmp/oxtavel-sound-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  return path;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenSpeaker();
  const std::vector<uint8_t> bytes(data, data + size);
  // A refusal always says why.
  for (bool (*check)(const std::vector<uint8_t>&, std::string&) : {CheckWave, CheckModule}) {
    std::string why;
    if (!check(bytes, why) && why.empty()) std::abort();
  }

  FILE* f = std::fopen(FilePath().c_str(), "wb");
  if (!f) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  hssSound sound;
  hssMusic music;
  // Loading reads the file, checks it and only then decodes it. The mixer may still refuse a file
  // the checks let through (it says so on stderr); it must never fall over on one.
  sound.load(FilePath());
  music.load(FilePath());
  return 0;
}
