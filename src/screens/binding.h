// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The key-binding screen and its keys, the exit sequence, and clearing the screen to black.
#pragma once

#include <cstdint>

// Which custom key the binding screen asks for next: 0 Left ... 5 Exit.
extern int32_t BindingIndex;

// Opens the binding screen: every custom key is cleared until six have been pressed, and the
// keys of the moment are kept in case the program ends first.
void StartBinding();
// Takes the key as the next custom key unless it is bound already, or is a code the key files
// cannot keep (it would come back as another key after a restart): then the prompt stays.
void BindKey(int16_t key);
// While the binding screen waits: puts back the keys it replaced and closes it.
void DropUnfinishedBinding();
// Saves the settings; a binding still under way is saved as the keys it replaced, and goes on.
bool SaveSettingsBeforeBinding();

void ClearToBlack();
void DrawBindingScreen();
void ExitProgram();
