// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The speaker heard through SDL's disk audio driver: effects, the looped music, volumes, silence.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio.h"
#include "device/device.h"
#include "device/sound_files.h"
#include "screens/menu.h"
#include "screens/screen_mode.h"
#include "shell/input.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Below this RMS a 10 ms window counts as silent, above kAudible as sound.
constexpr double kSilent = 30;
constexpr double kAudible = 300;

void Put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

void Put32(std::ofstream& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit WAV: a 1 kHz square wave of the given length and amplitude.
void WriteClickWav(const fs::path& path, double seconds, int16_t amplitude) {
  const uint32_t rate = 22050;
  const uint32_t count = static_cast<uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  Put32(out, 36 + count * 2);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, rate);
  Put32(out, rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, count * 2);
  for (uint32_t i = 0; i < count; ++i) Put16(out, static_cast<uint16_t>((i / 11) % 2 ? amplitude : -amplitude));
}

// A four-channel MOD of one 64-row pattern at one tick a row (about 1.3 s): a short
// square-wave note on row 0 and a long one on row 32, silence between. Looped, the pair
// comes back every pass; which note sounds first tells where the song was started.
void WriteModule(const fs::path& path) {
  std::vector<uint8_t> mod(1084 + 1024, 0);
  const char* title = "fixture";
  std::copy(title, title + 7, mod.begin());
  const uint16_t words[2] = {300, 1200};  // 0.07 s and 0.29 s at the note's pitch
  for (int s = 0; s < 2; ++s) {
    uint8_t* header = &mod[20 + 30 * s];
    header[22] = static_cast<uint8_t>(words[s] >> 8);
    header[23] = words[s] & 0xFF;
    header[25] = 64;  // volume
    header[29] = 1;   // loop length 1 word: no loop
  }
  mod[950] = 1;  // song length: one order, pattern 0
  mod[951] = 127;
  const char* tag = "M.K.";
  std::copy(tag, tag + 4, mod.begin() + 1080);
  const uint16_t period = 428;
  for (int s = 0; s < 2; ++s) {
    uint8_t* note = &mod[1084 + 32 * 16 * s];  // channel 0 of row 0, then of row 32
    note[0] = static_cast<uint8_t>(period >> 8);
    note[1] = period & 0xFF;
    note[2] = static_cast<uint8_t>((s + 1) << 4 | 0xF);  // the sample, and effect F: speed 1
    note[3] = 1;
  }
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < words[s] * 2; ++i) mod.push_back(static_cast<uint8_t>((i / 8) % 2 ? 100 : -100));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(mod.data()),
                                              static_cast<std::streamsize>(mod.size()));
}

// The speaker opened once per process on the disk driver, and the fixtures beside its output.
struct DiskSpeaker {
  fs::path dir;
  fs::path output;
  unsigned rate = 0;
  unsigned channels = 0;
};

DiskSpeaker& Disk() {
  static DiskSpeaker disk = [] {
    DiskSpeaker d;
    char name[] = "/tmp/oxtavel-audio-XXXXXX";
    if (mkdtemp(name)) d.dir = name;
    d.output = d.dir / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", d.output.c_str(), 1);
    // About twice real time: fast, yet close enough to the clock that a wait of so many
    // seconds of output leaves the song where the test expects it.
    setenv("SDL_DISKAUDIODELAY", "10", 1);
    OpenSpeaker();
    d.rate = Speaker.outputRate();
    d.channels = Speaker.outputChannels();
    WriteClickWav(d.dir / "click.wav", 0.1, 8000);
    WriteModule(d.dir / "tune.mod");
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Disk().dir, ec);
    });
    return d;
  }();
  return disk;
}

// Where the output has got to, in bytes: what is played from now on lies beyond it.
size_t Now() {
  std::error_code ec;
  const auto size = fs::file_size(Disk().output, ec);
  return ec ? 0 : static_cast<size_t>(size);
}

// The first channel of `seconds` of output from byte `from` on, waiting for it to be written.
std::vector<int16_t> Heard(size_t from, double seconds) {
  const DiskSpeaker& d = Disk();
  const size_t frame = 2 * d.channels;
  from -= from % frame;
  const size_t frames = static_cast<size_t>(seconds * d.rate);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Now() < from + frames * frame && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::vector<int16_t> samples;
  std::ifstream in(d.output, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  std::vector<uint8_t> bytes(frames * frame);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  for (size_t i = 0; i + 1 < bytes.size(); i += frame)
    samples.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return samples;
}

// RMS of each 10 ms window.
std::vector<double> Windows(const std::vector<int16_t>& samples) {
  const size_t size = Disk().rate / 100;
  std::vector<double> rms;
  for (size_t start = 0; start + size <= samples.size(); start += size) {
    double sum = 0;
    for (size_t i = start; i < start + size; ++i) sum += double(samples[i]) * samples[i];
    rms.push_back(std::sqrt(sum / size));
  }
  return rms;
}

double Loudest(const std::vector<int16_t>& samples) {
  double top = 0;
  for (double r : Windows(samples)) top = std::max(top, r);
  return top;
}

// The length in windows of each stretch of sound; a stretch ends after 50 ms of no sound.
std::vector<int> Bursts(const std::vector<int16_t>& samples) {
  std::vector<int> bursts;
  int quiet = 5;
  for (double r : Windows(samples)) {
    if (r > kAudible) {
      if (quiet >= 5) bursts.push_back(0);
      bursts.back() += quiet < 5 ? quiet + 1 : 1;
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return bursts;
}

class Speakers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Speaker.isOpen()) << "the disk driver did not open";
    ASSERT_EQ(Disk().channels, 1u);
    Speaker.stopSounds();
    Speaker.stopMusics();
    Speaker.volumeSounds(32);
    Speaker.volumeMusics(64);
  }
  static void SetUpTestSuite() { Disk(); }
  // Lets whatever was stopped drain out of the buffers before listening again.
  static void Settle() { Heard(Now(), 0.1); }
};

TEST_F(Speakers, TheMenuSoundIsHeardAndTwoStartsPlayTwice) {
  ASSERT_EQ(MenuSound.load((Disk().dir / "click.wav").string()), 1);
  MenuSound.loop(false);
  MenuSound.volume(64);
  Settle();

  size_t start = Now();
  PlayMenuSound();
  const std::vector<int16_t> once = Heard(start, 0.5);
  EXPECT_GT(Loudest(once), kAudible);
  EXPECT_EQ(Bursts(once).size(), 1u);

  // A second start does not wait for the first, nor cut it: the two sum up.
  Settle();
  start = Now();
  PlayMenuSound();
  PlayMenuSound();
  const std::vector<int16_t> twice = Heard(start, 0.5);
  auto energy = [](const std::vector<int16_t>& s) {
    double e = 0;
    for (int16_t v : s) e += double(v) * v;
    return e;
  };
  EXPECT_GT(energy(twice), 1.6 * energy(once));

  // Effects at 0 on the speaker: the click plays unheard.
  Speaker.volumeSounds(0);
  Settle();
  start = Now();
  PlayMenuSound();
  EXPECT_LT(Loudest(Heard(start, 0.3)), kSilent);
}

TEST_F(Speakers, MusicLoopsUntilStoppedAndRestartsFromItsBeginning) {
  struct Case {
    bool loop;
    size_t bursts;  // in 3.2 s of a 1.3 s song of two notes
  };
  for (const Case c : {Case{true, 5}, Case{false, 2}}) {
    ASSERT_EQ(Music.load((Disk().dir / "tune.mod").string()), 1);
    Music.loop(c.loop);
    Music.volume(20);
    Settle();
    const size_t start = Now();
    Speaker.playMusic(&Music, 0x10000000);
    const std::vector<int16_t> heard = Heard(start, 3.2);
    EXPECT_EQ(Bursts(heard).size(), c.bursts) << (c.loop ? "looped" : "once");
    EXPECT_GT(Loudest(heard), kAudible);
  }

  // Stopped between its two notes, the song is silent at once; started again the way the
  // menu does it, it begins with its first note, not with the second.
  Music.loop(true);
  Speaker.playMusic(&Music, 0x10000000);
  Heard(Now(), 0.25);
  Speaker.stopMusics();
  EXPECT_LT(Loudest(Heard(Now() + 4 * 512 * 2, 1.0)), kSilent);

  const size_t start = Now();
  Speaker.stopMusics();
  Music.load((Disk().dir / "tune.mod").string());
  Music.loop(true);
  Music.volume(20);
  Speaker.playMusic(&Music, 0x10000000);
  const std::vector<int> bursts = Bursts(Heard(start, 1.0));
  ASSERT_FALSE(bursts.empty());
  EXPECT_LT(bursts[0], 12) << "the song did not begin at its first note";
  Speaker.stopMusics();
}

TEST_F(Speakers, VolumesAreClampedAndReachTheMusicThatPlays) {
  struct Case {
    unsigned given;
    unsigned sounds;
    unsigned musics;
  };
  const Case cases[] = {{0, 0, 0}, {20, 20, 20}, {33, 32, 33}, {64, 32, 64}, {65, 32, 64},
                        {static_cast<unsigned>(-10), 0, 0}, {0x7FFFFFFF, 32, 64}};
  hssSound sound;
  hssMusic music;
  for (const Case& c : cases) {
    Speaker.volumeSounds(c.given);
    Speaker.volumeMusics(c.given);
    sound.volume(c.given);
    music.volume(c.given);
    EXPECT_EQ(Speaker.volumeSounds(), c.sounds) << c.given;
    EXPECT_EQ(Speaker.volumeMusics(), c.musics) << c.given;
    EXPECT_EQ(sound.volume(), c.musics) << c.given;
    EXPECT_EQ(music.volume(), c.musics) << c.given;
  }

  // Turning the speaker's music down while the module plays silences it.
  Speaker.volumeMusics(64);
  Music.load((Disk().dir / "tune.mod").string());
  Music.loop(true);
  Music.volume(20);
  Speaker.playMusic(&Music, 0x10000000);
  EXPECT_GT(Loudest(Heard(Now(), 1.5)), kAudible);
  Speaker.volumeMusics(0);
  Settle();
  EXPECT_LT(Loudest(Heard(Now(), 1.5)), kSilent);
  Speaker.stopMusics();
}

TEST_F(Speakers, AMissingFileIsSilentAndHarmless) {
  const std::string missing = (Disk().dir / "Sounds" / "nothing.wav").string();
  hssSound sound;
  EXPECT_EQ(sound.load(missing), 0);
  EXPECT_EQ(sound.data(), nullptr);
  // Loading what is not there replaces a module already loaded: nothing is left to play.
  ASSERT_EQ(Music.load((Disk().dir / "tune.mod").string()), 1);
  EXPECT_EQ(Music.load((Disk().dir / "Musics" / "nothing.tkm").string()), 0);
  EXPECT_EQ(Music.data(), nullptr);

  Settle();
  const size_t start = Now();
  EXPECT_EQ(Speaker.playSound(&sound, 0x10000000), 0);
  EXPECT_EQ(Speaker.playMusic(&Music, 0x10000000), 0);
  EXPECT_EQ(Speaker.playSound(nullptr, 0x10000000), 0);
  Speaker.stopSounds();
  Speaker.stopMusics();
  EXPECT_LT(Loudest(Heard(start, 0.5)), kSilent);
}

TEST_F(Speakers, TheGameSoundsAndMusicBalance) {
  const std::string assets = AssetDirectory();
  if (!fs::exists(assets + "/Sounds/smenu.wav") || !fs::exists(assets + "/Musics/mainmenu.tkm"))
    GTEST_SKIP() << "the game's sounds and music are not beside the executable";
  LoadSounds();
  StartMusic();
  const std::vector<double> music = Windows(Heard(Now(), 2.0));
  double musicRms = 0;
  for (double r : music) musicRms += r / music.size();
  EXPECT_GT(musicRms, kAudible) << "the menu music is not heard";

  // At the default volumes the click rises clearly above the music's average level, yet no
  // more than about 20 dB: heard over the music, never burying it.
  Speaker.volumeMusics(0);
  Settle();
  size_t start = Now();
  PlayMenuSound();
  const double clickRms = Loudest(Heard(start, 0.5));
  EXPECT_GT(clickRms, 1.5 * musicRms);
  EXPECT_LT(clickRms, 10 * musicRms);
  Speaker.volumeMusics(64);

  // Leaving a game: effects stopped, the music started again, then stopped by the exit.
  start = Now();
  StopSounds();
  StartMusic();
  EXPECT_GT(Loudest(Heard(start, 1.0)), kAudible);
  StopMusic();
  EXPECT_LT(Loudest(Heard(Now() + 4 * 512 * 2, 0.5)), kSilent);
}

TEST(NoAudioDevice, EverythingRunsSilently) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        OpenSpeaker();
        if (Speaker.isOpen()) std::exit(3);
        LoadSounds();
        if (MenuSound.data()) std::exit(5);
        PlayMenuSound();
        PlayMenuSound();
        StartMusic();
        Speaker.volumeSounds(static_cast<unsigned>(-10));
        Speaker.volumeMusics(40);
        if (Speaker.volumeSounds() != 0 || Speaker.volumeMusics() != 40) std::exit(4);
        StopSounds();
        StopMusic();
        StartMusic();
        if (Music.data()) std::exit(5);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

// The same through the game itself: Up in the menus clicks, the music plays on into a game, and
// leaving the game starts it again.
TEST_F(Speakers, TheMenusClickAndTheMusicPlaysThroughAGame) {
  const std::string assets = AssetDirectory();
  if (!fs::exists(assets + "/Sounds/smenu.wav") || !fs::exists(assets + "/Musics/mainmenu.tkm"))
    GTEST_SKIP() << "the game's sounds and music are not beside the executable";
  SetDataDirectory(MakeTempDir());
  SetUpScreen("240x320");
  LoadSounds();
  InMenu = 1;
  BindingMode = 0;
  SwitchPage(0, 0);
  StartMusic();
  Speaker.volumeMusics(0);  // the click alone
  Settle();
  size_t start = Now();
  HandleKeyDown(VK_UP);
  EXPECT_GT(Loudest(Heard(start, 0.3)), kAudible) << "no click after Up";

  Speaker.volumeMusics(64);
  HandleKeyDown(VK_DOWN);  // back to Play
  HandleKeyDown(VK_RETURN);  // play page
  HandleKeyDown(VK_RETURN);  // "1 player"
  ASSERT_EQ(InMenu, 0);
  start = Now();
  EXPECT_GT(Loudest(Heard(start, 1.0)), kAudible) << "the music stopped when the game started";

  StopMusic();
  Settle();
  HandleKeyDown(VK_APP2);  // B leaves the game
  ASSERT_EQ(InMenu, 1);
  start = Now();
  EXPECT_GT(Loudest(Heard(start, 1.0)), kAudible) << "leaving the game did not start the music again";
  StopMusic();
}

namespace {

std::vector<uint8_t> ReadAsset(const std::string& name) {
  std::vector<uint8_t> bytes;
  std::string why;
  EXPECT_TRUE(ReadSoundFile(std::string(OXTAVEL_SOURCE_DIR) + "/assets/" + name, kMaxMusicFileBytes, bytes, why))
      << name << ": " << why;
  return bytes;
}

// The game's own files pass; each fault of a module header that the mixer would trust is
// refused, and a WAV or module is never taken for the other.
TEST(SoundFileChecks, TheGameFilesPassAndEachHeaderFaultIsRefused) {
  std::string why;
  for (const char* f : {"souspont", "sblam", "smenu", "sexpl", "smiss"}) {
    const std::vector<uint8_t> wav = ReadAsset(std::string("Sounds/") + f + ".wav");
    EXPECT_TRUE(CheckWave(wav, why)) << f << ": " << why;
    EXPECT_FALSE(CheckModule(wav, why)) << f;
  }
  const std::vector<uint8_t> module = ReadAsset("Musics/mainmenu.tkm");
  ASSERT_TRUE(CheckModule(module, why)) << why;
  EXPECT_FALSE(CheckWave(module, why));

  struct Case {
    const char* fault;
    size_t at;  // the byte changed
    uint8_t value;
  };
  const Case cases[] = {
      {"sample 1 volume above 64", 20 + 25, 65},
      {"sample 2 finetune above 15", 20 + 30 + 24, 16},
      {"sample 1 loop beyond its end", 20 + 26, 0xFF},
      {"song length 0", 950, 0},
      {"song length above 128", 950, 129},
      {"an order naming pattern 128", 952 + 3, 128},
      {"an unused order naming a pattern beyond the file", 952 + 127, 100},
      {"no signature", 1080, 'X'},
      {"a note naming sample 32", 1084 + 4 * 5, 0x20},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = module;
    bad[c.at] = c.value;
    EXPECT_FALSE(CheckModule(bad, why)) << c.fault;
  }
  std::vector<uint8_t> shorter(module.begin(), module.end() - 1);
  EXPECT_FALSE(CheckModule(shorter, why)) << "one byte short of its last sample";
  std::vector<uint8_t> longer = module;
  longer.push_back(0);
  EXPECT_TRUE(CheckModule(longer, why)) << "bytes after the last sample are harmless: " << why;
}

}  // namespace
