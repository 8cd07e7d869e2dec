// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// What a browser page keeps when it may be closed or killed without warning.
#include "shell/page_save.h"

#include "screens/binding.h"
#include "shell/kept_game.h"

void SavePageData() {
  SaveSettingsBeforeBinding();
  KeepGameIfRunning();
}

void CancelPageBinding() { DropUnfinishedBinding(); }
