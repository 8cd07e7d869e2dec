// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Whether the coming frames will change the picture by themselves, asked by the device's timer.
#pragma once

// True while state waits that the next frames act on tick by tick rather than by the clock.
bool FramesBusy();
