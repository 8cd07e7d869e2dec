// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The application shell: the window, its procedure and frame loop, start-up and shutdown.
#pragma once

#include "device/device.h"

// The program's window.
extern HWND MainWindow;

// Runs the program: window, message loop, shutdown. Returns the exit code.
int GameMain();
int CreateMainWindow();
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void RunFrame();
// Returns 0 when the display could not be opened.
int StartUp(HWND window);
void ShutDown();
