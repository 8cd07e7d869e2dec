// Records the live session as a replay script (--record FILE).
#pragma once

#include <cstdint>
#include <string>

#include "platform/device.h"

// Starts recording into the file; false when it cannot be written.
bool StartRecording(const std::string& path, uint32_t seed);
void StopRecording();
// A timer message delivered at the given clock.
void RecordTick(uint32_t clock);
// The game slept: the replay's clock moves by the same amount on its own.
void RecordSleep(uint32_t ms);
// A script command that produces no message (`state`, `shot FILE`), passed on as it stands.
void RecordCommand(uint32_t clock, const std::string& line);
// An input message posted at the given clock.
void RecordMessage(uint32_t clock, UINT message, WPARAM wParam, LPARAM lParam);
