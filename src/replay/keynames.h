// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Names of keys in replay scripts: the display API's keys and desktop key names, both ways.
#pragma once

#include <string>

// The virtual-key code of a name (UP, A, RETURN, Q, ...) or of a decimal code; -1 if unknown.
int KeyCodeFromName(const std::string& name);
// The name a recorded script uses for a code (a decimal number when it has no name).
std::string KeyNameFromCode(int code);
