// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The page's sound mixer, plain C++ with nothing of the browser: effect clips decoded from WAV
// files on a fixed number of channels, and one tracker module rendered by libmodplug, mixed into
// 16-bit frames as the desktop's SDL2_mixer mixes them: the same channel rule
// (device/effect_channels.h), the same volumes (a clip at its own volume times its channel's, the
// module at libmodplug's master volume), the music first and each channel added on top in turn,
// held within 16 bits. Nothing runs by itself: the page's audio pulls frames with Mix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/effect_channels.h"

class SoundMixer {
 public:
  // A decoded effect in the mixer's rate and channels, 16-bit, with its own volume (0-128).
  struct Clip {
    std::vector<int16_t> samples;  // interleaved frames
    int volume = 128;
  };
  struct Module;

  static constexpr int kMaxVolume = 128;
  // libmodplug renders between these rates.
  static constexpr int kMinRate = 8000;
  static constexpr int kMaxRate = 48000;

  // `rate` samples per second (kMinRate to kMaxRate), 1 or 2 channels, `effectChannels` channels
  // for clips. libmodplug's settings are the process's: one mixer at a time.
  SoundMixer(int rate, int channels, int effectChannels);
  ~SoundMixer();
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  int rate() const { return rate_; }
  int channels() const { return channels_; }

  // A PCM WAV (8 or 16 bits, 1 or 2 channels, any rate) converted to the mixer's format; null,
  // with the reason in *why, when it is not one.
  std::unique_ptr<Clip> DecodeClip(const uint8_t* bytes, size_t size, std::string* why) const;
  // Stops every channel that plays the clip: it is about to go.
  void Forget(const Clip* clip);
  // The volume of every effect channel (0-128).
  void SetEffectsVolume(int volume);
  // Starts the clip on the channel the rule gives; false when there is no channel.
  bool PlayClip(const Clip* clip, bool loop);
  void StopClips();
  // What a channel plays now, null when it is free.
  const Clip* ClipOn(int channel) const;

  // A tracker module read from the bytes; null, with the reason in *why, when libmodplug refuses
  // them.
  Module* LoadModule(const uint8_t* bytes, size_t size, std::string* why);
  // Freeing the module that plays stops the music first.
  void FreeModule(Module* module);
  // Starts the module from its beginning, once or repeating until stopped.
  bool PlayModule(Module* module, bool loop);
  void SetMusicVolume(int volume);  // 0-128
  void StopModule();
  bool MusicPlaying() const { return music_ != nullptr; }

  // The next `frames` frames, interleaved in the mixer's channels; the clips and the music move on
  // by as much.
  void Mix(int16_t* out, int frames);
  // The same as two planes of stereo for Web Audio (a mono mixer's frames on both), -1 to 1.
  void MixStereo(float* left, float* right, int frames);

 private:
  struct Channel {
    const Clip* clip = nullptr;
    size_t at = 0;  // the next sample of clip->samples
    bool loop = false;
  };
  void MixMusic(int16_t* out, int frames);

  int rate_;
  int channels_;
  std::vector<Channel> effects_;
  ChannelRule rule_;
  int effectsVolume_ = kMaxVolume;
  Module* music_ = nullptr;  // the module that plays, if one does
  bool musicLoops_ = false;
  int musicVolume_ = kMaxVolume;
  std::vector<int16_t> scratch_;
};
