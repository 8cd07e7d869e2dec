// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The About box in a process of its own: the game stays free to hear the desktop while it is open.
#pragma once

#include <sys/types.h>

#include <string>

// Starts `oxtavel --about-box PID` as a child in a process group of its own, the text on its
// standard input; -1 on failure.
pid_t StartAboutBoxProcess(const std::string& text);
// True once the box's process has ended (its Done button was pressed, or it failed).
bool AboutBoxProcessEnded(pid_t box);
// Closes the box: ends its process group (the box may run in a grandchild) and reaps the child.
void EndAboutBoxProcess(pid_t box);

// The child's side: ties the box's life to the game's (the box, and any process it forks to draw
// it, goes when the game dies) and shows the text. Returns the exit code: 0 when Done was pressed.
int RunAboutBoxProcess(const char* parentPid);
