// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The sound library over SDL2_mixer: effects on mixer channels, the module on the music stream.
#include "device/hss.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "device/sound_files.h"

// The speaker that holds the mixer open (the mixer is one per process), or null while closed.
static hssSpeaker* ActiveSpeaker = nullptr;
// The module the music stream is playing, so that a volume change reaches it at once.
static const hssMusic* PlayingMusic = nullptr;

// The game hands volumes over as unsigned; one read from a damaged file can be a small negative
// number seen as unsigned. Those mean "below the scale", everything else is cut to the scale.
static unsigned ClampVolume(unsigned v, unsigned max) {
  if (static_cast<int>(v) < 0) return 0;
  return v > max ? max : v;
}

// The library's scales onto the mixer's 0-128. Effects: the sound's 0-64 times the speaker's
// 0-32, so the menu click at 64 with the speaker at 32 plays at full scale. Music: the
// module's 0-64 times the speaker's 0-64, so the menu music at 20 with the speaker at 64
// comes out at 40 of 128, about a third of full amplitude: under a click, never lost under it.
static int MixerSoundVolume(unsigned v) { return static_cast<int>(v * MIX_MAX_VOLUME / 64); }
static int MixerChannelVolume(unsigned v) { return static_cast<int>(v * MIX_MAX_VOLUME / 32); }
static int MixerMusicVolume(unsigned music, unsigned speaker) {
  return static_cast<int>((music * speaker * MIX_MAX_VOLUME + 64 * 64 / 2) / (64 * 64));
}

// Says once per file why it stays silent: the music is reloaded each time a menu page opens,
// and one line is enough for a player to find the file to mend.
static void ReportUnplayable(const std::string& path, const std::string& why) {
  static std::set<std::string> reported;
  if (!reported.insert(path).second) return;
  std::fprintf(stderr, "oxtavel: %s: %s; playing without it\n", path.c_str(), why.c_str());
}

hssSound::hssSound() = default;

hssSound::~hssSound() {
  if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

int hssSound::load(const std::string& path) {
  if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
  chunk_ = nullptr;
  // Decoding converts to the device's format, so there is nothing to load into without one.
  if (!ActiveSpeaker) return 0;
  // Read once and checked before the mixer sees it; the mixer then decodes from memory.
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadSoundFile(path, kMaxSoundFileBytes, bytes, why) || !CheckWave(bytes, why)) {
    ReportUnplayable(path, why);
    return 0;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) {
    ReportUnplayable(path, std::string("refused by the mixer (") + Mix_GetError() + ")");
    return 0;
  }
  Mix_VolumeChunk(chunk, MixerSoundVolume(volume_));
  chunk_ = chunk;
  return 1;
}

void hssSound::loop(bool on) { loop_ = on; }

void hssSound::volume(unsigned v) {
  volume_ = ClampVolume(v, 64);
  if (chunk_) Mix_VolumeChunk(static_cast<Mix_Chunk*>(chunk_), MixerSoundVolume(volume_));
}

unsigned hssSound::volume() const { return volume_; }
bool hssSound::looping() const { return loop_; }
void* hssSound::data() const { return chunk_; }

hssMusic::hssMusic() = default;

hssMusic::~hssMusic() {
  if (PlayingMusic == this) PlayingMusic = nullptr;
  if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
}

int hssMusic::load(const std::string& path) {
  if (music_) {
    // Freeing the module that plays halts the stream first.
    if (PlayingMusic == this) PlayingMusic = nullptr;
    Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    music_ = nullptr;
  }
  bytes_.clear();
  if (!ActiveSpeaker) return 0;
  // Only ever a tracker module: the mixer is told the type rather than left to guess it from
  // the contents, which would hand a WAV, a MIDI file or anything else to another decoder.
  std::string why;
  if (!ReadSoundFile(path, kMaxMusicFileBytes, bytes_, why) || !CheckModule(bytes_, why)) {
    bytes_.clear();
    ReportUnplayable(path, why);
    return 0;
  }
  // The bytes stay with the module for as long as the mixer may read them.
  music_ = Mix_LoadMUSType_RW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())), MUS_MOD, 1);
  if (!music_) {
    bytes_.clear();
    ReportUnplayable(path, std::string("refused by the mixer (") + Mix_GetError() + ")");
    return 0;
  }
  return 1;
}

void hssMusic::loop(bool on) { loop_ = on; }

void hssMusic::volume(unsigned v) {
  volume_ = ClampVolume(v, 64);
  if (PlayingMusic == this && ActiveSpeaker)
    Mix_VolumeMusic(MixerMusicVolume(volume_, ActiveSpeaker->volumeMusics()));
}

unsigned hssMusic::volume() const { return volume_; }
bool hssMusic::looping() const { return loop_; }
void* hssMusic::data() const { return music_; }

hssSpeaker::hssSpeaker() = default;

// The speaker lives as long as the process, so this runs as the process ends. Closing the
// device would wait for the audio thread to finish the buffer it is in (about 60 ms on the
// dummy driver, longer than everything else the game does at exit), so the output is only
// silenced: with every channel and the music halted, the thread mixes nothing but silence and
// touches nothing the game frees, and the process's end takes it and the device away. The
// decoders stay loaded too (no Mix_Quit): a module freed after the speaker still needs its own.
hssSpeaker::~hssSpeaker() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  open_ = false;
  ActiveSpeaker = nullptr;
  PlayingMusic = nullptr;
}

#ifndef __EMSCRIPTEN__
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
#endif

// Opens the sound device: SDL's drivers in its order, quietly. False, with one line on stderr
// (the game then plays silently), when there is none.
static bool OpenSoundDevice(int rate, Uint16 format, int channels) {
#ifndef __EMSCRIPTEN__
  HoldBackAlsaErrors(true);
#endif
  bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  // 512 samples: about 23 ms at 22050 Hz, short enough for the click to follow the key.
  if (opened) {
    Mix_Init(MIX_INIT_MOD);
    opened = Mix_OpenAudio(rate, format, channels, 512) == 0;
  }
#ifndef __EMSCRIPTEN__
  HoldBackAlsaErrors(false);
#endif
  if (opened) return true;
  std::fprintf(stderr, "oxtavel: no sound device found (%s); playing without sound\n", SDL_GetError());
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

int hssSpeaker::open(unsigned rate, unsigned bits, bool stereo, unsigned, unsigned b) {
  if (open_) return 1;
  if (ActiveSpeaker) return 0;
  const Uint16 format = bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
  if (!OpenSoundDevice(static_cast<int>(rate), format, stereo ? 2 : 1)) return 0;
  Mix_AllocateChannels(b > 0 ? static_cast<int>(b) : 1);
  open_ = true;
  ActiveSpeaker = this;
  Mix_Volume(-1, MixerChannelVolume(soundVolume_));
  return 1;
}

void hssSpeaker::volumeSounds(unsigned v) {
  soundVolume_ = ClampVolume(v, 32);
  if (open_) Mix_Volume(-1, MixerChannelVolume(soundVolume_));
}

unsigned hssSpeaker::volumeSounds() const { return soundVolume_; }

void hssSpeaker::volumeMusics(unsigned v) {
  musicVolume_ = ClampVolume(v, 64);
  if (open_ && PlayingMusic) Mix_VolumeMusic(MixerMusicVolume(PlayingMusic->volume(), musicVolume_));
}

unsigned hssSpeaker::volumeMusics() const { return musicVolume_; }

int hssSpeaker::playSound(hssSound* sound, unsigned) {
  if (!open_ || !sound || !sound->data()) return 0;
  Mix_Chunk* chunk = static_cast<Mix_Chunk*>(sound->data());
  const int loops = sound->looping() ? -1 : 0;
  int channel = Mix_PlayChannel(-1, chunk, loops);
  if (channel < 0) {
    // Every channel busy: the newest sound matters more than the oldest.
    const int oldest = Mix_GroupOldest(-1);
    if (oldest >= 0) {
      Mix_HaltChannel(oldest);
      channel = Mix_PlayChannel(oldest, chunk, loops);
    }
  }
  return channel >= 0 ? 1 : 0;
}

int hssSpeaker::playMusic(hssMusic* music, unsigned) {
  if (!open_ || !music || !music->data()) return 0;
  Mix_VolumeMusic(MixerMusicVolume(music->volume(), musicVolume_));
  PlayingMusic = music;
  if (Mix_PlayMusic(static_cast<Mix_Music*>(music->data()), music->looping() ? -1 : 1) != 0) {
    PlayingMusic = nullptr;
    return 0;
  }
  return 1;
}

void hssSpeaker::stopSounds() {
  if (open_) Mix_HaltChannel(-1);
}

void hssSpeaker::stopMusics() {
  if (!open_) return;
  Mix_HaltMusic();
  PlayingMusic = nullptr;
}

bool hssSpeaker::isOpen() const { return open_; }

unsigned hssSpeaker::outputRate() const {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!open_ || !Mix_QuerySpec(&rate, &format, &channels)) return 0;
  return static_cast<unsigned>(rate);
}

unsigned hssSpeaker::outputChannels() const {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!open_ || !Mix_QuerySpec(&rate, &format, &channels)) return 0;
  return static_cast<unsigned>(channels);
}
