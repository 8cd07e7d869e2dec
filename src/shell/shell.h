// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The application shell: the window, its procedure and frame loop, start-up and shutdown.
#pragma once

#include "device/device.h"

// The program's window.
extern HWND MainWindow;

// Runs the program: window, message loop, shutdown. Returns the exit code.
int GameMain();
// The same for a loop that the browser drives, in three steps. StartGame opens the window and
// starts the game: false when the program ends at once, with *exitCode. StepGame then handles the
// messages that are ready, without waiting: true while the game runs, with *waitMs until it next
// has something to do (input may come sooner); false once it has ended, with *exitCode.
bool StartGame(int* exitCode);
bool StepGame(uint32_t* waitMs, int* exitCode);
int CreateMainWindow();
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void RunFrame();
// Returns 0 when the display could not be opened.
int StartUp(HWND window);
void ShutDown();
