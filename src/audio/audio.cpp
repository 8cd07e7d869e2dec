// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The sound bank, the menu sound and the looped menu music.
#include "audio/audio.h"

#include "device/device.h"

// Defined in this order on purpose: the speaker is built first and destroyed last, after
// every sound and the music have released what they hold in the mixer.

// The sound output, with the effects and music volumes.
hssSpeaker Speaker;
// The menu music module.
hssMusic Music;
// The five effects, in loading order. Only the menu click is ever played; the other four
// are loaded and kept all the same.
// souspont.wav, never played.
static hssSound SousPontSound;
// sblam.wav, never played.
static hssSound BlamSound;
// smenu.wav: the click of the menu highlight.
hssSound MenuSound;
// sexpl.wav, never played.
static hssSound ExplosionSound;
// smiss.wav, never played.
static hssSound MissSound;

namespace {
// One entry of the sound bank; volume 0 means the sound keeps the library's own volume.
struct BankEntry {
  hssSound* sound;
  const char* path;
  unsigned volume;
};
}  // namespace

// The sound bank, in loading order.
static const BankEntry SoundBank[] = {
    {&SousPontSound, "/Sounds/souspont.wav", 0},
    {&BlamSound, "/Sounds/sblam.wav", 32},
    {&MenuSound, "/Sounds/smenu.wav", 64},
    {&ExplosionSound, "/Sounds/sexpl.wav", 0},
    {&MissSound, "/Sounds/smiss.wav", 64},
};

// The priority word the game passes with every sound and with the music.
static constexpr unsigned kPlayFlags = 0x10000000;

// The speaker as the handheld opened it: 22,050 Hz, 16-bit mono, four sound channels (the number
// before them, 1, is one the sound library takes and does not use); effects at their full volume
// of 32 until the settings say otherwise.
static constexpr unsigned kSampleRate = 22050;
static constexpr unsigned kSampleBits = 16;
static constexpr bool kStereo = false;
static constexpr unsigned kSoundChannels = 4;
static constexpr unsigned kFullSoundVolume = 32;
// The menu music's own volume (of 64).
static constexpr unsigned kMusicVolume = 20;

void OpenSpeaker() {
  Speaker.open(kSampleRate, kSampleBits, kStereo, 1, kSoundChannels);
  Speaker.volumeSounds(kFullSoundVolume);
}

void LoadSounds() {
  const std::string dir = AssetDirectory();
  for (const BankEntry& e : SoundBank) {
    e.sound->load(dir + e.path);
    e.sound->loop(false);
    if (e.volume) e.sound->volume(e.volume);
  }
}

void PlayMenuSound() { Speaker.playSound(&MenuSound, kPlayFlags); }

void StartMusic() {
  Speaker.stopMusics();
  Music.load(AssetDirectory() + "/Musics/mainmenu.tkm");
  Music.loop(true);
  Music.volume(kMusicVolume);
  Speaker.playMusic(&Music, kPlayFlags);
}

void StopSounds() { Speaker.stopSounds(); }

void StopMusic() { Speaker.stopMusics(); }
