// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The sound output the sound library plays through: effect channels and one music stream. It is
// provided by the back ends: SDL2_mixer for the window and the replays
// (backends/sdl/sound_output.cpp), the page's own mixer under Web Audio on the page
// (backends/web/sound_output.cpp); both take channels by one rule (device/effect_channels.h). The
// sound library keeps the rules of what plays, how loud and when.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A decoded sound effect, and a music module, in the output's own form.
struct SoundClip;
struct SoundModule;

// Every volume below is on the output's scale, 0 (silent) to this.
constexpr int kOutputMaxVolume = 128;

// Opens the sound device: samples per second, 8 or 16 bits, 1 or 2 channels, and the number of
// effect channels. False, with the reason in *why, when there is no device to open.
bool OpenSoundOutput(int rate, int bits, int channels, int effectChannels, std::string* why);
// What the device really gave; false while it is closed.
bool SoundOutputFormat(int* rate, int* channels);

// Decodes a WAV file held in memory into the device's format (the bytes may go afterwards).
// Null, with the reason in *why, when the decoder refuses it.
SoundClip* DecodeClip(const uint8_t* bytes, size_t size, std::string* why);
void FreeClip(SoundClip* clip);
void SetClipVolume(SoundClip* clip, int volume);
// The volume of every effect channel.
void SetEffectsVolume(int volume);
// Starts the clip on a free effect channel, or on the one that has played longest when every
// channel is busy: the newest sound matters more than the oldest. False when it cannot start.
bool PlayClip(SoundClip* clip, bool loop);
void StopClips();

// Takes a tracker module held in memory; the module reads from those bytes while it lives, so
// they must outlive it. Null, with the reason in *why, when the decoder refuses it.
SoundModule* LoadModule(const uint8_t* bytes, size_t size, std::string* why);
// Freeing the module that plays stops the music first.
void FreeModule(SoundModule* module);
// Starts the module from its beginning, once or repeating until stopped.
bool PlayModule(SoundModule* module, bool loop);
void SetMusicVolume(int volume);
void StopModule();
