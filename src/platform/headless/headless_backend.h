// The headless back end: no window, input from a replay script, a clock that moves only as told.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"

// Reads and checks the script; null with one line on stderr when it cannot be read or is malformed.
// A seed at the head of the script is handed back through *seed (and *hasSeed set).
std::unique_ptr<Backend> MakeHeadlessBackend(const std::string& scriptPath, bool timedemo, bool* hasSeed,
                                             uint32_t* seed);
