// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The menu music: a four-channel tracker module composed and synthesised here.
#pragma once

#include <string>

namespace assetgen {

// Writes the module (ProTracker "M.K." layout) to path.
bool WriteMenuMusic(const std::string& path);

}  // namespace assetgen
