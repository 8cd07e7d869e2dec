// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A silent sound output for the page, standing in until the page's Web Audio output replaces
// this file: it opens, takes every clip and module the sound library hands it, and plays nothing.
// The sound library's rules (what plays, how loud, when) run as they would with sound.
#ifdef __EMSCRIPTEN__
#include <new>

#include "device/sound_output.h"

struct SoundClip {
  int volume = kOutputMaxVolume;
};
struct SoundModule {
  const uint8_t* bytes;
};

namespace {
bool Open = false;
int Rate = 0;
int Channels = 0;
}  // namespace

bool OpenSoundOutput(int rate, int, int channels, int, std::string*) {
  Open = true;
  Rate = rate;
  Channels = channels;
  return true;
}

bool SoundOutputFormat(int* rate, int* channels) {
  if (!Open) return false;
  *rate = Rate;
  *channels = Channels;
  return true;
}

SoundClip* DecodeClip(const uint8_t*, size_t, std::string* why) {
  SoundClip* clip = new (std::nothrow) SoundClip;
  if (!clip) *why = "out of memory";
  return clip;
}

void FreeClip(SoundClip* clip) { delete clip; }
void SetClipVolume(SoundClip* clip, int volume) { clip->volume = volume; }
void SetEffectsVolume(int) {}
bool PlayClip(SoundClip*, bool) { return true; }
void StopClips() {}

SoundModule* LoadModule(const uint8_t* bytes, size_t, std::string* why) {
  SoundModule* module = new (std::nothrow) SoundModule{bytes};
  if (!module) *why = "out of memory";
  return module;
}

void FreeModule(SoundModule* module) { delete module; }
bool PlayModule(SoundModule*, bool) { return true; }
void SetMusicVolume(int) {}
void StopModule() {}
#endif
