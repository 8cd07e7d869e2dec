// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Shared helpers for the unit tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "device/backend.h"

// Brings the emulated device up as start-up would for the named profile ("240x320", "240x240",
// "176x220", "176-raw240", "240x320-rotated"): layout globals, buffers, open display, every
// picture, the key colour and the font. Safe to call again with another profile.
void SetUpScreen(const char* profileName = "240x320");

// The upright picture last shown by the device, as RGB565, and its size.
const uint16_t* LastFrame(int* width, int* height);

// Nine rows of a board: '.' empty, 'B' Black, 'W' White.
using Rows = std::array<std::string_view, 9>;
// Clears the whole board (its unused columns too) and sets its cells from the rows.
void SetBoard(const Rows& rows);
// The cells holding the side's pieces.
int CountOnBoard(int32_t side);

// A fresh empty temporary folder, removed at process exit.
std::string MakeTempDir();

// A back end that does nothing: no window, a clock standing at 1000 ms, and a wait that leaves the
// timer due. Tests derive from it and override only what they watch.
class QuietBackend : public Backend {
 public:
  bool OpenWindow(const char*, int, int) override { return true; }
  void CloseWindow() override {}
  void ShowFrame(const uint16_t*, int, int, bool) override {}
  bool WaitForWork(bool, uint32_t) override { return true; }
  uint32_t Ticks() override { return 1000; }
  void Sleep(uint32_t) override {}
  void PaintText(const char*) override {}
  int AboutBox() override { return 1; }
  bool OtherInstanceRunning() const override { return false; }
};
