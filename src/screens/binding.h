// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The key-binding screen, the exit sequence, and clearing the screen to black.
#pragma once

void ClearToBlack();
void DrawBindingScreen();
void ExitProgram();
