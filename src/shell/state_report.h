// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The game's state as one line of JSON, printed by the replay script's `state` command.
#pragma once

#include <string>

std::string GameStateJson();
