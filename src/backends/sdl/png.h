// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Writing a frame as a PNG, with SDL_image: the replay's `shot` command.
#pragma once

#include <cstdint>
#include <string>

// Encodes an upright RGB565 frame as a PNG in memory. False with the reason in *why when it
// cannot.
bool EncodePng(const uint16_t* pixels, int width, int height, std::string* png, std::string* why);
