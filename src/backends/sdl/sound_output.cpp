// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The sound output over SDL2_mixer: effects on mixer channels, the module on the music stream.
// The window and the replays play through it.
#include "device/sound_output.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include "device/effect_channels.h"

static_assert(kOutputMaxVolume == MIX_MAX_VOLUME, "the output's volume scale is the mixer's");

// The device's handles are the mixer's own objects under the device's names.
static Mix_Chunk* Chunk(SoundClip* clip) { return reinterpret_cast<Mix_Chunk*>(clip); }
static Mix_Music* Music(SoundModule* module) { return reinterpret_cast<Mix_Music*>(module); }

// ALSA's error reports, which it prints on stderr by itself (eight lines at every start on a
// machine without a sound card), are held back while the sound device is looked for: whether
// there is one is said once, in the game's own words. Loaded by name, as SDL loads it: a machine
// without ALSA's library has nothing to hold back.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
static void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

static void HoldBackAlsaErrors(bool hold) {
  static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using SetHandler = int (*)(AlsaErrorHandler);
  auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  // Null brings ALSA's own printing back, for what goes wrong while the game plays.
  if (set) set(hold ? IgnoreAlsaError : nullptr);
}

// The channel each clip goes on, chosen by the rule the page's mixer shares.
static ChannelRule Channels;

// SDL's drivers in its order, quietly.
bool OpenSoundOutput(int rate, int bits, int channels, int effectChannels, std::string* why) {
  HoldBackAlsaErrors(true);
  bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  // 512 samples: about 23 ms at 22050 Hz, short enough for the click to follow the key.
  if (opened) {
    Mix_Init(MIX_INIT_MOD);
    opened = Mix_OpenAudio(rate, bits == 8 ? AUDIO_U8 : AUDIO_S16SYS, channels, 512) == 0;
  }
  HoldBackAlsaErrors(false);
  if (!opened) {
    *why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Channels.Reset(Mix_AllocateChannels(effectChannels));
  return true;
}

bool SoundOutputFormat(int* rate, int* channels) {
  Uint16 format = 0;
  return Mix_QuerySpec(rate, &format, channels) != 0;
}

SoundClip* DecodeClip(const uint8_t* bytes, size_t size, std::string* why) {
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
  if (!chunk) *why = Mix_GetError();
  return reinterpret_cast<SoundClip*>(chunk);
}

void FreeClip(SoundClip* clip) {
  if (clip) Mix_FreeChunk(Chunk(clip));
}

void SetClipVolume(SoundClip* clip, int volume) { Mix_VolumeChunk(Chunk(clip), volume); }

void SetEffectsVolume(int volume) { Mix_Volume(-1, volume); }

bool PlayClip(SoundClip* clip, bool loop) {
  const int channel = Channels.Take([](int c) { return Mix_Playing(c) != 0; });
  if (channel < 0) return false;
  Mix_HaltChannel(channel);
  return Mix_PlayChannel(channel, Chunk(clip), loop ? -1 : 0) >= 0;
}

void StopClips() { Mix_HaltChannel(-1); }

// The mixer is told the type rather than left to guess it from the contents, which would hand a
// WAV, a MIDI file or anything else to another decoder.
SoundModule* LoadModule(const uint8_t* bytes, size_t size, std::string* why) {
  Mix_Music* music = Mix_LoadMUSType_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), MUS_MOD, 1);
  if (!music) *why = Mix_GetError();
  return reinterpret_cast<SoundModule*>(music);
}

void FreeModule(SoundModule* module) {
  if (module) Mix_FreeMusic(Music(module));
}

bool PlayModule(SoundModule* module, bool loop) { return Mix_PlayMusic(Music(module), loop ? -1 : 1) == 0; }

void SetMusicVolume(int volume) { Mix_VolumeMusic(volume); }

void StopModule() { Mix_HaltMusic(); }
