/*
 * Fills the world's sprite database, texture manager and sound cache from folders under BasePath,
 * and plays the cached sounds. The sprite database is built around the texture manager, so
 * Textures has to be set before either loading step runs. Sounds are loaded on first request and
 * shared by name afterwards; precaching simply makes that request early for the wave files in the
 * folder. The loading steps report failure through a TLoadResult, while the sound calls accept a
 * null sound and do nothing with it.
 */
#include "world/GameState.h"

#include "assets/TextureManager.h"
#include "frame/Logger.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/LogSink.h"
#include "platform/Text.h"
#include "sound/SoundMixer.h"
#include "sprites/SpriteScripter.h"

#include <exception>

namespace {

// Upper case, without the extension: "Wall.bmp" names WALL, "crunch2.wav" CRUNCH2.
std::string NameWithoutExtension(const std::string& name) {
    std::string upper = platform::UpperCase(name);
    // Only the last dot counts: "a.b.wav" gives "A.B", and a name without a dot is kept whole.
    size_t dot = upper.rfind('.');
    return dot == std::string::npos ? upper : upper.substr(0, dot);
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    // The length test must come first: the sizes are unsigned, so a shorter name would wrap the
    // subtraction and make substr throw.
    return s.size() >= tail.size() && platform::SameText(s.substr(s.size() - tail.size()), tail);
}

} // namespace

TLoadResult TGameState::LoadSprites() {
    SpriteDatabase = std::make_unique<TSpriteDatabase>(Textures.get());
    SpriteDatabase->ModelFolder = BasePath + "Meshes\\";
    return SpriteDatabase->LoadScript(BasePath + "Meshes\\sprites.txt") == 0 ? lrLoaded : lrMeshError;
}

// Stops at the first texture that fails; those loaded before it stay in the manager.
TLoadResult TGameState::LoadTextures() {
    const std::string folder = BasePath + "Textures\\Game\\";
    const std::string listFile = folder + "Textures.ini";
    try {
        platform::TIniFile list(listFile);
        for (const std::string& section : list.SectionNames()) {
            std::string name = NameWithoutExtension(section);
            std::string texture = list.ReadString(section, "texture", "");
            const platform::TLogFileScope file(platform::ShownPath(folder + texture));
            std::string alpha = list.ReadString(section, "alpha", "");
            bool selfMasked = platform::SameText(list.ReadString(section, "selfmasked", "FALSE"), "TRUE");
            int32_t threshold = list.ReadInteger(section, "SelfMaskThreshold", 30);
            TGameTexture* loaded = nullptr;
            // Caught inside the loop so that the log can name the texture; the outer handler
            // answers for the list itself.
            try {
                loaded = Textures->LoadTexture(name, texture, alpha, selfMasked ? 2 : 0, threshold);
            } catch (const std::exception& e) {
                // A damaged picture: which one, and what is wrong with it.
                LoggerWin().Log("Texture \"" + name + "\" cannot be loaded: " + e.what(), 2);
                return lrTextureException;
            }
            if (loaded) continue;
            if (Textures->LastError < 2) {
                LoggerWin().Log(LoadResultLine(lrNoTextureHandle), 2);
                if (!Textures->LastErrorText.empty())
                    LoggerWin().Log("Texture \"" + name + "\": " + Textures->LastErrorText, 0);
                return lrNoTextureHandle;
            }
            if (Textures->LastError == 2) {
                LoggerWin().Log("Texture \"" + platform::ShownPath(texture) + "\" cannot be found.", 2);
                return lrTextureNotFound;
            }
            // Any other detail is no error the texture list knows; report it
            // as a failure rather than let the start-up go on without the texture.
            LoggerWin().Log("Texture \"" + platform::ShownPath(texture) + "\" could not be loaded.", 2);
            return lrNoTextureHandle;
        }
    } catch (const std::exception& e) {
        LoggerWin().Log("Texture list \"" + platform::ShownPath(listFile) + "\" cannot be read: " + e.what(),
                        2);
        return lrTextureException;
    }
    return lrLoaded;
}

// A sound that GetSound answers with null does not fail this step; only an exception does.
TLoadResult TGameState::PrecacheSounds() {
    try {
        for (const std::string& file : platform::ListFiles(BasePath + "sounds"))
            if (EndsWithNoCase(file, ".wav")) GetSound(file);
    } catch (const std::exception&) {
        LoggerWin().Log("Exception during sound precaching", 2);
        return lrSoundError;
    }
    return lrLoaded;
}

TGameSound* TGameState::GetSound(const std::string& Name) {
    std::string key = NameWithoutExtension(Name);
    for (const auto& sound : SoundCache)
        if (sound->Name == key) return sound.get();
    // Built from the key, so "crunch2.wav" is asked for as "CRUNCH2.wav".
    std::string path = BasePath + "sounds\\" + key + ".wav";
    const platform::TLogFileScope file(platform::ShownPath(path));
    if (!platform::FileExists(path)) {
        LoggerWin().Log("Sound \"" + key + "\" cannot be found in sound cache", 1);
        return nullptr;
    }
    auto sound = std::make_unique<TGameSound>();
    sound->Name = key;
    // An unreadable file is not cached, so the next request for it tries again.
    if (!platform::ReadWholeFile(path, sound->Data)) return nullptr;
    // Kept all the same, so the file is read and reported once; the mixer
    // refuses to play it.
    TWaveFormat format;
    std::string problem = ReadWaveFormat(sound->Data.data(), sound->Data.size(), format);
    if (!problem.empty()) LoggerWin().Log("Sound \"" + key + "\" cannot be played: " + problem, 1);
    SoundCache.push_back(std::move(sound));
    // The cache holds pointers, so this address stays good when the vector grows, for as long as
    // the entry remains.
    return SoundCache.back().get();
}

// Answers 0 once the sound is handed to the mixer, which does not promise that it is heard, and -1
// without a sound or mixer.
int32_t TGameState::PlaySound(TGameSound* Sound, float Delay) {
    if (!Sound || !Mixer) return -1;
    Mixer->PlaySound(Sound->Data, Delay);
    return 0;
}

float TGameState::SoundLength(TGameSound* Sound) {
    if (!Sound || !Mixer) return 0;
    return Mixer->SoundDuration(Sound->Data);
}
