#include "sound/SoundMixer.h"

// The software mixer comes with the sound device; until then the game is
// silent, exactly as with sound switched off.
std::unique_ptr<TSoundMixer> CreateSoundMixer(int32_t Rate) { return nullptr; }
