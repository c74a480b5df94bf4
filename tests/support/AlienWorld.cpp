/*
 * Prepares a world for alien tests on top of WorldFixture. SetUp writes the sound files, then
 * installs the mixer, sprites, level configuration and ship, and places the camera last. Plays
 * then reads the names the mixer recorded.
 */
#include "tests/support/AlienWorld.h"

#include "sprites/SpriteScripter.h"
#include "tests/support/AlienSprites.h"
#include "tests/support/ImageFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace testsupport {

void AlienWorld::SetUp() {
    WorldFixture::SetUp();
    std::filesystem::create_directories(BaseFolder + "sounds");
    for (const char* name :
         {"crunch2", "pop", "zap", "taunt", "BackgroundSecondLayer1", "BackgroundSecondLayer2",
          "BackgroundSecondLayer3", "BossHit", "MediumBoom", "megalaser", "missile"})
        WriteBytes(BaseFolder + "sounds/" + name + ".wav", NamedWave(name));
    auto mixer = std::make_unique<RecordingMixer>();
    // Keep the raw pointer before the move below hands ownership to World.
    Mixer = mixer.get();
    World->Mixer = std::move(mixer);
    World->SecondLayerSounds = {World->GetSound("BackgroundSecondLayer1"),
                                World->GetSound("BackgroundSecondLayer2"),
                                World->GetSound("BackgroundSecondLayer3")};
    World->SpriteDatabase = std::make_unique<TSpriteDatabase>(nullptr);
    AddAlienSprites(*World->SpriteDatabase);
    Config.Level = 1;
    Config.LevelLength = 7000;
    // World points at the fixture's own Config, so a test can change Config after SetUp and World
    // sees it.
    World->Config = &Config;
    World->SetNewShip(std::make_unique<TShip>(World.get()));
    World->RelistShip();
    Ship = World->Ship;
    Ship->SetSprite("raven3");
    Ship->Lives = 5;
    Ship->Velocity = {0, 0, 50};
    World->CameraHeight = 100;
    World->CameraPitch = -60;
    // Needs the ship, camera height and pitch set above.
    PlaceCamera();
}

void AlienWorld::PlaceCamera() {
    // X stays 0 wherever the ship is. With the anchor's y and z at 0 and a height of 100, the
    // camera sits at (0, 100, -10).
    World->CameraPos = {0, Ship->Anchor.y + World->CameraHeight, Ship->Anchor.z - 10};
    World->ComputeViewVolume(World->CameraPos, World->CameraPitch);
}

int AlienWorld::Plays(const std::string& name) const {
    return static_cast<int>(std::count(Mixer->Played.begin(), Mixer->Played.end(), name));
}

} // namespace testsupport
