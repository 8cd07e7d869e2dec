// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Reading the sound and music files safely, and checking them before the mixer decodes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest files the game reads: well above its own effects and module, far below what
// would make the mixer's decoders take seconds.
constexpr size_t kMaxSoundFileBytes = 2 * 1024 * 1024;
constexpr size_t kMaxMusicFileBytes = 8 * 1024 * 1024;

// Reads a whole regular file of at most maxBytes bytes into bytes, following links. Devices,
// FIFOs, sockets and folders are refused without waiting on them. False with the reason in
// why when the file cannot be used.
bool ReadSoundFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& why);

// True when bytes hold a RIFF/WAVE file the mixer can take as it is: a PCM format chunk of 1 or
// 2 channels, 8 or 16 bits, 4 kHz to 96 kHz, before a data chunk, every chunk inside the file.
bool CheckWave(const std::vector<uint8_t>& bytes, std::string& why);

// True when bytes hold a 31-sample tracker module (the "M.K." family) whose header agrees with
// itself and with the file: sample headers in range, an order list of known patterns, every
// pattern and sample inside the file, every note naming one of the 31 samples.
bool CheckModule(const std::vector<uint8_t>& bytes, std::string& why);
