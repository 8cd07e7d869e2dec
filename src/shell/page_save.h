// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// What a browser page keeps when it may be closed or killed without warning (hidden, or its
// settings changed): the desktop never calls it.
#pragma once

// Saves the six settings files as they stand, a binding under way as the keys it replaced, and
// the game in progress as the program keeps it when it ends.
void SavePageData();
// Closes the binding screen while it waits, the six keys as they were before it opened (the
// phone's Back on the page).
void CancelPageBinding();
