// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The menu music: a four-channel tracker module composed and synthesised here.
#include "tracker.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "synth.h"

namespace assetgen {

namespace {

// Amiga periods of the three octaves a module may use, C-1 to B-3.
constexpr std::array<int, 36> kPeriods = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                                          428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                                          214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

constexpr int kRows = 64, kChannels = 4;
constexpr int kLead = 1, kBass = 2, kKick = 3, kSnare = 4, kHat = 5, kOpenHat = 6;
constexpr int kMiddleC = 8363;  // playback rate of a sample at C-2 (middle C)

struct Cell {
  int note = -1;  // index into kPeriods
  int sample = 0;
  int effect = 0, param = 0;
};
using Pattern = std::array<std::array<Cell, kChannels>, kRows>;

struct Sample {
  std::string name;
  std::vector<int8_t> data;
  int volume = 64;
  int loopStart = 0, loopLength = 0;  // in bytes; 0 length = plays once
};

// --- instruments ---------------------------------------------------------------------------

int8_t ToByte(int v) { return static_cast<int8_t>(Clamp(v >> 8, -127, 127)); }

// A tone of one cycle every `cycle` samples: harmonic k has amplitude start[k] at the attack,
// settling to hold[k] by the loop, after which the last loopCycles cycles repeat unchanged.
Sample Tone(const std::string& name, int cycle, int body, int loopCycles, const std::vector<int>& start,
            const std::vector<int>& hold, int volume) {
  Sample s{name, {}, volume, body, loopCycles * cycle};
  int total = body + loopCycles * cycle;
  int loudest = 0;
  for (int a : start) loudest += a;
  for (int i = 0; i < total; ++i) {
    int64_t left = i < body ? body - i : 0;
    int64_t fall = left * left * 4096 / (int64_t{body} * body);  // 4096 at the attack, 0 at the loop
    int v = 0;
    for (size_t k = 0; k < start.size(); ++k) {
      int amp = hold[k] + static_cast<int>((start[k] - hold[k]) * fall / 4096);
      uint32_t turn = static_cast<uint32_t>(int64_t{i} * 65536 * static_cast<int>(k + 1) / cycle);
      v += static_cast<int>(int64_t{Isin(turn)} * amp / 1000);
    }
    v = static_cast<int>(int64_t{v} * 1000 / loudest);
    if (i < 24) v = v * i / 24;  // no click at the start
    s.data.push_back(ToByte(v));
  }
  return s;
}

Sample Kick() {
  Sample s{"kick", {}, 64, 0, 0};
  uint32_t phase = 0;
  Decay env(140, kMiddleC);
  for (int i = 0; i < 2600; ++i) {
    int64_t hz = 4600 + 10000 * 300 / (300 + i);  // 146 Hz falling towards 46
    phase += PhaseStep(hz, kMiddleC);
    int v = static_cast<int>(int64_t{SineAt(phase)} * env.Next() / 32768);
    if (i < 40) v += (40 - i) * 300;  // the beater's click
    s.data.push_back(ToByte(v));
  }
  return s;
}

Sample Snare() {
  const int rate = kMiddleC * 2;
  Sample s{"snare", {}, 50, 0, 0};
  Rng rng(404);
  Svf rattle;
  rattle.damping = 26000;
  rattle.Tune(3800, rate);
  Decay noise(95, rate), tone(38, rate);
  uint32_t p1 = 0, p2 = 0;
  for (int i = 0; i < 3600; ++i) {
    rattle.Run(rng.Signed16());
    p1 += PhaseStep(18500, rate);
    p2 += PhaseStep(33000, rate);
    int t = tone.Next();
    int v = static_cast<int>(int64_t{rattle.band} * noise.Next() / 32768 * 3 / 2) +
            static_cast<int>((int64_t{SineAt(p1)} + SineAt(p2) / 2) * t / 32768);
    s.data.push_back(ToByte(v));
  }
  return s;
}

Sample Hat(const std::string& name, int tauMs, int length, int volume) {
  const int rate = kMiddleC * 2;
  Sample s{name, {}, volume, 0, 0};
  Rng rng(808);
  Decay env(tauMs, rate);
  int prev = 0;
  for (int i = 0; i < length; ++i) {
    int x = rng.Signed16();
    int v = static_cast<int>(int64_t{x - prev} * env.Next() / 32768 / 2);
    prev = x;
    s.data.push_back(ToByte(v));
  }
  return s;
}

// --- composition ---------------------------------------------------------------------------

// Note name like "E4", "F#5" (middle C is C4) to a period index, given the octave played as C-1.
int NoteIndex(const std::string& n, int baseOctave) {
  static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int semi = semis[n[0] - 'A'];
  size_t at = 1;
  if (n[at] == '#') {
    ++semi;
    ++at;
  }
  return (n[at] - '0' - baseOctave) * 12 + semi;
}

// Writes a line like "E4:4 G4:4 -:4 C5:8" into one channel from row `row`: a note and how many
// rows it lasts; "-" silences the channel, "~" holds what sounds.
void Phrase(Pattern& p, int channel, int row, const std::string& line, int sample, int baseOctave) {
  std::istringstream in(line);
  std::string token;
  while (in >> token) {
    size_t colon = token.find(':');
    std::string what = token.substr(0, colon);
    int rows = std::stoi(token.substr(colon + 1));
    Cell& c = p[static_cast<size_t>(row)][static_cast<size_t>(channel)];
    if (what == "-") {
      c.effect = 0xC;
      c.param = 0;
    } else if (what != "~") {
      c.note = NoteIndex(what, baseOctave);
      c.sample = sample;
    }
    row += rows;
  }
}

// One bar of bass for a chord root (in the bass's octave names), 16 rows.
std::string BassBar(const std::string& root, const std::string& fifth, const std::string& octave, bool busy) {
  if (busy) return root + ":4 " + fifth + ":4 " + octave + ":4 " + fifth + ":4 ";
  return root + ":6 " + root + ":2 " + fifth + ":4 " + octave + ":4 ";
}

std::string HalfBass(const std::string& a, const std::string& b) { return a + ":4 " + b + ":4 "; }

void Drums(Pattern& p, bool fill) {
  for (int row = 0; row < kRows; ++row) {
    int beat = row % 16;
    Cell& d = p[static_cast<size_t>(row)][2];
    bool lastBar = row >= 48;
    if (beat == 0 || beat == 8 || (beat == 10 && row / 16 % 2 == 1)) d = {24 - 12, kKick, 0, 0};
    if (beat == 4 || beat == 12) d = {24, kSnare, 0, 0};
    if (fill && lastBar && (beat == 13 || beat == 14 || beat == 15)) d = {24, kSnare, 0xC, 30 + (beat - 13) * 12};
    Cell& h = p[static_cast<size_t>(row)][3];
    if (row % 2 == 0) h = {24, kHat, 0xC, beat % 4 == 0 ? 30 : 18};
    if (beat == 14 && row / 16 % 2 == 1) h = {24, kOpenHat, 0, 0};
  }
}

std::vector<Pattern> Compose() {
  std::vector<Pattern> song(4);
  const int lead = 3, bass = 2;  // octaves that play as C-1
  // A: C | Am | F | G, then C | Am | F G | C
  Phrase(song[0], 0, 0, "E4:4 G4:4 C5:6 B4:2 A4:6 G4:2 E4:4 A4:4 F4:4 A4:4 C5:4 D5:4 B4:8 G4:4 -:4", kLead, lead);
  Phrase(song[0], 1, 0, BassBar("C2", "G2", "C3", false) + BassBar("A2", "E3", "A3", false) +
                            BassBar("F2", "C3", "F3", false) + BassBar("G2", "D3", "G3", false), kBass, bass);
  Phrase(song[1], 0, 0, "E4:4 G4:4 C5:6 D5:2 E5:6 D5:2 C5:4 A4:4 A4:4 C5:4 B4:4 D5:4 C5:12 -:4", kLead, lead);
  Phrase(song[1], 1, 0, BassBar("C2", "G2", "C3", false) + BassBar("A2", "E3", "A3", false) +
                            HalfBass("F2", "C3") + HalfBass("G2", "D3") + BassBar("C2", "G2", "C3", false), kBass, bass);
  // B: F | G | Em | Am, then F | G | C F | G, which leads home to the top.
  Phrase(song[2], 0, 0, "A4:4 C5:4 F5:6 E5:2 D5:4 B4:4 G4:4 D5:4 E5:4 B4:4 G4:4 B4:4 C5:6 B4:2 A4:8", kLead, lead);
  Phrase(song[2], 1, 0, BassBar("F2", "C3", "F3", true) + BassBar("G2", "D3", "G3", true) +
                            BassBar("E2", "B2", "E3", true) + BassBar("A2", "E3", "A3", true), kBass, bass);
  Phrase(song[3], 0, 0, "A4:4 C5:4 F5:4 A5:4 G5:6 F5:2 D5:4 B4:4 C5:4 E5:4 F5:4 A5:4 G5:8 F5:2 E5:2 D5:4", kLead, lead);
  Phrase(song[3], 1, 0, BassBar("F2", "C3", "F3", true) + BassBar("G2", "D3", "G3", true) +
                            HalfBass("C2", "G2") + HalfBass("F2", "C3") + BassBar("G2", "D3", "B2", true), kBass, bass);
  for (size_t i = 0; i < song.size(); ++i) Drums(song[i], i == 3);
  // Speed 6 and 108 beats a minute, set where the song starts; the last row jumps back to the
  // first order itself, so a looping player never pads the end with silence.
  song[0][0][0].effect = 0xF;
  song[0][0][0].param = 6;
  song[0][0][1].effect = 0xF;
  song[0][0][1].param = 108;
  song[3][kRows - 1][3] = {-1, 0, 0xB, 0};
  return song;
}

// --- file ----------------------------------------------------------------------------------

void Text(std::vector<uint8_t>& o, const std::string& s, size_t n) {
  for (size_t i = 0; i < n; ++i) o.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}
void Word(std::vector<uint8_t>& o, int v) {
  o.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  o.push_back(static_cast<uint8_t>(v & 0xFF));
}

}  // namespace

bool WriteMenuMusic(const std::string& path) {
  std::vector<Sample> samples = {
      Tone("lead", 32, 6144, 32, {1000, 260, 300, 160}, {820, 150, 90, 20}, 42),
      Tone("bass", 64, 4096, 16, {1000, 420, 200}, {620, 160, 40}, 52),
      Kick(),
      Snare(),
      Hat("hat", 22, 900, 30),
      Hat("open hat", 110, 3600, 22),
  };
  std::vector<Pattern> song = Compose();
  std::vector<uint8_t> o;
  Text(o, "oxtavel menu", 20);
  for (size_t i = 0; i < 31; ++i) {
    if (i < samples.size()) {
      Sample& s = samples[i];
      if (s.data.size() % 2) s.data.push_back(0);
      if (s.loopLength == 0) s.data[0] = s.data[1] = 0;  // one-shots rest on a silent first word
      Text(o, s.name, 22);
      Word(o, static_cast<int>(s.data.size() / 2));
      o.push_back(0);
      o.push_back(static_cast<uint8_t>(s.volume));
      Word(o, s.loopStart / 2);
      Word(o, s.loopLength ? s.loopLength / 2 : 1);
    } else {
      Text(o, "", 22);
      Word(o, 0);
      o.push_back(0);
      o.push_back(0);
      Word(o, 0);
      Word(o, 1);
    }
  }
  o.push_back(static_cast<uint8_t>(song.size()));
  o.push_back(127);
  for (size_t i = 0; i < 128; ++i) o.push_back(static_cast<uint8_t>(i < song.size() ? i : 0));
  Text(o, "M.K.", 4);
  for (const Pattern& p : song)
    for (const auto& row : p)
      for (const Cell& c : row) {
        int period = c.note >= 0 ? kPeriods[static_cast<size_t>(c.note)] : 0;
        o.push_back(static_cast<uint8_t>((c.sample & 0xF0) | (period >> 8)));
        o.push_back(static_cast<uint8_t>(period & 0xFF));
        o.push_back(static_cast<uint8_t>(((c.sample & 0x0F) << 4) | (c.effect & 0x0F)));
        o.push_back(static_cast<uint8_t>(c.param));
      }
  for (const Sample& s : samples)
    for (int8_t b : s.data) o.push_back(static_cast<uint8_t>(b));
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(o.data()), static_cast<std::streamsize>(o.size()));
  return static_cast<bool>(f);
}

}  // namespace assetgen
