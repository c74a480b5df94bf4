/*
 * Drives a TGameState through its public calls and reads its fields, lists and log afterwards.
 * Objects enter through AddObject, which hands ownership to one of the world's lists;
 * UpdateObjects passes over them, killing only marks them, and RemoveDeadObjects frees them. Raw
 * pointers kept by a test are therefore good only until that last step, the ship being the
 * exception. The other tests cover the view volume, messages, sounds and textures, using files
 * written below BaseFolder, a replaceable mixer and the captured log.
 */
#include "tests/support/ImageFiles.h"
#include "tests/support/WorldFixture.h"

#include "assets/TextureManager.h"
#include "platform/Audio.h"
#include "sound/SoundMixer.h"
#include "tests/sound/WaveImages.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include <cmath>

using testsupport::ProbeBoss;
using testsupport::ProbeObject;
using testsupport::ProbeWeapon;
using testsupport::WorldFixture;

namespace {

// AddObject takes ownership and answers a less specific pointer, so the cast gives the test its
// concrete type back. The pointer does not own the object and dangles once RemoveDeadObjects has
// freed it.
template <typename T> T* Add(TGameState& world, std::unique_ptr<T> obj) {
    return static_cast<T*>(world.AddObject(std::move(obj)));
}

// The expected coordinates are written to two decimals, and the tolerance of 0.01 covers that
// rounding.
void ExpectPoint(const TVector3& p, float x, float y, float z) {
    EXPECT_NEAR(p.x, x, 0.01f);
    EXPECT_NEAR(p.y, y, 0.01f);
    EXPECT_NEAR(p.z, z, 0.01f);
}

class GameStateTest : public WorldFixture {};

} // namespace

TEST_F(GameStateTest, ConstructionLogsTheBasePathAndStartsConstructed) {
    EXPECT_TRUE(Log.Contains("Game Engine Base Path: \"" + BaseFolder + "\""));
    EXPECT_EQ(World->State, Constructed);
    EXPECT_FLOAT_EQ(World->HomingVsBossFactor, 0.1f);
    EXPECT_EQ(World->Mixer, nullptr) << "sound rate 0 makes no mixer";
    ASSERT_NE(World->Textures, nullptr);
}

TEST_F(GameStateTest, AddObjectFilesByClassAndTakesTheShieldsAsMaximum) {
    auto enemyShot = std::make_unique<ProbeWeapon>(World.get());
    // Must be set before AddObject, which chooses between the enemy and the player list at that
    // moment.
    enemyShot->IsEnemy = 1;
    auto* e = Add(*World, std::move(enemyShot));
    auto* p = Add(*World, std::make_unique<ProbeWeapon>(World.get()));
    auto* n = Add(*World, std::make_unique<ProbeBoss>(World.get()));
    auto ship = std::make_unique<TShip>(World.get());
    // Also set before adding: AddObject copies the shields of that moment into MaxShields.
    ship->SetShields(77);
    auto* s = Add(*World, std::move(ship));
    auto* u = Add(*World, std::make_unique<TPowerup>(World.get(), 3));
    auto* glow = Add(*World, std::make_unique<THitGlow>(World.get(), 0.25f));

    struct Case {
        TBasicSpriteObject* obj;
        const TObjectList* list;
        uint8_t category;
    };
    // Both weapons get category 2 and differ only in their list. The ship, the powerup and the
    // glow share Others and are told apart by categories 3, 4 and 0.
    for (const Case& c : {Case{e, &World->EnemyWeapons, 2}, Case{p, &World->PlayerWeapons, 2},
                          Case{n, &World->Nasties, 1}, Case{s, &World->Others, 3}, Case{u, &World->Others, 4},
                          Case{glow, &World->Others, 0}}) {
        EXPECT_EQ(c.obj->Category, c.category);
        bool found = false;
        for (const auto& o : *c.list) found |= o.get() == c.obj;
        EXPECT_TRUE(found) << "category " << int(c.category);
    }
    EXPECT_FLOAT_EQ(s->MaxShields, 77);
    EXPECT_EQ(World->NastyCount(), 1);
}

TEST_F(GameStateTest, SetStateZeroesTheFrameCountAndSetStateOnlyKeepsIt) {
    World->SetState(Title);
    World->CountFrame();
    World->CountFrame();
    // The two counted frames must survive this change of state, while the SetState below starts
    // again from 0.
    World->SetStateOnly(FireHeld);
    EXPECT_EQ(World->FramesInState, 2);
    World->SetState(DifficultyChoice);
    EXPECT_EQ(World->FramesInState, 0);
}

TEST_F(GameStateTest, ObjectsAddedDuringAPassWaitForTheirListsTurn) {
    // An object of Others that, when updated, appends 1500 more to Others: the
    // list's storage moves under the pass, and the newcomers wait a frame.
    auto* first = Add(*World, std::make_unique<ProbeObject>(World.get()));
    ProbeObject* newcomer = nullptr;
    first->OnMove = [&](ProbeObject&) {
        // Lets the batch be added once. Without it the second UpdateObjects would add another 1500
        // objects and move newcomer on to a different one.
        if (newcomer) return;
        for (int i = 0; i < 1500; ++i) {
            auto* raw = Add(*World, std::make_unique<ProbeObject>(World.get()));
            if (i == 0) newcomer = raw;
        }
    };
    // A player shot that, when updated, appends to Others, whose pass comes later.
    struct Spawner : ProbeWeapon {
        using ProbeWeapon::ProbeWeapon;
        // Replaces the weapon's own movement, so the shot does nothing but spawn one object on its
        // first update.
        void Move(float) override {
            if (!made) made = static_cast<ProbeObject*>(GameState->AddObject(std::make_unique<ProbeObject>(GameState)));
        }
        ProbeObject* made = nullptr;
    };
    auto* spawner = Add(*World, std::make_unique<Spawner>(World.get()));
    World->UpdateObjects(0.5f);
    ASSERT_NE(newcomer, nullptr);
    ASSERT_NE(spawner->made, nullptr);
    EXPECT_EQ(first->Moves, 1);
    EXPECT_EQ(newcomer->Moves, 0) << "appended to the list being passed: updated next frame";
    EXPECT_EQ(spawner->made->Moves, 1) << "Others passes after PlayerWeapons: updated this frame";
    // The second pass reaches the objects that the first one left waiting.
    World->UpdateObjects(0.5f);
    EXPECT_EQ(newcomer->Moves, 1);
}

TEST_F(GameStateTest, BossSumsCountBossesAndKeepTheirLastValuesWithoutOne) {
    auto b1 = std::make_unique<ProbeBoss>(World.get());
    b1->SetShields(300);
    auto* boss1 = Add(*World, std::move(b1));
    auto b2 = std::make_unique<ProbeBoss>(World.get());
    b2->SetShields(200);
    Add(*World, std::move(b2));
    // Lowered after both bosses were added, so the current and maximum sums differ: 150 + 200 =
    // 350 against 300 + 200 = 500.
    boss1->SetShields(150);
    World->UpdateObjects(0.1f);
    EXPECT_EQ(World->BossCount, 2);
    EXPECT_FLOAT_EQ(World->BossShields, 350);
    EXPECT_FLOAT_EQ(World->BossMaxShields, 500);
    World->KillAllObjects();
    // Takes the killed bosses out of the list, so that the next pass meets none.
    World->RemoveDeadObjects(0);
    World->UpdateObjects(0.1f);
    EXPECT_EQ(World->BossCount, 0);
    // Only the count falls back to 0. Code that reads the two sums must look at BossCount to know
    // whether they are current.
    EXPECT_FLOAT_EQ(World->BossShields, 350);
    EXPECT_FLOAT_EQ(World->BossMaxShields, 500);
}

TEST_F(GameStateTest, ViewVolumeOfTheGameCamera) {
    // Has to be set before ComputeViewVolume, which works out the floor corners from it.
    World->FloorDepth = -250;
    World->ComputeViewVolume({0, 100, 0}, -60);
    // Corners 0 and 1 are the far left and right, 2 and 3 the near ones. From a height of 100,
    // looking down at 60 degrees, the near edge lies straight below at z = 0, the centre at 100 /
    // tan 60 = 57.74 and the far edge at 100 x tan 60 = 173.21.
    ExpectPoint(World->PlayCorners[0], -115.47f, 0, 173.21f);
    ExpectPoint(World->PlayCorners[1], 115.47f, 0, 173.21f);
    ExpectPoint(World->PlayCorners[2], -57.74f, 0, 0);
    ExpectPoint(World->PlayCorners[3], 57.74f, 0, 0);
    ExpectPoint(World->PlayCentre, 0, 0, 57.74f);
    // The floor at -250 is 350 below the camera, 3.5 times as far as the play plane, so the
    // corners scale alike: 115.47 x 3.5 = 404.15 and 173.21 x 3.5 = 606.22.
    ExpectPoint(World->FloorCorners[0], -404.15f, -250, 606.22f);
    ExpectPoint(World->FloorCorners[1], 404.15f, -250, 606.22f);
    ExpectPoint(World->FloorCorners[2], -202.07f, -250, 0);
    ExpectPoint(World->FloorCorners[3], 202.07f, -250, 0);
    ExpectPoint(World->FloorCentre, 0, -250, 202.07f);
    // The width is taken at the far edge, the wider one: 2 x 115.47 = 230.94. The height is the
    // distance in z from the near to the far edge.
    EXPECT_NEAR(World->VisibleWidth, 230.94f, 0.01f);
    EXPECT_NEAR(World->VisibleHeight, 173.21f, 0.01f);
    EXPECT_NEAR(World->FloorWidth, 808.29f, 0.01f);
    EXPECT_NEAR(World->FloorHeight, 606.22f, 0.01f);

    // Everything moves with the camera's x and z.
    World->ComputeViewVolume({10, 100, 500}, -60);
    // -115.47 + 10 = -105.47 and 173.21 + 500 = 673.21.
    ExpectPoint(World->PlayCorners[0], -105.47f, 0, 673.21f);
}

TEST_F(GameStateTest, PlayfieldXRangeInsideTheAreaAndUntouchedOutside) {
    World->ComputeViewVolume({0, 100, 0}, -60);
    // 1 and 2 are marker values that no edge of this area has, so a call that leaves its arguments
    // alone can be recognised.
    float left = 1, right = 2;
    World->PlayfieldXRange(World->PlayCorners[2].z, left, right); // the near edge, straight below
    EXPECT_NEAR(left, -57.74f, 0.01f);
    EXPECT_NEAR(right, 57.74f, 0.01f);
    World->PlayfieldXRange(World->PlayCorners[0].z, left, right);
    EXPECT_NEAR(right, 115.47f, 0.02f);
    // The calls above have overwritten the markers. They are needed again because z = 200 lies
    // beyond the far edge at 173.21.
    left = 1, right = 2;
    World->PlayfieldXRange(200, left, right);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 2);
}

TEST_F(GameStateTest, HeadingOfPointsAlongSinCos) {
    struct Case {
        TVector3 v;
        float heading;
    };
    // Headings are in degrees from +z toward +x and stay in 0 to 360, so -x is 270 and not -90.
    // The vector {2, 5, 0} shows that the height has no influence.
    for (const Case& c : {Case{{0, 0, 1}, 0}, Case{{1, 0, 0}, 90}, Case{{0, 0, -1}, 180}, Case{{-1, 0, 0}, 270},
                          Case{{2, 5, 0}, 90}, Case{{1, 0, 1}, 45}}) {
        float h = TGameState::HeadingOf(c.v);
        EXPECT_NEAR(h, c.heading, 1e-4f) << c.v.x << "," << c.v.z;
        if (c.v.y == 0) {
            float len = std::hypot(c.v.x, c.v.z);
            // The reverse way: sine gives x and cosine gives z. For {1, 0, 1} the heading is 45
            // and the length 1.414, and both products come back to 1.
            EXPECT_NEAR(std::sin(h * 3.14159265f / 180) * len, c.v.x, 1e-4f);
            EXPECT_NEAR(std::cos(h * 3.14159265f / 180) * len, c.v.z, 1e-4f);
        }
    }
}

TEST_F(GameStateTest, ShowMessageUpperCasesAndAddsUpItsTimes) {
    // Marks the lines beforehand: a one-line message must clear the second line and leave the
    // third as it is.
    World->MessageLines[2] = "kept";
    World->MessageLines[1] = "gone";
    // The message start is read from this clock, so the value has to be in place before the call.
    Clock.Ticks = 12345;
    World->ShowMessage("paused", 1, 3, 2);
    EXPECT_EQ(World->MessageLines[0], "PAUSED");
    EXPECT_EQ(World->MessageLines[1], "");
    EXPECT_EQ(World->MessageLines[2], "kept");
    EXPECT_EQ(World->MessageStart, 12345u);
    // The three durations become end times counted from the start: 1, then 1 + 3 = 4, then 4 + 2 =
    // 6.
    EXPECT_EQ(World->MessageTimes, (std::array<float, 3>{1, 4, 6}));
}

TEST_F(GameStateTest, RemovingTheDeadShipKeepsItAliveAndStartsTheShipDestroyedState) {
    World->SetNewShip(std::make_unique<TShip>(World.get()));
    TShip* ship = World->Ship;
    // SetNewShip is followed by RelistShip, which puts the ship among the world's objects, where
    // RemoveDeadObjects can find it.
    World->RelistShip();
    ASSERT_TRUE(World->ShipListed());
    // A living bystander: after the ship has left, Others must still hold exactly this one.
    auto* other = Add(*World, std::make_unique<ProbeObject>(World.get()));
    (void)other;
    World->SetState(Playing);
    ship->Dead = 1;
    World->RemoveDeadObjects(0);
    EXPECT_EQ(World->State, ShipDestroyed);
    EXPECT_EQ(World->BlinkTimer, 8);
    EXPECT_EQ(World->RespawnTimer, 2);
    // Unlike other dead objects the ship is not freed. The world keeps it for the respawn, so
    // World->Ship and the test's pointer stay valid while it is unlisted.
    EXPECT_EQ(World->Ship, ship);
    EXPECT_FALSE(World->ShipListed());
    EXPECT_EQ(World->Others.size(), 1u);
    // Back in the world, then gone with it: one owner all along (the sanitizers
    // would see a double free or a leak).
    ship->Dead = 0;
    // Dead is cleared first, since a ship listed while still dead would be taken out again by the
    // next removal.
    World->RelistShip();
    EXPECT_TRUE(World->ShipListed());
}

TEST_F(GameStateTest, RemoveDeadObjectsFreesTheDeadOfEveryListAndKeepsOrder) {
    std::vector<ProbeObject*> objs;
    for (int i = 0; i < 6; ++i) objs.push_back(Add(*World, std::make_unique<ProbeObject>(World.get())));
    // Two dead neighbours and a dead last element are the cases in which removal during a pass
    // easily skips an entry or runs over the end. Objects 0, 3 and 4 must remain, in that order.
    objs[1]->Dead = 1;
    objs[2]->Dead = 1;
    objs[5]->Dead = 1;
    auto* shot = Add(*World, std::make_unique<ProbeWeapon>(World.get()));
    // Only marks the shot. It stays readable through its pointer until RemoveDeadObjects below
    // empties the list.
    World->KillAllWeapons();
    EXPECT_EQ(shot->Dead, 1);
    World->RemoveDeadObjects(0);
    ASSERT_EQ(World->Others.size(), 3u);
    EXPECT_EQ(World->Others[0].get(), objs[0]);
    EXPECT_EQ(World->Others[1].get(), objs[3]);
    EXPECT_EQ(World->Others[2].get(), objs[4]);
    EXPECT_TRUE(World->PlayerWeapons.empty());
}

TEST_F(GameStateTest, ShiftObjectsMovesTheListsButNotTheScenery) {
    auto* o = Add(*World, std::make_unique<ProbeObject>(World.get()));
    o->Position.z = 7000;
    // Scenery has a list of its own and is filled directly, not through AddObject.
    World->Scenery.push_back(std::make_unique<TBasicOBject>(World.get()));
    World->Scenery[0]->Position.z = 7000;
    // The shift is added to z: 7000 - 7000 = 0.
    World->ShiftObjects(-7000);
    EXPECT_EQ(o->Position.z, 0);
    EXPECT_EQ(World->Scenery[0]->Position.z, 7000);
}

namespace {

// Stands in for the real mixer: it counts the plays, refuses each one and gives the number of
// bytes as the duration, so a test can see which calls reach it and which answers are passed on.
class RecordingMixer : public TSoundMixer {
public:
    int32_t PlaySound(const std::vector<uint8_t>& data, float delay) override {
        ++Plays;
        return -1; // every voice busy
    }
    float SoundDuration(const std::vector<uint8_t>& data) override { return static_cast<float>(data.size()); }
    int Plays = 0;
};

} // namespace

TEST_F(GameStateTest, SoundsAreCachedByUpperCaseNameAndReadOnce) {
    std::filesystem::create_directories(BaseFolder + "sounds");
    std::ofstream(BaseFolder + "sounds/Crunch2.wav", std::ios::binary) << "RIFF1234";
    TGameSound* a = World->GetSound("crunch2");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name, "CRUNCH2");
    // With the file gone, a later answer can only come from the cache.
    std::filesystem::remove(BaseFolder + "sounds/Crunch2.wav");
    EXPECT_EQ(World->GetSound("CRUNCH2"), a) << "cached: the file is not read again";
    // The extension is dropped and the name put in upper case before the lookup, so all three
    // spellings lead to the same entry.
    EXPECT_EQ(World->GetSound("crunch2.wav"), a);
    EXPECT_EQ(std::string(a->Data.begin(), a->Data.end()), "RIFF1234");

    EXPECT_EQ(World->GetSound("nothing"), nullptr);
    // A miss is not remembered, so this second request searches and warns again.
    EXPECT_EQ(World->GetSound("nothing"), nullptr);
    int warnings = 0;
    for (const auto& line : Log.Lines)
        warnings += line.Level == 1 && line.Text == "Sound \"NOTHING\" cannot be found in sound cache";
    EXPECT_EQ(warnings, 2) << "a warning on every request";
}

TEST_F(GameStateTest, PlaySoundWithoutMixerIsSilentAndWithOneAnswersZero) {
    TGameSound sound;
    sound.Data = {1, 2, 3};
    EXPECT_EQ(World->PlaySound(&sound, 0), -1);
    EXPECT_EQ(World->SoundLength(&sound), 0);
    auto mixer = std::make_unique<RecordingMixer>();
    // The world takes over the mixer below. This pointer stays usable for as long as World->Mixer
    // holds it.
    RecordingMixer* m = mixer.get();
    World->Mixer = std::move(mixer);
    EXPECT_EQ(World->PlaySound(&sound, 0.5f), 0) << "even when the mixer has no free voice";
    // A null sound is turned away before the mixer, which is why the count of plays stays at 1.
    EXPECT_EQ(World->PlaySound(nullptr, 0), -1);
    EXPECT_EQ(m->Plays, 1);
    EXPECT_EQ(World->SoundLength(&sound), 3);
}

TEST_F(GameStateTest, ASoundTheMixerCannotPlayIsCachedWithOneWarningNamingIt) {
    std::filesystem::create_directories(BaseFolder + "sounds");
    // A well-formed wave with 24 bits per sample: it can be read and described but not played.
    soundtest::TWaveSpec deep = soundtest::Format(1, 22050, 24);
    deep.Samples.assign(30, 0);
    testsupport::WriteBytes(BaseFolder + "sounds/Deep.wav", soundtest::WaveImage(deep));
    testsupport::WriteBytes(BaseFolder + "sounds/Pop.wav", soundtest::Mono16(22050, {100, -100}));
    // Answers 0 although one of the two sounds cannot be played. The problem shows in the log
    // alone.
    EXPECT_EQ(World->PrecacheSounds(), 0);
    ASSERT_NE(World->GetSound("deep"), nullptr) << "kept, so the file is read and reported once";
    ASSERT_NE(World->GetSound("pop"), nullptr);
    std::vector<std::string> warnings;
    for (const auto& line : Log.Lines)
        if (line.Level == 1) warnings.push_back(line.Text);
    // The warning was logged while precaching. The two GetSound calls after it are answered from
    // the cache and add no other.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Sound \"DEEP\" cannot be played: 24 bits per sample, not 8 or 16");
}

// Standard error copies warnings and fatal lines alone: each must come with
// the file it is about in scope, so that the copy can name it.
TEST_F(GameStateTest, SoundAndTextureWarningsAreLoggedWithTheirFileInScope) {
    std::filesystem::create_directories(BaseFolder + "sounds");
    soundtest::TWaveSpec deep = soundtest::Format(1, 22050, 24);
    deep.Samples.assign(30, 0);
    testsupport::WriteBytes(BaseFolder + "sounds/Deep.wav", soundtest::WaveImage(deep));
    std::filesystem::create_directories(BaseFolder + "Textures/Game");
    std::ofstream(BaseFolder + "Textures/Game/Textures.ini") << "[Glow]\ntexture=missing.bmp\n";
    World->GetSound("deep");
    World->GetSound("nothing");
    World->LoadTextures();
    // One line each for the unplayable sound, the missing sound and the missing picture.
    ASSERT_EQ(Log.CountAtLevel(1) + Log.CountAtLevel(2), 3);
    std::vector<std::string> files;
    for (const auto& line : Log.Lines)
        if (line.Level == 1 || line.Level == 2) files.push_back(line.File);
    // The order is that of the three calls. For a sound that was not found the path is made from
    // its upper-case name plus ".wav", as there is no real file name to report.
    EXPECT_EQ(files,
              (std::vector<std::string>{BaseFolder + "sounds/Deep.wav", BaseFolder + "sounds/NOTHING.wav",
                                        BaseFolder + "Textures/Game/missing.bmp"}));
    // Each scope must end with its work, or later log lines would name the wrong file.
    EXPECT_EQ(platform::LogFileInScope(), "");
}

TEST_F(GameStateTest, WithoutAnAudioDeviceTheMixerStaysClosedAndTheGameGoesOn) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because setenv may invalidate the storage that getenv pointed to.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The fixture's world is destroyed before the new one is made, so the two never exist side by
    // side.
    World.reset();
    // A sound rate other than 0 makes the constructor create a mixer, and that mixer tries to open
    // the audio driver named above.
    World = std::make_unique<TGameState>(BaseFolder, 44100);
    // Restored before the first assertion, since a failing ASSERT leaves the test at once and
    // later tests would inherit the bad driver name.
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(World->Mixer, nullptr) << "a mixer, closed";
    EXPECT_FALSE(World->Mixer->IsOpen());
    TGameSound sound;
    // 22050 samples at 22050 a second last exactly one second.
    std::vector<int16_t> second(22050, 0);
    sound.Data = soundtest::Mono16(22050, second);
    EXPECT_EQ(World->PlaySound(&sound, 0), 0);
    EXPECT_FLOAT_EQ(World->SoundLength(&sound), 1.0f) << "the ambient timers still get the lengths";
    // Destroyed before the log is counted, so warnings from shutting down would be noticed too.
    World.reset();
    EXPECT_EQ(Log.CountAtLevel(1) + Log.CountAtLevel(2), 0) << "no device is no warning";
    EXPECT_TRUE(Log.Contains("the game runs silent: ")) << "but the player hears why there is no sound";
}

TEST_F(GameStateTest, PlaySoundReachesTheMixerAndAnswersZeroWhenEveryVoiceIsBusy) {
    auto device = std::make_unique<platform::TFakeAudioDevice>();
    // The mixer takes ownership of the device. The raw pointer lets the test act as the sound card
    // for as long as the mixer lives.
    platform::TFakeAudioDevice* fake = device.get();
    World->Mixer = std::make_unique<TSoundMixer>(22050, std::move(device));
    ASSERT_TRUE(World->Mixer->IsOpen());
    TGameSound sound;
    sound.Data = soundtest::Mono16(22050, std::vector<int16_t>(22050, 300));
    // Nine plays for eight voices: the last finds none free and must still answer 0.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(World->PlaySound(&sound, 0), 0) << "play " << i;
    EXPECT_FLOAT_EQ(World->SoundLength(&sound), 1.0f);
    // Three blocks on, the eight voices that were free are heard together.
    for (int i = 0; i < 4; ++i) {
        // Read before a block is finished. Read afterwards, it might already include the new
        // block, and the loop below would then wait for one that never comes.
        uint32_t mixed = World->Mixer->BlocksMixed();
        ASSERT_TRUE(fake->WaitQueued(2));
        ASSERT_TRUE(fake->FinishBlock());
        while (World->Mixer->BlocksMixed() == mixed) std::this_thread::yield();
    }
    // Four finished blocks of 2800 samples each.
    ASSERT_EQ(fake->Output.size(), 4u * 2800);
    // The first sample of the fourth block. Eight voices of 300, divided by 3, give 800; a ninth
    // voice would make it 900.
    EXPECT_EQ(fake->Output[3 * 2800], 8 * 300 / 3);
    // Ends the mixer inside the test, before the local sound goes out of scope.
    World->Mixer.reset();
}

TEST_F(GameStateTest, PrecacheSoundsCachesEveryWavFileInAnyCase) {
    std::filesystem::create_directories(BaseFolder + "sounds");
    for (const char* name : {"pop.wav", "Mine.WAV", "readme.txt"})
        std::ofstream(BaseFolder + "sounds/" + name) << "x";
    EXPECT_EQ(World->PrecacheSounds(), 0);
    ASSERT_EQ(World->SoundCache.size(), 2u);
    // MINE comes first although pop.wav was written first, so the cache does not follow the order
    // of creation.
    EXPECT_EQ(World->SoundCache[0]->Name, "MINE");
    EXPECT_EQ(World->SoundCache[1]->Name, "POP");
    std::filesystem::remove_all(BaseFolder + "sounds");
    EXPECT_EQ(World->PrecacheSounds(), 0) << "a missing folder is no error";
}

TEST_F(GameStateTest, TheTextureListLoadsInOrderAndStopsAtTheFirstFailure) {
    const std::filesystem::path folder = BaseFolder + "Textures/Game";
    testsupport::WriteBytes(folder / "good.bmp",
                            testsupport::Bitmap24(testsupport::MakePicture(2, 2, [](int32_t, int32_t) {
                                return testsupport::TColour{1, 2, 3};
                            })));
    // Begins like a bitmap but breaks off after five bytes, so decoding fails.
    testsupport::WriteBytes(folder / "broken.bmp", {'B', 'M', 1, 2, 3});
    // A texture already made answers from the cache, whatever its file.
    auto wall = std::make_unique<TGameTexture>();
    // The section [Wall.bmp] finds this entry because its name is looked up in upper case and
    // without the extension.
    wall->Name = "WALL";
    World->Textures->Textures.push_back(std::move(wall));
    // One texture list with the code LoadTextures must answer and the error it must log. An empty
    // line means that no error is allowed.
    struct Case {
        const char* list; // nullptr: no texture list at all
        uint8_t result;
        std::string line; // the one level-2 line, or none
    };
    const Case cases[] = {
        {nullptr, 0, ""},
        {"[Wall.bmp]\ntexture=nowhere.bmp\n", 0, ""},
        // Without a texture key the file looked for has no name.
        {"[Bare]\nalpha=good.bmp\n", 4, "Texture \"\" cannot be found."},
        // The undecodable picture after the missing one is never read: it would answer 2.
        {"[Wall.bmp]\ntexture=nowhere.bmp\n[Glow]\ntexture=missing.bmp\n[Late]\ntexture=broken.bmp\n", 4,
         "Texture \"missing.bmp\" cannot be found."},
        // Without a rendering context a usable picture gets no texture object.
        {"[Glow]\ntexture=good.bmp\n[Late]\ntexture=broken.bmp\n", 5,
         "Cannot get valid texture handle from OpenGL"},
        // A damaged picture names itself and what is wrong with it.
        {"[Late]\ntexture=broken.bmp\n", 2,
         "Texture \"LATE\" cannot be loaded: " + (folder / "broken.bmp").string() + ": not a Windows bitmap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list ? c.list : "no list");
        // Removes the list of the case before, so that the case without a list really runs without
        // one.
        std::filesystem::remove(folder / "Textures.ini");
        if (c.list) std::ofstream(folder / "Textures.ini", std::ios::binary) << c.list;
        // The count of errors below must cover the present case alone.
        Log.Lines.clear();
        EXPECT_EQ(World->LoadTextures(), c.result);
        EXPECT_EQ(Log.CountAtLevel(2), c.line.empty() ? 0 : 1);
        if (!c.line.empty()) { EXPECT_TRUE(Log.Contains(c.line)) << Log.Lines.back().Text; }
    }
    // The cache lives through all the cases, so this also shows that no failed load left an entry
    // behind.
    EXPECT_EQ(World->Textures->Textures.size(), 1u) << "only the cached one";
}
