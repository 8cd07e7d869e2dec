// The sound library: a speaker that mixes sound effects and plays one music module.
#pragma once

#include <string>

class hssSound {
 public:
  hssSound();
  ~hssSound();
  hssSound(const hssSound&) = delete;
  hssSound& operator=(const hssSound&) = delete;
  int load(const std::string& path);
  void loop(bool on);
  void volume(unsigned v);  // 0-64
  unsigned volume() const;
  bool looping() const;
  void* data() const;

 private:
  void* chunk_ = nullptr;
  bool loop_ = false;
  unsigned volume_ = 64;
};

class hssMusic {
 public:
  hssMusic();
  ~hssMusic();
  hssMusic(const hssMusic&) = delete;
  hssMusic& operator=(const hssMusic&) = delete;
  int load(const std::string& path);
  void loop(bool on);
  void volume(unsigned v);  // 0-64
  unsigned volume() const;
  bool looping() const;
  void* data() const;

 private:
  void* music_ = nullptr;
  bool loop_ = false;
  unsigned volume_ = 64;
};

class hssSpeaker {
 public:
  hssSpeaker();
  ~hssSpeaker();
  hssSpeaker(const hssSpeaker&) = delete;
  hssSpeaker& operator=(const hssSpeaker&) = delete;
  // Opens the audio output; without a device the speaker stays silent and every call is harmless.
  int open(unsigned rate, unsigned bits, bool stereo, unsigned a, unsigned b);
  void volumeSounds(unsigned v);  // 0-32
  unsigned volumeSounds() const;
  void volumeMusics(unsigned v);  // 0-64
  unsigned volumeMusics() const;
  int playSound(hssSound* sound, unsigned flags);
  int playMusic(hssMusic* music, unsigned flags);
  void stopSounds();
  void stopMusics();
  bool isOpen() const;

 private:
  bool open_ = false;
  unsigned soundVolume_ = 32;
  unsigned musicVolume_ = 64;
};
