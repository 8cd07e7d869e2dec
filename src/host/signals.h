// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The desktop's polite requests to end (hang-up, interrupt, terminate): noted, then handled in the loop.
#pragma once

// Catches SIGHUP, SIGINT and SIGTERM, which only note the request, and ignores SIGPIPE (a write
// to a socket whose reader has gone reports an error instead of ending the program).
void InstallQuitSignals();
// True when such a signal has arrived since the last call; the request is then taken.
bool TakeQuitSignal();
// True while a signal's request waits to be taken (for waits that must end early).
bool QuitSignalPending();
// Calls `wake` on a thread of its own each time such a signal arrives, so that a wait which a
// signal cannot cut short (a library that restarts its own poll) ends at once. Null stops it.
void SetQuitSignalWaker(void (*wake)());
// The number of the last such signal that arrived (taken or not); 0 when none has.
int QuitSignalNumber();
