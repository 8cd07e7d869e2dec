// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The page's sound output: the game's clips and music on the page's own mixer (sound_mixer.h),
// whose frames the page's audio (dist/web/sound.js) pulls through oxtavel_sound_render while its
// audio context runs. The context is made at the player's first input and suspended while the
// page is hidden or muted: until it runs, nothing is pulled and the music waits where it is.
#include "device/sound_output.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "backends/web/page_api.h"
#include "backends/web/sound_mixer.h"

static_assert(kOutputMaxVolume == SoundMixer::kMaxVolume, "the output's volume scale is the mixer's");

// The device's handles are the mixer's own objects under the device's names.
static SoundMixer::Clip* AsClip(SoundClip* clip) { return reinterpret_cast<SoundMixer::Clip*>(clip); }
static SoundMixer::Module* AsModule(SoundModule* module) {
  return reinterpret_cast<SoundMixer::Module*>(module);
}

static std::unique_ptr<SoundMixer> Mixer;
static std::vector<float> Rendered;  // the frames handed to the page: the left plane, then the right

// Tells the page's audio the mixer's rate: its context is made at that rate.
EM_JS(void, PageSoundOpened, (int rate), {
  if (Module.oxtavelSoundOpened) Module.oxtavelSoundOpened(rate);
});

bool OpenSoundOutput(int rate, int, int channels, int effectChannels, std::string*) {
  if (!Mixer) Mixer = std::make_unique<SoundMixer>(rate, channels, effectChannels);
  PageSoundOpened(Mixer->rate());
  return true;
}

bool SoundOutputFormat(int* rate, int* channels) {
  if (!Mixer) return false;
  *rate = Mixer->rate();
  *channels = Mixer->channels();
  return true;
}

SoundClip* DecodeClip(const uint8_t* bytes, size_t size, std::string* why) {
  if (!Mixer) {
    *why = "the sound output is closed";
    return nullptr;
  }
  return reinterpret_cast<SoundClip*>(Mixer->DecodeClip(bytes, size, why).release());
}

void FreeClip(SoundClip* clip) {
  if (!clip) return;
  if (Mixer) Mixer->Forget(AsClip(clip));
  delete AsClip(clip);
}

void SetClipVolume(SoundClip* clip, int volume) {
  AsClip(clip)->volume = volume < 0 ? 0 : volume > kOutputMaxVolume ? kOutputMaxVolume : volume;
}

void SetEffectsVolume(int volume) {
  if (Mixer) Mixer->SetEffectsVolume(volume);
}

bool PlayClip(SoundClip* clip, bool loop) { return Mixer && Mixer->PlayClip(AsClip(clip), loop); }

void StopClips() {
  if (Mixer) Mixer->StopClips();
}

SoundModule* LoadModule(const uint8_t* bytes, size_t size, std::string* why) {
  if (!Mixer) {
    *why = "the sound output is closed";
    return nullptr;
  }
  return reinterpret_cast<SoundModule*>(Mixer->LoadModule(bytes, size, why));
}

void FreeModule(SoundModule* module) {
  if (Mixer && module) Mixer->FreeModule(AsModule(module));
}

bool PlayModule(SoundModule* module, bool loop) { return Mixer && Mixer->PlayModule(AsModule(module), loop); }

void SetMusicVolume(int volume) {
  if (Mixer) Mixer->SetMusicVolume(volume);
}

void StopModule() {
  if (Mixer) Mixer->StopModule();
}

float* oxtavel_sound_render(int frames) {
  if (frames <= 0) frames = 0;
  Rendered.resize(2 * static_cast<size_t>(frames));
  float* left = Rendered.data();
  float* right = left + frames;
  if (Mixer) {
    Mixer->MixStereo(left, right, frames);
  } else {
    std::fill(Rendered.begin(), Rendered.end(), 0.0f);
  }
  return left;
}
