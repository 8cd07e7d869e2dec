// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The page's mixer (backends/web/sound_mixer.h) against the desktop's SDL2_mixer output
// (device/sound_output.h over backends/sdl): the same channel taken by each new clip, and the same
// samples for the music and the clips at the game's volumes.
#include "backends/web/sound_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "device/effect_channels.h"
#include "device/sound_output.h"

namespace {

constexpr int kRate = 22050;
constexpr int kChannels = 4;

std::vector<uint8_t> ReadAsset(const std::string& name) {
  std::ifstream in(std::string(OXTAVEL_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A mono 16-bit WAV of `frames` frames at `rate`, each sample `value`.
std::vector<uint8_t> Wave(int frames, int16_t value, int rate = kRate, int channels = 1, int bits = 16) {
  const uint32_t data = static_cast<uint32_t>(frames * channels * bits / 8);
  std::vector<uint8_t> w;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    w.push_back(static_cast<uint8_t>(v));
    w.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  tag("RIFF");
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * bits / 8));
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  tag("data");
  u32(data);
  for (int i = 0; i < frames * channels; ++i) {
    if (bits == 16)
      u16(static_cast<uint16_t>(value));
    else
      w.push_back(static_cast<uint8_t>((value >> 8) + 128));
  }
  return w;
}

// --- the channel rule, through both outputs ------------------------------------------------------

// One step of a table: a clip started (looping or short) and the channel it must take, a short
// clip left to end, or every clip stopped.
struct Step {
  enum Kind { kLoop, kShort, kEndShort, kStop } kind;
  int channel;  // for kLoop and kShort
};
// Four channels: filled in order, then the oldest is taken, a channel freed by a clip's end is
// taken before any playing one, and after a stop the first channel again.
const std::vector<Step> kRuleTable = {
    {Step::kLoop, 0},     {Step::kLoop, 1}, {Step::kShort, 2}, {Step::kLoop, 3},
    {Step::kLoop, 0},                        // all busy: channel 0 started first
    {Step::kEndShort, 2}, {Step::kLoop, 2},  // a free channel before the oldest playing one
    {Step::kLoop, 1},     {Step::kLoop, 3}, {Step::kLoop, 0},  {Step::kLoop, 2},
    {Step::kStop, 0},     {Step::kLoop, 0}, {Step::kLoop, 1},
};

TEST(ChannelRule, TakesAFreeChannelElseTheOldest) {
  ChannelRule rule;
  rule.Reset(3);
  std::vector<bool> playing(3, false);
  auto take = [&] {
    int c = rule.Take([&](int i) { return playing[static_cast<size_t>(i)]; });
    if (c >= 0) playing[static_cast<size_t>(c)] = true;
    return c;
  };
  EXPECT_EQ(take(), 0);
  EXPECT_EQ(take(), 1);
  EXPECT_EQ(take(), 2);
  EXPECT_EQ(take(), 0);  // all busy: the first started
  EXPECT_EQ(take(), 1);
  playing[2] = false;
  EXPECT_EQ(take(), 2);  // free
  EXPECT_EQ(take(), 0);  // oldest: 0 restarted before 1 and 2
  rule.Reset(0);
  EXPECT_EQ(rule.Take([](int) { return false; }), -1);
}

TEST(SoundMixer, FollowsTheChannelRule) {
  SoundMixer mixer(kRate, 1, kChannels);
  std::string why;
  std::vector<std::unique_ptr<SoundMixer::Clip>> clips;
  std::vector<int16_t> buffer(kRate);
  int step = 0;
  for (const Step& s : kRuleTable) {
    SCOPED_TRACE("step " + std::to_string(step++));
    if (s.kind == Step::kStop) {
      mixer.StopClips();
      for (int c = 0; c < kChannels; ++c) EXPECT_EQ(mixer.ClipOn(c), nullptr);
      continue;
    }
    if (s.kind == Step::kEndShort) {
      mixer.Mix(buffer.data(), kRate);
      EXPECT_EQ(mixer.ClipOn(s.channel), nullptr);
      continue;
    }
    // A clip that loops, or a short one (half a second, long enough to outlast the steps before
    // its end on a loaded machine).
    const auto bytes = s.kind == Step::kLoop ? Wave(kRate, 1000) : Wave(kRate / 2, 1000);
    clips.push_back(mixer.DecodeClip(bytes.data(), bytes.size(), &why));
    ASSERT_TRUE(clips.back()) << why;
    ASSERT_TRUE(mixer.PlayClip(clips.back().get(), s.kind == Step::kLoop));
    EXPECT_EQ(mixer.ClipOn(s.channel), clips.back().get());
    mixer.Mix(buffer.data(), 64);  // time passes between two clips
  }
}

// The desktop's output on SDL's silent driver: which chunk each channel plays tells where a clip went.
TEST(SdlSoundOutput, FollowsTheChannelRule) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string why;
  ASSERT_TRUE(OpenSoundOutput(kRate, 16, 1, kChannels, &why)) << why;
  std::vector<SoundClip*> clips;
  int step = 0;
  for (const Step& s : kRuleTable) {
    SCOPED_TRACE("step " + std::to_string(step++));
    if (s.kind == Step::kStop) {
      StopClips();
      for (int c = 0; c < kChannels; ++c) EXPECT_FALSE(Mix_Playing(c));
      continue;
    }
    if (s.kind == Step::kEndShort) {
      for (int i = 0; i < 500 && Mix_Playing(s.channel); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_FALSE(Mix_Playing(s.channel));
      continue;
    }
    const auto bytes = s.kind == Step::kLoop ? Wave(kRate, 1000) : Wave(kRate / 2, 1000);
    clips.push_back(DecodeClip(bytes.data(), bytes.size(), &why));
    ASSERT_TRUE(clips.back()) << why;
    ASSERT_TRUE(PlayClip(clips.back(), s.kind == Step::kLoop));
    EXPECT_TRUE(Mix_Playing(s.channel));
    EXPECT_EQ(Mix_GetChunk(s.channel), reinterpret_cast<Mix_Chunk*>(clips.back()));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // SDL's clock tells starts by the millisecond
  }
  StopClips();
  for (SoundClip* clip : clips) FreeClip(clip);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// --- the same samples as the desktop -------------------------------------------------------------

// What is played, at the game's volumes (the output's 0-128).
struct Playing {
  const char* name;
  const char* file;  // under assets/: a module (Musics/) or a clip (Sounds/)
  int volume;        // the music's, or the clip's own
  int effects;       // the effect channels' volume
  int frames;        // how much is compared (0: a clip's length and a tenth of a second)
};
const std::vector<Playing> kSameAsDesktop = {
    // The menu music at the game's volume (20 of 64 with the speaker at 64), past its first
    // repeat (35.5 s).
    {"menu music", "Musics/mainmenu.tkm", 40, 128, kRate * 38},
    {"music at full volume", "Musics/mainmenu.tkm", 128, 128, kRate * 3},
    {"music at 0", "Musics/mainmenu.tkm", 0, 128, kRate * 2},
    {"the menu click at full volume", "Sounds/smenu.wav", 128, 128, 0},
    {"a capture at half volume, channels at 96", "Sounds/sblam.wav", 64, 96, 0},
};

// What SDL2_mixer mixes, taken after its mixing (its post-mix hook) from the first sound on, while
// SDL's disk driver runs it as fast as it can into /dev/null: `frames` frames.
struct Capture {
  std::vector<int16_t> frames;
  size_t wanted = 0;
  std::atomic<bool> full{false};
};
void Capturing(void* to, Uint8* stream, int len) {
  auto* capture = static_cast<Capture*>(to);
  if (capture->full) return;
  const auto* samples = reinterpret_cast<const int16_t*>(stream);
  for (int i = 0; i < len / 2; ++i) {
    if (capture->frames.empty() && samples[i] == 0) continue;
    capture->frames.push_back(samples[i]);
    if (capture->frames.size() == capture->wanted) {
      capture->full = true;
      return;
    }
  }
}

std::vector<int16_t> DesktopRender(const Playing& p, const std::vector<uint8_t>& bytes, int frames) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  std::string why;
  if (!OpenSoundOutput(kRate, 16, 1, kChannels, &why)) {
    ADD_FAILURE() << why;
    return {};
  }
  Capture capture;
  capture.wanted = static_cast<size_t>(frames);
  Mix_SetPostMix(Capturing, &capture);
  SoundModule* module = nullptr;
  SoundClip* clip = nullptr;
  SetEffectsVolume(p.effects);
  if (std::string(p.file).starts_with("Musics/")) {
    module = LoadModule(bytes.data(), bytes.size(), &why);
    SetMusicVolume(p.volume);
    PlayModule(module, true);
  } else {
    clip = DecodeClip(bytes.data(), bytes.size(), &why);
    SetClipVolume(clip, p.volume);
    PlayClip(clip, false);
  }
  for (int i = 0; i < 3000 && !capture.full; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(capture.full) << "the desktop's mixer gave " << capture.frames.size() << " frames";
  Mix_SetPostMix(nullptr, nullptr);
  StopModule();
  StopClips();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  FreeModule(module);
  FreeClip(clip);
  return capture.frames;
}

std::vector<int16_t> PageRender(const Playing& p, const std::vector<uint8_t>& bytes, int frames) {
  SoundMixer mixer(kRate, 1, kChannels);
  std::string why;
  mixer.SetEffectsVolume(p.effects);
  std::unique_ptr<SoundMixer::Clip> clip;
  SoundMixer::Module* module = nullptr;
  if (std::string(p.file).starts_with("Musics/")) {
    module = mixer.LoadModule(bytes.data(), bytes.size(), &why);
    EXPECT_TRUE(module) << why;
    mixer.SetMusicVolume(p.volume);
    mixer.PlayModule(module, true);
  } else {
    clip = mixer.DecodeClip(bytes.data(), bytes.size(), &why);
    EXPECT_TRUE(clip) << why;
    if (!clip) return {};
    clip->volume = p.volume;
    mixer.PlayClip(clip.get(), false);
  }
  // Pulled as the page pulls it, a block at a time.
  std::vector<int16_t> out(static_cast<size_t>(frames));
  for (int at = 0; at < frames; at += 1024) mixer.Mix(out.data() + at, std::min(1024, frames - at));
  mixer.FreeModule(module);
  size_t first = 0;
  while (first < out.size() && out[first] == 0) ++first;
  out.erase(out.begin(), out.begin() + static_cast<long>(first));
  return out;
}

TEST(SoundMixer, PlaysTheSameSamplesAsTheDesktop) {
  for (const Playing& p : kSameAsDesktop) {
    SCOPED_TRACE(p.name);
    const std::vector<uint8_t> bytes = ReadAsset(p.file);
    ASSERT_GT(bytes.size(), 44u) << p.file;
    // A clip with a tenth of a second of silence after it (the file's header aside).
    const int frames = p.frames ? p.frames : static_cast<int>((bytes.size() - 44) / 2) + kRate / 10;
    const std::vector<int16_t> desktop = DesktopRender(p, bytes, frames);
    const std::vector<int16_t> page = PageRender(p, bytes, frames + kRate / 10);
    ASSERT_EQ(desktop.size(), static_cast<size_t>(frames));
    ASSERT_GE(page.size(), static_cast<size_t>(frames));
    size_t differ = 0, firstDiffer = 0;
    for (size_t i = 0; i < desktop.size(); ++i)
      if (page[i] != desktop[i] && differ++ == 0) firstDiffer = i;
    EXPECT_EQ(differ, 0u) << "first at frame " << firstDiffer << " of " << desktop.size() << ": page "
                          << page[firstDiffer] << ", desktop " << desktop[firstDiffer];
  }
}

// --- the page's own mixing -----------------------------------------------------------------------

TEST(SoundMixer, MixesClipsAtTheirVolumesHeldWithin16Bits) {
  SoundMixer mixer(kRate, 1, kChannels);
  std::string why;
  const auto loud = Wave(1000, 30000), quiet = Wave(1000, -1001);
  auto a = mixer.DecodeClip(loud.data(), loud.size(), &why);
  auto b = mixer.DecodeClip(loud.data(), loud.size(), &why);
  auto c = mixer.DecodeClip(quiet.data(), quiet.size(), &why);
  ASSERT_TRUE(a && b && c) << why;
  struct Case {
    int effects, volumeA, volumeC;
    int16_t expected;
  };
  const Case cases[] = {
      {128, 128, 0, 32767},  // 30000 + 30000 held at the top
      {64, 128, 0, 30000},   // 15000 twice
      {100, 50, 128, 2 * (30000 * (100 * 50 / 128) / 128) + (-1001 * 100 / 128)},  // cut towards zero
      {0, 128, 128, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expected);
    mixer.StopClips();
    mixer.SetEffectsVolume(k.effects);
    a->volume = b->volume = k.volumeA;
    c->volume = k.volumeC;
    mixer.PlayClip(a.get(), false);
    mixer.PlayClip(b.get(), false);
    mixer.PlayClip(c.get(), false);
    int16_t out[8];
    mixer.Mix(out, 8);
    EXPECT_EQ(out[0], k.expected);
    EXPECT_EQ(out[7], k.expected);
  }
  // Forgetting a clip stops the channels that play it.
  mixer.Forget(a.get());
  EXPECT_EQ(mixer.ClipOn(0), nullptr);
  EXPECT_EQ(mixer.ClipOn(1), b.get());
}

TEST(SoundMixer, LoopsAndEndsClipsInsideABlock) {
  SoundMixer mixer(kRate, 1, 2);
  std::string why;
  const auto bytes = Wave(3, 1000);
  auto clip = mixer.DecodeClip(bytes.data(), bytes.size(), &why);
  ASSERT_TRUE(clip) << why;
  mixer.PlayClip(clip.get(), true);
  int16_t out[8];
  mixer.Mix(out, 8);
  for (int16_t s : out) EXPECT_EQ(s, 1000);  // three frames, again and again
  mixer.StopClips();
  mixer.PlayClip(clip.get(), false);
  mixer.Mix(out, 8);
  EXPECT_EQ(out[2], 1000);
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(mixer.ClipOn(0), nullptr);
}

TEST(SoundMixer, ConvertsWavesToItsFormat) {
  SoundMixer stereo(kRate, 2, 1);
  std::string why;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t frames;
    int16_t first;
  };
  const Case cases[] = {
      {"mono 16-bit", Wave(100, 1234), 100, 1234},
      {"8-bit", Wave(100, 0x4000, kRate, 1, 8), 100, 0x4000},
      {"stereo", Wave(100, -500, kRate, 2), 100, -500},
      {"half the rate", Wave(100, 700, kRate / 2), 200, 700},
      {"twice the rate", Wave(100, 700, kRate * 2), 50, 700},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto clip = stereo.DecodeClip(k.bytes.data(), k.bytes.size(), &why);
    ASSERT_TRUE(clip) << why;
    ASSERT_EQ(clip->samples.size(), 2 * k.frames);
    EXPECT_EQ(clip->samples[0], k.first);
    EXPECT_EQ(clip->samples[1], k.first);
    EXPECT_EQ(clip->samples.back(), k.first);
  }
  std::vector<uint8_t> notWave(64, 'x');
  EXPECT_FALSE(stereo.DecodeClip(notWave.data(), notWave.size(), &why));
  auto wrongBits = Wave(10, 0);
  wrongBits[34] = 24;  // bits per sample
  EXPECT_FALSE(stereo.DecodeClip(wrongBits.data(), wrongBits.size(), &why));
  auto cut = Wave(10, 0);
  cut.resize(40);  // no data chunk
  EXPECT_FALSE(stereo.DecodeClip(cut.data(), cut.size(), &why));
}

TEST(SoundMixer, MusicStopsOnceOrRepeatsAndIsFreedSafely) {
  SoundMixer mixer(kRate, 2, 1);
  std::string why;
  const auto bytes = ReadAsset("Musics/mainmenu.tkm");
  SoundMixer::Module* module = mixer.LoadModule(bytes.data(), bytes.size(), &why);
  ASSERT_TRUE(module) << why;
  std::vector<float> left(kRate), right(kRate);
  mixer.PlayModule(module, false);
  mixer.MixStereo(left.data(), right.data(), kRate);
  float peak = 0;
  for (float v : left) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.05f);
  EXPECT_LE(peak, 1.0f);
  // Played once, it ends after its 35.5 seconds; it then gives silence.
  std::vector<int16_t> block(2 * kRate);
  for (int s = 0; s < 40 && mixer.MusicPlaying(); ++s) mixer.Mix(block.data(), kRate);
  EXPECT_FALSE(mixer.MusicPlaying());
  mixer.Mix(block.data(), kRate);
  for (int16_t v : block) ASSERT_EQ(v, 0);
  mixer.PlayModule(module, true);
  for (int s = 0; s < 40; ++s) mixer.Mix(block.data(), kRate);
  EXPECT_TRUE(mixer.MusicPlaying());
  mixer.FreeModule(module);
  EXPECT_FALSE(mixer.MusicPlaying());
  std::vector<uint8_t> junk(600, 0);
  EXPECT_EQ(mixer.LoadModule(junk.data(), junk.size(), &why), nullptr);
}

}  // namespace
