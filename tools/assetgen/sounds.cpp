// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The sound effects of the game, synthesised from tones, noise and envelopes, and the WAV writer.
#include "sounds.h"

#include <fstream>

#include "synth.h"

namespace assetgen {

namespace {

constexpr int kRate = kSoundRate;

int Samples(int ms) { return kRate * ms / 1000; }

// A decaying partial: frequency sliding from f0 to f1 (centi-hertz) over the sound.
struct Partial {
  int64_t f0, f1;
  int tauMs;
  int amp;  // out of 1000
};

void AddPartials(std::vector<int>& mix, const std::vector<Partial>& partials, int attack) {
  int n = static_cast<int>(mix.size());
  for (const Partial& p : partials) {
    uint32_t phase = 0;
    Decay env(p.tauMs, kRate);
    for (int i = 0; i < n; ++i) {
      int64_t f = p.f0 + (p.f1 - p.f0) * i / n;
      phase += PhaseStep(f, kRate);
      int a = env.Next();
      if (i < attack) a = a * i / attack;
      mix[static_cast<size_t>(i)] += static_cast<int>(int64_t{SineAt(phase)} * a / 32768 * p.amp / 1000);
    }
  }
}

// A soft wooden knock: a few quickly dying body modes over a tiny click.
std::vector<int16_t> Pont() {
  std::vector<int> mix(static_cast<size_t>(Samples(260)), 0);
  AddPartials(mix, {{23000, 19500, 70, 1000}, {61000, 60000, 32, 420}, {134000, 133000, 13, 220}, {251000, 250000, 6, 90}}, 30);
  Rng rng(11);
  Svf click;
  click.Tune(2600, kRate);
  for (int i = 0; i < Samples(6); ++i) {
    click.Run(rng.Signed16());
    mix[static_cast<size_t>(i)] += click.band * (Samples(6) - i) / Samples(6) / 3;
  }
  return Finish(mix, 21000, Samples(8));
}

// A slam: a heavy thump dropping in pitch, a burst of dull noise, a short rattle after it.
std::vector<int16_t> Blam() {
  std::vector<int> mix(static_cast<size_t>(Samples(480)), 0);
  AddPartials(mix, {{9500, 4200, 110, 1000}, {19000, 9000, 45, 350}}, 20);
  Rng rng(23);
  LowPass lp;
  lp.Tune(1400, kRate);
  Decay burst(70, kRate);
  for (size_t i = 0; i < mix.size(); ++i) {
    int a = burst.Next();
    int rattle = (i > static_cast<size_t>(Samples(55)) && i < static_cast<size_t>(Samples(140))) ? 9000 : 0;
    mix[i] += static_cast<int>(int64_t{lp.Run(rng.Signed16())} * (a + rattle * (Samples(140) - static_cast<int>(i)) / Samples(140)) / 32768);
  }
  // A hard knee keeps the hit punchy.
  for (int& v : mix) v = v > 24000 ? 24000 + (v - 24000) / 4 : (v < -24000 ? -24000 + (v + 24000) / 4 : v);
  return Finish(mix, 29000, Samples(20));
}

// A crisp tick: a bright ping that is gone in a few milliseconds.
std::vector<int16_t> MenuTick() {
  std::vector<int> mix(static_cast<size_t>(Samples(70)), 0);
  AddPartials(mix, {{220000, 215000, 9, 1000}, {331000, 330000, 5, 500}, {120000, 118000, 14, 300}}, 8);
  Rng rng(5);
  int prev = 0;
  for (int i = 0; i < Samples(2); ++i) {
    int x = rng.Signed16();
    mix[static_cast<size_t>(i)] += (x - prev) / 3;  // a high-passed spit of noise
    prev = x;
  }
  return Finish(mix, 20000, Samples(10));
}

// A small explosion: a noise burst whose brightness falls away, a rumble, a few crackles.
std::vector<int16_t> Explosion() {
  std::vector<int> mix(static_cast<size_t>(Samples(900)), 0);
  Rng rng(77);
  LowPass body, rumble;
  rumble.Tune(140, kRate);
  Decay env(230, kRate), low(380, kRate);
  int n = static_cast<int>(mix.size());
  for (int i = 0; i < n; ++i) {
    body.Tune(3200 - 2900 * i / n, kRate);
    int noise = rng.Signed16();
    int a = env.Next();
    if (i < Samples(4)) a = a * i / Samples(4);
    int v = static_cast<int>(int64_t{body.Run(noise)} * a / 32768);
    v += static_cast<int>(int64_t{rumble.Run(noise)} * low.Next() / 32768 * 3);
    if (i < Samples(300) && (rng.Next() & 511) == 0) v += (rng.Signed16() > 0 ? 1 : -1) * 14000 * (Samples(300) - i) / Samples(300);
    mix[static_cast<size_t>(i)] = v;
  }
  return Finish(mix, 27000, Samples(60));
}

// A miss: air rushing past, a band of noise sweeping up and back down.
std::vector<int16_t> Whoosh() {
  std::vector<int> mix(static_cast<size_t>(Samples(460)), 0);
  Rng rng(91);
  Svf band;
  band.damping = 14000;
  int n = static_cast<int>(mix.size());
  for (int i = 0; i < n; ++i) {
    // Rise for the first 40%, fall for the rest.
    int shape = i < n * 2 / 5 ? i * 1000 / (n * 2 / 5) : (n - i) * 1000 / (n - n * 2 / 5);
    band.Tune(450 + 2300 * shape / 1000, kRate);
    band.Run(rng.Signed16() / 2);
    int amp = Isin(static_cast<uint32_t>(int64_t{i} * 32768 / n));  // half a sine over the sound
    mix[static_cast<size_t>(i)] = static_cast<int>(int64_t{band.band} * amp / 32768);
  }
  return Finish(mix, 19000, Samples(20));
}

void Put(std::ofstream& f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<SoundEffect> MakeSounds() {
  return {{"souspont.wav", Pont()}, {"sblam.wav", Blam()}, {"smenu.wav", MenuTick()}, {"sexpl.wav", Explosion()}, {"smiss.wav", Whoosh()}};
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
  std::ofstream f(path, std::ios::binary);
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  Put(f, 36 + data, 4);
  f.write("WAVEfmt ", 8);
  Put(f, 16, 4);
  Put(f, 1, 2);  // PCM
  Put(f, 1, 2);  // mono
  Put(f, kRate, 4);
  Put(f, kRate * 2, 4);
  Put(f, 2, 2);
  Put(f, 16, 2);
  f.write("data", 4);
  Put(f, data, 4);
  for (int16_t s : samples) Put(f, static_cast<uint16_t>(s), 2);
  return static_cast<bool>(f);
}

}  // namespace assetgen
