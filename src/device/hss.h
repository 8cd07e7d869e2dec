// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The sound library: a speaker that mixes sound effects and plays one music module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SoundClip;
struct SoundModule;

// One sound effect, decoded from a WAV file into the speaker's output format.
class hssSound {
 public:
  hssSound();
  ~hssSound();
  hssSound(const hssSound&) = delete;
  hssSound& operator=(const hssSound&) = delete;
  // Replaces whatever was loaded. 0 (and silence) when the file is missing, is not a PCM WAV
  // (one line on stderr says which and why) or the speaker is not open.
  int load(const std::string& path);
  void loop(bool on);
  void volume(unsigned v);  // 0-64; values outside are clamped (a negative one read as unsigned gives 0)
  unsigned volume() const;
  bool looping() const;
  void* data() const;

 private:
  SoundClip* clip_ = nullptr;
  bool loop_ = false;
  unsigned volume_ = 64;
};

// One music module: a 31-sample tracker module (the "M.K." family), whatever the file's name.
class hssMusic {
 public:
  hssMusic();
  ~hssMusic();
  hssMusic(const hssMusic&) = delete;
  hssMusic& operator=(const hssMusic&) = delete;
  // Replaces (and stops) a module already loaded. 0 (and silence) when the file is missing or
  // is not a sound module; a damaged file gets one line on stderr.
  int load(const std::string& path);
  void loop(bool on);
  void volume(unsigned v);  // 0-64, clamped like the sound's
  unsigned volume() const;
  bool looping() const;
  void* data() const;

 private:
  SoundModule* module_ = nullptr;
  std::vector<uint8_t> bytes_;  // the file, which the output reads from while it plays
  bool loop_ = false;
  unsigned volume_ = 64;
};

class hssSpeaker {
 public:
  hssSpeaker();
  ~hssSpeaker();
  hssSpeaker(const hssSpeaker&) = delete;
  hssSpeaker& operator=(const hssSpeaker&) = delete;
  // Opens the audio output: rate in Hz, 8 or 16 bits, mono or stereo, music channels (one is
  // all there is) and effect channels. Without a device the speaker stays silent and every
  // later call is harmless. 1 when the device is open.
  int open(unsigned rate, unsigned bits, bool stereo, unsigned a, unsigned b);
  void volumeSounds(unsigned v);  // 0-32, clamped
  unsigned volumeSounds() const;
  void volumeMusics(unsigned v);  // 0-64, clamped
  unsigned volumeMusics() const;
  // Starts the sound on a free effect channel (taking the oldest when all are busy) and
  // returns at once. The flags are the game's priority word; every sound is played alike.
  int playSound(hssSound* sound, unsigned flags);
  // Starts the module from its beginning; it repeats until stopMusics when it loops.
  int playMusic(hssMusic* music, unsigned flags);
  void stopSounds();
  void stopMusics();
  bool isOpen() const;
  // What the device really gave (0 while closed): samples per second and channels.
  unsigned outputRate() const;
  unsigned outputChannels() const;

 private:
  bool open_ = false;
  unsigned soundVolume_ = 32;
  unsigned musicVolume_ = 64;
};
