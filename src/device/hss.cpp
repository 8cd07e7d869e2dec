// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The sound library: effects and the module checked, scaled and handed to the sound output.
#include "device/hss.h"

#include <cstdio>
#include <set>

#include "device/sound_files.h"
#include "device/sound_output.h"

// The speaker that holds the sound output open (there is one per process), or null while closed.
static hssSpeaker* ActiveSpeaker = nullptr;
// The module the music stream is playing, so that a volume change reaches it at once.
static const hssMusic* PlayingMusic = nullptr;

// The game hands volumes over as unsigned; one read from a damaged file can be a small negative
// number seen as unsigned. Those mean "below the scale", everything else is cut to the scale.
static unsigned ClampVolume(unsigned v, unsigned max) {
  if (static_cast<int>(v) < 0) return 0;
  return v > max ? max : v;
}

// The library's scales onto the output's 0-128. Effects: the sound's 0-64 times the speaker's
// 0-32, so the menu click at 64 with the speaker at 32 plays at full scale. Music: the
// module's 0-64 times the speaker's 0-64, so the menu music at 20 with the speaker at 64
// comes out at 40 of 128, about a third of full amplitude: under a click, never lost under it.
static int OutputSoundVolume(unsigned v) { return static_cast<int>(v * kOutputMaxVolume / 64); }
static int OutputChannelVolume(unsigned v) { return static_cast<int>(v * kOutputMaxVolume / 32); }
static int OutputMusicVolume(unsigned music, unsigned speaker) {
  return static_cast<int>((music * speaker * kOutputMaxVolume + 64 * 64 / 2) / (64 * 64));
}

// Says once per file why it stays silent: the music is reloaded each time a menu page opens,
// and one line is enough for a player to find the file to mend.
static void ReportUnplayable(const std::string& path, const std::string& why) {
  static std::set<std::string> reported;
  if (!reported.insert(path).second) return;
  std::fprintf(stderr, "oxtavel: %s: %s; playing without it\n", path.c_str(), why.c_str());
}

hssSound::hssSound() = default;

hssSound::~hssSound() { FreeClip(clip_); }

int hssSound::load(const std::string& path) {
  FreeClip(clip_);
  clip_ = nullptr;
  // Decoding converts to the device's format, so there is nothing to load into without one.
  if (!ActiveSpeaker) return 0;
  // Read once and checked before the output sees it; the output then decodes from memory.
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadSoundFile(path, kMaxSoundFileBytes, bytes, why) || !CheckWave(bytes, why)) {
    ReportUnplayable(path, why);
    return 0;
  }
  SoundClip* clip = DecodeClip(bytes.data(), bytes.size(), &why);
  if (!clip) {
    ReportUnplayable(path, "refused by the mixer (" + why + ")");
    return 0;
  }
  SetClipVolume(clip, OutputSoundVolume(volume_));
  clip_ = clip;
  return 1;
}

void hssSound::loop(bool on) { loop_ = on; }

void hssSound::volume(unsigned v) {
  volume_ = ClampVolume(v, 64);
  if (clip_) SetClipVolume(clip_, OutputSoundVolume(volume_));
}

unsigned hssSound::volume() const { return volume_; }
bool hssSound::looping() const { return loop_; }
void* hssSound::data() const { return clip_; }

hssMusic::hssMusic() = default;

hssMusic::~hssMusic() {
  if (PlayingMusic == this) PlayingMusic = nullptr;
  FreeModule(module_);
}

int hssMusic::load(const std::string& path) {
  if (module_) {
    // Freeing the module that plays halts the stream first.
    if (PlayingMusic == this) PlayingMusic = nullptr;
    FreeModule(module_);
    module_ = nullptr;
  }
  bytes_.clear();
  if (!ActiveSpeaker) return 0;
  // Only ever a tracker module, checked here and taken as one by the output.
  std::string why;
  if (!ReadSoundFile(path, kMaxMusicFileBytes, bytes_, why) || !CheckModule(bytes_, why)) {
    bytes_.clear();
    ReportUnplayable(path, why);
    return 0;
  }
  // The bytes stay with the module for as long as the output may read them.
  module_ = LoadModule(bytes_.data(), bytes_.size(), &why);
  if (!module_) {
    bytes_.clear();
    ReportUnplayable(path, "refused by the mixer (" + why + ")");
    return 0;
  }
  return 1;
}

void hssMusic::loop(bool on) { loop_ = on; }

void hssMusic::volume(unsigned v) {
  volume_ = ClampVolume(v, 64);
  if (PlayingMusic == this && ActiveSpeaker)
    SetMusicVolume(OutputMusicVolume(volume_, ActiveSpeaker->volumeMusics()));
}

unsigned hssMusic::volume() const { return volume_; }
bool hssMusic::looping() const { return loop_; }
void* hssMusic::data() const { return module_; }

hssSpeaker::hssSpeaker() = default;

// The speaker lives as long as the process, so this runs as the process ends. Closing the
// device would wait for the audio thread to finish the buffer it is in (about 60 ms on the
// dummy driver, longer than everything else the game does at exit), so the output is only
// silenced: with every channel and the music halted, the thread mixes nothing but silence and
// touches nothing the game frees, and the process's end takes it and the device away. The
// decoders stay loaded too: a module freed after the speaker still needs its own.
hssSpeaker::~hssSpeaker() {
  if (!open_) return;
  StopClips();
  StopModule();
  open_ = false;
  ActiveSpeaker = nullptr;
  PlayingMusic = nullptr;
}

int hssSpeaker::open(unsigned rate, unsigned bits, bool stereo, unsigned, unsigned b) {
  if (open_) return 1;
  if (ActiveSpeaker) return 0;
  // Without a device the game plays silently, saying so in one line.
  const int effectChannels = b > 0 ? static_cast<int>(b) : 1;
  std::string why;
  if (!OpenSoundOutput(static_cast<int>(rate), bits == 8 ? 8 : 16, stereo ? 2 : 1, effectChannels, &why)) {
    std::fprintf(stderr, "oxtavel: no sound device found (%s); playing without sound\n", why.c_str());
    return 0;
  }
  open_ = true;
  ActiveSpeaker = this;
  SetEffectsVolume(OutputChannelVolume(soundVolume_));
  return 1;
}

void hssSpeaker::volumeSounds(unsigned v) {
  soundVolume_ = ClampVolume(v, 32);
  if (open_) SetEffectsVolume(OutputChannelVolume(soundVolume_));
}

unsigned hssSpeaker::volumeSounds() const { return soundVolume_; }

void hssSpeaker::volumeMusics(unsigned v) {
  musicVolume_ = ClampVolume(v, 64);
  if (open_ && PlayingMusic) SetMusicVolume(OutputMusicVolume(PlayingMusic->volume(), musicVolume_));
}

unsigned hssSpeaker::volumeMusics() const { return musicVolume_; }

int hssSpeaker::playSound(hssSound* sound, unsigned) {
  if (!open_ || !sound || !sound->data()) return 0;
  return PlayClip(static_cast<SoundClip*>(sound->data()), sound->looping()) ? 1 : 0;
}

int hssSpeaker::playMusic(hssMusic* music, unsigned) {
  if (!open_ || !music || !music->data()) return 0;
  SetMusicVolume(OutputMusicVolume(music->volume(), musicVolume_));
  PlayingMusic = music;
  if (!PlayModule(static_cast<SoundModule*>(music->data()), music->looping())) {
    PlayingMusic = nullptr;
    return 0;
  }
  return 1;
}

void hssSpeaker::stopSounds() {
  if (open_) StopClips();
}

void hssSpeaker::stopMusics() {
  if (!open_) return;
  StopModule();
  PlayingMusic = nullptr;
}

bool hssSpeaker::isOpen() const { return open_; }

unsigned hssSpeaker::outputRate() const {
  int rate = 0, channels = 0;
  if (!open_ || !SoundOutputFormat(&rate, &channels)) return 0;
  return static_cast<unsigned>(rate);
}

unsigned hssSpeaker::outputChannels() const {
  int rate = 0, channels = 0;
  if (!open_ || !SoundOutputFormat(&rate, &channels)) return 0;
  return static_cast<unsigned>(channels);
}
