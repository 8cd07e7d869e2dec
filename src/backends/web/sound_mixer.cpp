// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
#include "backends/web/sound_mixer.h"

#include <libmodplug/modplug.h>

#include <algorithm>
#include <cstring>

// libmodplug takes whether a module repeats when it reads it: a module is read again when it is
// played the other way (its bytes outlive it).
struct SoundMixer::Module {
  const uint8_t* bytes = nullptr;
  int size = 0;
  ModPlugFile* file = nullptr;
  bool repeats = false;
};

// A module that repeats runs on by libmodplug's own loop, as the desktop's mixer plays it:
// through the jump back at its end, with no gap and nothing started afresh.
static ModPlugFile* ReadModule(const uint8_t* bytes, int size, bool repeats) {
  ModPlug_Settings settings;
  ModPlug_GetSettings(&settings);
  settings.mLoopCount = repeats ? -1 : 0;
  ModPlug_SetSettings(&settings);
  return ModPlug_Load(bytes, size);
}

// libmodplug as the desktop's mixer sets it up: oversampled, FIR resampling, no effects of its
// own, 16 bits in the output's channels and rate.
SoundMixer::SoundMixer(int rate, int channels, int effectChannels)
    : rate_(std::clamp(rate, kMinRate, kMaxRate)), channels_(channels == 2 ? 2 : 1) {
  effects_.resize(effectChannels > 0 ? static_cast<size_t>(effectChannels) : 0);
  rule_.Reset(static_cast<int>(effects_.size()));
  ModPlug_Settings settings;
  ModPlug_GetSettings(&settings);
  settings.mFlags = MODPLUG_ENABLE_OVERSAMPLING;
  settings.mChannels = channels_;
  settings.mBits = 16;
  settings.mFrequency = rate_;
  settings.mResamplingMode = MODPLUG_RESAMPLE_FIR;
  settings.mReverbDepth = 0;
  settings.mReverbDelay = 100;
  settings.mBassAmount = 0;
  settings.mBassRange = 50;
  settings.mSurroundDepth = 0;
  settings.mSurroundDelay = 10;
  settings.mLoopCount = 0;
  ModPlug_SetSettings(&settings);
}

SoundMixer::~SoundMixer() { StopModule(); }

// --- clips ---------------------------------------------------------------------------------------

static uint32_t Le32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
static uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::unique_ptr<SoundMixer::Clip> SoundMixer::DecodeClip(const uint8_t* bytes, size_t size,
                                                         std::string* why) const {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    *why = "not a RIFF/WAVE file";
    return nullptr;
  }
  int format = 0, sourceChannels = 0, sourceRate = 0, bits = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  for (size_t at = 12; at + 8 <= size;) {
    const uint32_t length = Le32(bytes + at + 4);
    const uint8_t* body = bytes + at + 8;
    const size_t room = size - at - 8;
    if (std::memcmp(bytes + at, "fmt ", 4) == 0 && length >= 16 && length <= room) {
      format = Le16(body);
      sourceChannels = Le16(body + 2);
      sourceRate = static_cast<int>(Le32(body + 4));
      bits = Le16(body + 14);
    } else if (std::memcmp(bytes + at, "data", 4) == 0 && format != 0) {
      data = body;
      dataSize = std::min<size_t>(length, room);
      break;
    }
    if (length > room) break;
    at += 8 + length + (length & 1);  // chunks are padded to even sizes
  }
  if (format != 1 || (sourceChannels != 1 && sourceChannels != 2) || (bits != 8 && bits != 16) ||
      sourceRate < 1000 || sourceRate > 192000) {
    *why = "not a PCM WAV of 1 or 2 channels and 8 or 16 bits";
    return nullptr;
  }
  if (!data) {
    *why = "no data chunk after the format chunk";
    return nullptr;
  }

  // The source's frames as 16-bit, in the mixer's channels (two averaged into one, one doubled).
  const size_t bytesPerSample = static_cast<size_t>(bits / 8);
  const size_t sourceFrames = dataSize / (bytesPerSample * static_cast<size_t>(sourceChannels));
  auto sample = [&](size_t frame, int channel) -> int {
    const uint8_t* p =
        data + (frame * static_cast<size_t>(sourceChannels) + static_cast<size_t>(channel)) * bytesPerSample;
    return bits == 8 ? (p[0] - 128) * 256 : static_cast<int16_t>(Le16(p));
  };
  auto converted = [&](size_t frame, int channel) -> int {
    if (sourceChannels == channels_) return sample(frame, channel);
    if (sourceChannels == 1) return sample(frame, 0);
    return (sample(frame, 0) + sample(frame, 1)) / 2;
  };

  auto clip = std::make_unique<Clip>();
  if (sourceRate == rate_) {
    clip->samples.resize(sourceFrames * static_cast<size_t>(channels_));
    for (size_t f = 0; f < sourceFrames; ++f)
      for (int c = 0; c < channels_; ++c)
        clip->samples[f * static_cast<size_t>(channels_) + static_cast<size_t>(c)] =
            static_cast<int16_t>(converted(f, c));
    return clip;
  }
  // Another rate: straight lines between the source's frames.
  const size_t frames = static_cast<size_t>(static_cast<uint64_t>(sourceFrames) *
                                            static_cast<uint64_t>(rate_) / static_cast<uint64_t>(sourceRate));
  clip->samples.resize(frames * static_cast<size_t>(channels_));
  for (size_t f = 0; f < frames; ++f) {
    const uint64_t position =
        static_cast<uint64_t>(f) * static_cast<uint64_t>(sourceRate);  // in 1/rate_ of a source frame
    const size_t from = static_cast<size_t>(position / static_cast<uint64_t>(rate_));
    const int64_t part = static_cast<int64_t>(position % static_cast<uint64_t>(rate_));
    const size_t to = std::min(from + 1, sourceFrames - 1);
    for (int c = 0; c < channels_; ++c) {
      const int64_t a = converted(from, c), b = converted(to, c);
      clip->samples[f * static_cast<size_t>(channels_) + static_cast<size_t>(c)] =
          static_cast<int16_t>(a + (b - a) * part / rate_);
    }
  }
  return clip;
}

void SoundMixer::Forget(const Clip* clip) {
  for (Channel& channel : effects_)
    if (channel.clip == clip) channel = Channel{};
}

void SoundMixer::SetEffectsVolume(int volume) { effectsVolume_ = std::clamp(volume, 0, kMaxVolume); }

bool SoundMixer::PlayClip(const Clip* clip, bool loop) {
  if (!clip) return false;
  const int chosen = rule_.Take([this](int i) { return effects_[static_cast<size_t>(i)].clip != nullptr; });
  if (chosen < 0) return false;
  Channel& channel = effects_[static_cast<size_t>(chosen)];
  channel.clip = clip;
  channel.at = 0;
  channel.loop = loop;
  return true;
}

void SoundMixer::StopClips() {
  for (Channel& channel : effects_) channel = Channel{};
}

const SoundMixer::Clip* SoundMixer::ClipOn(int channel) const {
  if (channel < 0 || channel >= static_cast<int>(effects_.size())) return nullptr;
  return effects_[static_cast<size_t>(channel)].clip;
}

// --- the music -----------------------------------------------------------------------------------

SoundMixer::Module* SoundMixer::LoadModule(const uint8_t* bytes, size_t size, std::string* why) {
  ModPlugFile* file = size <= 0x7fffffff ? ReadModule(bytes, static_cast<int>(size), true) : nullptr;
  if (!file) {
    *why = "libmodplug cannot read it";
    return nullptr;
  }
  return new Module{bytes, static_cast<int>(size), file, true};
}

void SoundMixer::FreeModule(Module* module) {
  if (!module) return;
  if (music_ == module) StopModule();
  ModPlug_Unload(module->file);
  delete module;
}

// The desktop's mixer hands the music's volume to libmodplug as its master volume, twice the
// 0-128 scale (libmodplug takes 1 for 0: a breath of music stays).
static void ApplyMusicVolume(ModPlugFile* file, int volume) {
  ModPlug_SetMasterVolume(file, static_cast<unsigned>(volume * 2));
}

bool SoundMixer::PlayModule(Module* module, bool loop) {
  if (!module) return false;
  if (module->repeats != loop) {
    ModPlugFile* again = ReadModule(module->bytes, module->size, loop);
    if (!again) return false;
    if (music_ == module) music_ = nullptr;
    ModPlug_Unload(module->file);
    module->file = again;
    module->repeats = loop;
  }
  ModPlug_Seek(module->file, 0);
  ApplyMusicVolume(module->file, musicVolume_);
  music_ = module;
  musicLoops_ = loop;
  return true;
}

void SoundMixer::SetMusicVolume(int volume) {
  musicVolume_ = std::clamp(volume, 0, kMaxVolume);
  if (music_) ApplyMusicVolume(music_->file, musicVolume_);
}

void SoundMixer::StopModule() { music_ = nullptr; }

// The module's frames, or silence once it has ended. One that repeats is started again should
// libmodplug end it all the same (not again if it gives nothing right after its start).
void SoundMixer::MixMusic(int16_t* out, int frames) {
  const int frameBytes = channels_ * 2;
  int done = 0;
  bool restarted = false;
  while (music_ && done < frames) {
    const int got =
        ModPlug_Read(music_->file, out + done * channels_, (frames - done) * frameBytes) / frameBytes;
    if (got > 0) {
      done += got;
      restarted = false;
    } else if (musicLoops_ && !restarted) {
      ModPlug_Seek(music_->file, 0);
      restarted = true;
    } else {
      music_ = nullptr;
    }
  }
  std::fill(out + done * channels_, out + frames * channels_, int16_t{0});
}

// --- mixing --------------------------------------------------------------------------------------

void SoundMixer::Mix(int16_t* out, int frames) {
  if (frames <= 0) return;
  MixMusic(out, frames);
  const size_t wanted = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
  for (Channel& channel : effects_) {
    if (!channel.clip) continue;
    // A clip's sample at its volume times its channel's, cut towards zero, then added and held
    // within 16 bits, channel after channel.
    const int volume = effectsVolume_ * channel.clip->volume / kMaxVolume;
    const std::vector<int16_t>& samples = channel.clip->samples;
    size_t written = 0;
    while (written < wanted && channel.clip) {
      if (channel.at >= samples.size()) {
        if (!channel.loop || samples.empty()) {
          channel = Channel{};
          break;
        }
        channel.at = 0;
      }
      const size_t n = std::min(wanted - written, samples.size() - channel.at);
      for (size_t i = 0; i < n; ++i) {
        const int mixed = out[written + i] + samples[channel.at + i] * volume / kMaxVolume;
        out[written + i] = static_cast<int16_t>(std::clamp(mixed, -32768, 32767));
      }
      written += n;
      channel.at += n;
    }
    if (channel.clip && !channel.loop && channel.at >= samples.size()) channel = Channel{};
  }
}

void SoundMixer::MixStereo(float* left, float* right, int frames) {
  if (frames <= 0) return;
  scratch_.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels_));
  Mix(scratch_.data(), frames);
  constexpr float kScale = 1.0f / 32768.0f;
  for (size_t f = 0; f < static_cast<size_t>(frames); ++f) {
    if (channels_ == 1) {
      left[f] = right[f] = scratch_[f] * kScale;
    } else {
      left[f] = scratch_[2 * f] * kScale;
      right[f] = scratch_[2 * f + 1] * kScale;
    }
  }
}
