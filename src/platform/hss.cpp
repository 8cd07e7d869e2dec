// Sound library over the mixer (placeholder: silent).
#include "platform/hss.h"

// Keeps the loop flags and volumes of sounds, musics and the speaker, and gives them back as they
// were set. Loading, opening and playing return 0 and change no state, so the data pointers stay
// null and the speaker stays not open.
hssSound::hssSound() = default;
hssSound::~hssSound() = default;
int hssSound::load(const std::string&) { return 0; }
void hssSound::loop(bool on) { loop_ = on; }
// Stored without clamping: keeping to the range given in the header is up to the caller.
void hssSound::volume(unsigned v) { volume_ = v; }
unsigned hssSound::volume() const { return volume_; }
bool hssSound::looping() const { return loop_; }
void* hssSound::data() const { return chunk_; }
hssMusic::hssMusic() = default;
hssMusic::~hssMusic() = default;
int hssMusic::load(const std::string&) { return 0; }
void hssMusic::loop(bool on) { loop_ = on; }
void hssMusic::volume(unsigned v) { volume_ = v; }
unsigned hssMusic::volume() const { return volume_; }
bool hssMusic::looping() const { return loop_; }
void* hssMusic::data() const { return music_; }
hssSpeaker::hssSpeaker() = default;
hssSpeaker::~hssSpeaker() = default;
int hssSpeaker::open(unsigned, unsigned, bool, unsigned, unsigned) { return 0; }
void hssSpeaker::volumeSounds(unsigned v) { soundVolume_ = v; }
unsigned hssSpeaker::volumeSounds() const { return soundVolume_; }
void hssSpeaker::volumeMusics(unsigned v) { musicVolume_ = v; }
unsigned hssSpeaker::volumeMusics() const { return musicVolume_; }
// The pointer is not kept, so the sound may be destroyed once this returns.
int hssSpeaker::playSound(hssSound*, unsigned) { return 0; }
int hssSpeaker::playMusic(hssMusic*, unsigned) { return 0; }
void hssSpeaker::stopSounds() {}
void hssSpeaker::stopMusics() {}
bool hssSpeaker::isOpen() const { return open_; }
