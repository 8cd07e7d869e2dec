// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The sound bank, the menu sound and the looped menu music.
#pragma once

#include "device/hss.h"

// The sound output; holds the effects and music volumes the settings files keep.
extern hssSpeaker Speaker;
// The menu music module.
extern hssMusic Music;
// The click of the menu highlight, the only effect the game plays.
extern hssSound MenuSound;

void OpenSpeaker();  // open(22050, 16, false, 1, 4), then the effects volume 32
// Loads the five effects from AssetDirectory()/Sounds in their fixed order.
void LoadSounds();
void PlayMenuSound();
// Restarts AssetDirectory()/Musics/mainmenu.tkm from its beginning, looped.
void StartMusic();
void StopSounds();
void StopMusic();
