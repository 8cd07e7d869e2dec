// The sound bank, the menu sound and the looped menu music.
#pragma once

#include "platform/hss.h"

extern hssSpeaker Speaker;
extern hssMusic Music;
extern hssSound MenuSound;

void OpenSpeaker();  // open(22050, 16, false, 1, 4), then the effects volume 32
void LoadSounds();
void PlayMenuSound();
void StartMusic();
void StopSounds();
void StopMusic();
