// Sound bank and music (placeholder).
#include "audio/audio.h"

hssSpeaker Speaker;
hssMusic Music;
hssSound MenuSound;
void OpenSpeaker() {}
void LoadSounds() {}
void PlayMenuSound() {}
void StartMusic() {}
void StopSounds() {}
void StopMusic() {}
