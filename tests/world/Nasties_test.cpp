/*
 * Checks the alien classes one behaviour at a time: construction, movement modes, damage and
 * death, and the firing of bombs, missiles and rings. A test spawns an alien into the world, sets
 * the fields it needs and calls Update, Move, TakeDamage or Fire on it directly, so the rest of
 * the world stands still. Results are read from the world's lists, with shots in EnemyWeapons and
 * men, drops and explosions in Others, and from the mixer's record of sounds. SetUp seeds the
 * random generator, which keeps the drawn values repeatable.
 */
#include "world/Nasties.h"

#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/AlienSprites.h"
#include "tests/support/AlienWorld.h"
#include "world/Objects.h"

#include <cmath>

using testsupport::AlienWorld;

namespace {

// A path that only counts how often it is asked to steer.
class CountingPath : public TBasicTrajectory {
public:
    using TBasicTrajectory::TBasicTrajectory;
    void Steer(TGameState* GameState, float dt) override { ++Steers; }
    int Steers = 0;
};

class NastyTest : public AlienWorld {
protected:
    void SetUp() override {
        AlienWorld::SetUp();
        // Seeded after the fixture is up, so that numbers drawn during its setup cannot shift
        // those a test sees.
        platform::Rng().SetSeed(99);
    }
    TSpritePrototype* Sprite(const std::string& name) { return World->SpriteDatabase->FindPrototype(name); }
    // An alien of the class bound to the sprite, listed in the world.
    template <class Alien> Alien* Spawn(const std::string& sprite = "LINER", TVector3 at = {0, 0, 50}) {
        // An empty sprite name skips the binding, which leaves a TNasty1 without a model; some
        // tests need just that. The world owns the alien afterwards.
        auto alien = std::make_unique<Alien>(World.get());
        if (!sprite.empty()) alien->SetSpritePrototype(Sprite(sprite));
        alien->Position = at;
        return static_cast<Alien*>(World->AddObject(std::move(alien)));
    }
    // Index 0 is yaw, 1 pitch and 2 roll, in degrees.
    float Var(TBasicOBject* o, int i) { return o->Sprite->Variables[static_cast<size_t>(i)]; }
};

} // namespace

TEST_F(NastyTest, ConstructorsGiveEachAlienItsMenSpriteAndSounds) {
    TNasty1 line(World.get());
    TNastySpinningHomer homer(World.get());
    TNastySquadron squadron(World.get());
    TNastySphere sphere(World.get());
    TNastyFly fly(World.get());
    EXPECT_EQ(line.AlienMen, 3);
    EXPECT_EQ(homer.AlienMen, 3);
    EXPECT_EQ(homer.SoundTimer, 0);
    EXPECT_EQ(squadron.AlienMen, 3);
    EXPECT_EQ(squadron.Lifetime, 20);
    EXPECT_GE(squadron.YawRate, 90);
    EXPECT_LE(squadron.YawRate, 189);
    EXPECT_GE(squadron.PitchRate, 90);
    EXPECT_LE(squadron.PitchRate, 189);
    EXPECT_EQ(sphere.AlienMen, 4);
    EXPECT_EQ(sphere.Sprite->Prototype, Sprite("sphere1"));
    EXPECT_EQ(fly.AlienMen, 1);
    EXPECT_EQ(fly.Sprite->Prototype, Sprite("fly1"));
    ASSERT_NE(line.DeathSound, nullptr);
    EXPECT_EQ(line.DeathSound->Name, "CRUNCH2");
    ASSERT_NE(fly.DeathSound, nullptr);
    EXPECT_EQ(fly.DeathSound->Name, "POP");
    EXPECT_EQ(line.Mode, 0);
    EXPECT_EQ(line.Trajectory, nullptr);
}

// Mode 0 runs the path, mode 1 retreats without it, and mode 2 moves nothing. Steer is called in
// the first Update, and its count must stay at 1 through the rest.
TEST_F(NastyTest, NormalModeSteersRetreatIgnoresThePathAndOtherModesHoldStill) {
    auto* alien = Spawn<TBasicNasty>();
    auto path = std::make_unique<CountingPath>(alien, 0);
    CountingPath* counting = path.get();
    alien->Trajectory = std::move(path);
    alien->Update(0.1f);
    EXPECT_EQ(counting->Steers, 1);

    // Retreat: five times as fast sideways as along z, away from the view's centre, at 60.
    const float cz = World->PlayCentre.z;
    struct Case {
        TVector3 at, direction;
    };
    // The direction is (5 x dx, dz) from the view's centre, scaled to 60. With dx 2 and dz 10 that
    // is (10, 10), length 14.14, so 42.43 on both axes. Exactly on the centre there is no
    // direction, and +x is taken instead of dividing by zero.
    for (const Case& c : {Case{{0, 0, cz}, {1, 0, 0}}, Case{{2, 0, cz + 10}, {10, 0, 10}},
                          Case{{-1, 0, cz - 5}, {-5, 0, -5}}}) {
        alien->Mode = 1;
        alien->Lifetime = 10;
        alien->Position = c.at;
        alien->Update(0.5f);
        float length = std::hypot(c.direction.x, c.direction.z);
        EXPECT_NEAR(alien->Velocity.x, c.direction.x / length * 60, 1e-3) << c.at.x;
        EXPECT_NEAR(alien->Velocity.z, c.direction.z / length * 60, 1e-3) << c.at.x;
        EXPECT_NEAR(alien->Position.x, c.at.x + alien->Velocity.x * 0.5f, 1e-3);
        EXPECT_FLOAT_EQ(alien->Lifetime, 9.5f);
    }
    EXPECT_EQ(counting->Steers, 1) << "a retreating alien's path is not run, so it never fires";

    alien->Mode = 2;
    alien->Position = {1, 2, 3};
    alien->Update(1);
    EXPECT_EQ(alien->Position.z, 3);
    EXPECT_EQ(counting->Steers, 1);
}

TEST_F(NastyTest, RetreatEndsOnceTheLifetimeIsOverAndTheAlienOffScreen) {
    auto* alien = Spawn<TBasicNasty>();
    alien->Mode = 1;
    alien->Lifetime = 0.05f;
    alien->Position = {0, 0, World->PlayCentre.z};
    alien->Update(0.1f);
    EXPECT_EQ(alien->Dead, 0) << "still on screen";
    // The lifetime ran out in the first step, yet the alien lives until it has left the view. The
    // limit of 10 s, 600 units at speed 60, makes a retreat without end fail instead of hang.
    for (int i = 0; i < 100 && !alien->Dead; ++i) alien->Update(0.1f);
    EXPECT_EQ(alien->Dead, 1);
    EXPECT_TRUE(alien->IsOffScreen(World->VisibleWidth / 2));
}

TEST_F(NastyTest, LifetimesEndOnScreenOnlyForTheHomerAndTheFly) {
    struct Case {
        std::function<TBasicNasty*()> spawn;
        bool diesOnScreen;
    };
    const Case cases[] = {
        {[&] { return Spawn<TNasty1>(); }, false},
        {[&] { return Spawn<TNastySpinningHomer>("HOMER"); }, true},
        {[&] { return Spawn<TNastySquadron>("DELTA"); }, false},
        {[&] { return Spawn<TNastySphere>("SPHERE1"); }, false},
        {[&] { return Spawn<TNastyFly>("FLY1"); }, true},
    };
    // The first Update lets the lifetime run out in view, the second far outside it. For the homer
    // and the fly the second one runs on an alien already dead, which has to stay dead.
    for (const Case& c : cases) {
        TBasicNasty* alien = c.spawn();
        alien->Lifetime = 0.01f;
        alien->Update(0.02f);
        EXPECT_EQ(alien->Dead == 1, c.diesOnScreen) << typeid(*alien).name();
        alien->Position = {0, 0, 5000};
        alien->Lifetime = 0.01f;
        alien->Update(0.02f);
        EXPECT_EQ(alien->Dead, 1) << typeid(*alien).name() << " off screen";
    }
}

// 5 - 4 leaves 1 and the alien lives; 1 - 1 leaves 0, which kills. Another shot may strike before
// the dead alien is removed. That hit is still reported as taken but must not repeat the effects,
// so there is one drop, one explosion and one sound.
TEST_F(NastyTest, DamageThatEmptiesTheShieldsKillsOnceWithEveryEffect) {
    auto* alien = Spawn<TNasty1>();
    alien->SetShields(5);
    alien->CarriesPowerUp = 1;
    alien->PowerUpType = 7;
    alien->Velocity = {1, 2, 3};
    EXPECT_TRUE(alien->TakeDamage(nullptr, 4));
    EXPECT_EQ(alien->Dead, 0);
    EXPECT_FLOAT_EQ(alien->GetShields(), 1);
    EXPECT_EQ(Plays("crunch2"), 0) << "an alien hit plays nothing";
    EXPECT_TRUE(alien->TakeDamage(nullptr, 1));
    EXPECT_EQ(alien->Dead, 1) << "shields exactly at 0 kill";
    EXPECT_EQ(alien->GetShields(), 0);
    EXPECT_TRUE(alien->TakeDamage(nullptr, 50)) << "a second hit in the frame of the kill";
    EXPECT_EQ(alien->GetShields(), 0);

    EXPECT_EQ(Count<TExplodingSprite>(World->Others), 1);
    ASSERT_EQ(Count<TPowerup>(World->Others), 1) << "exactly one drop";
    auto* drop = First<TPowerup>(World->Others);
    EXPECT_EQ(drop->PowerUpType, 7);
    EXPECT_EQ(drop->Position.z, 50);
    EXPECT_EQ(drop->Velocity.y, 2);
    EXPECT_EQ(Count<TExplosion>(World->Others), 1);
    EXPECT_EQ(Count<TAlienMan>(World->Others), 3);
    EXPECT_EQ(Plays("crunch2"), 1);
}

TEST_F(NastyTest, AlienMenAreThrownOutWithRandomSpinsAndTheShipsForwardSpeed) {
    auto* alien = Spawn<TNastySphere>("SPHERE1");
    // Raised from the sphere's 4 so that both models can be expected among the men.
    alien->AlienMen = 12;
    alien->Explode();
    ASSERT_EQ(Count<TAlienMan>(World->Others), 12);
    bool sawEach[2] = {false, false};
    for (const auto& o : World->Others) {
        auto* man = dynamic_cast<TAlienMan*>(o.get());
        if (!man) continue;
        EXPECT_GE(man->Lifetime, 1.5f);
        EXPECT_LT(man->Lifetime, 2.5f);
        EXPECT_GE(man->Velocity.x, 0);
        EXPECT_LT(man->Velocity.x, 10);
        EXPECT_GE(man->Velocity.y, -30);
        EXPECT_LT(man->Velocity.y, -20);
        // Taken from the ship, not drawn at random; without a ship it is 0, as a later test shows.
        EXPECT_EQ(man->Velocity.z, 50);
        for (float rate : man->SpinRates) EXPECT_LE(std::fabs(rate), 180 * 4);
        sawEach[man->Sprite->Prototype == Sprite("alienman2")] = true;
        EXPECT_EQ(man->Position.z, 50);
    }
    EXPECT_TRUE(sawEach[0] && sawEach[1]);
    EXPECT_EQ(World->AlienManPrototypes[0], Sprite("alienman1"));
    EXPECT_EQ(World->AlienManPrototypes[1], Sprite("alienman2"));
}

// Without a model the kill still sets Dead but adds no explosion, men or sound, and even the
// power-up it carries is not dropped.
TEST_F(NastyTest, AnAlienWithoutAModelDiesWithoutEffectsAndNoneThrowsNoMen) {
    auto* bare = Spawn<TNasty1>("");
    bare->CarriesPowerUp = 1;
    bare->TakeDamage(nullptr, 1000);
    EXPECT_EQ(bare->Dead, 1);
    EXPECT_EQ(World->Others.size(), 1u) << "only the ship";
    EXPECT_TRUE(Mixer->Played.empty());

    auto* none = Spawn<TNasty1>();
    none->AlienMen = 0;
    none->Kill();
    EXPECT_EQ(Count<TAlienMan>(World->Others), 0);
}

// The first hit leaves 100 - 10 = 90 shields and plays HitSound. The second takes exactly those
// 90, so it counts as a kill and HitSound stays silent.
TEST_F(NastyTest, ABossHitThatLeavesShieldsPlaysItsHitSound) {
    auto* boss = Spawn<testsupport::ProbeBoss>("BOSS");
    boss->HitSound = World->GetSound("zap");
    boss->SetShields(100);
    boss->TakeDamage(nullptr, 10);
    EXPECT_EQ(Plays("zap"), 1);
    boss->TakeDamage(nullptr, 90);
    EXPECT_EQ(Plays("zap"), 1) << "the killing hit plays the death sound instead";
    EXPECT_EQ(Plays("MediumBoom"), 1) << "a boss dies with the bigger bang";
}

TEST_F(NastyTest, MissingAlienMenAndNoShipDoNotStopAnExplosion) {
    // A database without the alien men, and no ship between games.
    World->SpriteDatabase = std::make_unique<TSpriteDatabase>(nullptr);
    testsupport::AddBoxSprite(*World->SpriteDatabase, "LINER", 2);
    World->FreeShip();
    auto* alien = Spawn<TNasty1>();
    alien->Kill();
    EXPECT_EQ(Count<TAlienMan>(World->Others), 3);
    int unassigned = 0;
    for (const auto& line : Log.Lines)
        unassigned += line.Text == "Sprite prototype unassigned. Object:\"TAlienMan\"";
    EXPECT_EQ(unassigned, 3) << "one warning a man";
    // The men fly on without a model of their own and still tumble and end.
    for (const auto& o : World->Others) {
        auto* man = dynamic_cast<TAlienMan*>(o.get());
        if (!man) continue;
        EXPECT_EQ(man->Velocity.z, 0);
        // Known spins replace the random ones. The loop runs 300 x 0.01 = 3 s, longer than the 2.5
        // s a man can live, and Update goes on turning him after his end. The angles therefore
        // cover the full 3 s: 100 x 3 = 300, and -100 x 3 = -300, which wraps to 60.
        man->SpinRates = {100, -100, 50};
        for (int i = 0; i < 300; ++i) man->Update(0.01f);
        EXPECT_EQ(man->Dead, 1);
        const auto& angles = man->Sprite->Attributes.at(0).RotationParent;
        EXPECT_NEAR(angles[0], 300, 1e-2);
        EXPECT_NEAR(angles[1], 60, 1e-2) << "wrapped into 0..360";
    }
}

TEST_F(NastyTest, AlienManFliesTurnedByTwiceItsYaw) {
    TAlienMan man(World.get());
    man.SetSpritePrototype(Sprite("alienman1"));
    man.Velocity = {10, 0, 0};
    man.Lifetime = 1;
    // Movement follows Velocity turned by twice the yaw, so (10, 0, 0) for 0.5 s ends 5 units
    // along z and 0 along x. The check takes the absolute value and leaves the side open.
    man.Sprite->Variables[0] = 45; // turned by 90 degrees
    man.Move(0.5f);
    EXPECT_NEAR(man.Position.x, 0, 1e-4);
    EXPECT_NEAR(std::fabs(man.Position.z), 5, 1e-4);
    EXPECT_EQ(man.Dead, 0);
    man.Move(0.6f);
    EXPECT_EQ(man.Dead, 1);
}

TEST_F(NastyTest, FireKindZeroDropsABombOfThePrototypesWeapon) {
    TSpritePrototype* liner = Sprite("LINER");
    // An empty PrimaryWeapon selects the fallback bomb1. The earlier bomb stays in the list, so
    // the new one is taken from the back.
    for (const char* weapon : {"big_missile", ""}) {
        liner->PrimaryWeapon = weapon;
        auto* alien = Spawn<TNasty1>("LINER", {3, 0, 70});
        size_t before = World->EnemyWeapons.size();
        alien->Fire(0, 2);
        ASSERT_EQ(World->EnemyWeapons.size(), before + 1);
        auto* bomb = dynamic_cast<TBomb1*>(World->EnemyWeapons.back().get());
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->Sprite->Prototype, Sprite(*weapon ? weapon : "bomb1"));
        EXPECT_EQ(bomb->Position.x, 3);
        EXPECT_EQ(bomb->Velocity.z, -30);
        EXPECT_EQ(bomb->Lifetime, 5);
        EXPECT_EQ(bomb->Damage, 20);
        EXPECT_EQ(bomb->IsEnemy, 1);
        EXPECT_EQ(bomb->Colour.z, 0.2f);
    }
}

TEST_F(NastyTest, FireKindOneAimsAMissileAtTheShip) {
    struct Case {
        TVector3 alien, velocity;
        float yaw;
    };
    Ship->Position = {0, 0, 0};
    // The missile flies at 100 toward the ship. Its yaw equals 270 minus atan2(z, x) of the
    // alien's offset from the ship: (0, 100) gives 270 - 90 = 180, and (-30, -30) gives 270 + 135
    // = 405, left unwrapped. A zero offset gives atan2 = 0, hence 270 and -x.
    for (const Case& c : {Case{{0, 0, 100}, {0, 0, -100}, 180}, Case{{50, 0, 0}, {-100, 0, 0}, 270},
                          Case{{0, 0, 0}, {-100, 0, 0}, 270}, // straight over the ship: along -x
                          Case{{-30, 0, -30}, {70.7107f, 0, 70.7107f}, 270 + 135}}) {
        auto* alien = Spawn<TNastySquadron>("DELTA", c.alien);
        // Cleared so that the aim is seen alone; the last part adds a velocity and gets -100 + 15
        // = -85 along z.
        alien->Velocity = {0, 0, 0};
        alien->Fire(1, 0.5f);
        auto* missile = dynamic_cast<TNastyDumbMissile*>(World->EnemyWeapons.back().get());
        ASSERT_NE(missile, nullptr);
        EXPECT_NEAR(missile->Velocity.x, c.velocity.x, 1e-3) << c.alien.x << "," << c.alien.z;
        EXPECT_NEAR(missile->Velocity.z, c.velocity.z, 1e-3) << c.alien.x << "," << c.alien.z;
        EXPECT_NEAR(Var(missile, 0), c.yaw, 1e-3);
        EXPECT_EQ(missile->Damage, 20);
        EXPECT_EQ(missile->Lifetime, 5);
        EXPECT_EQ(missile->IsEnemy, 1);
    }
    // The alien's own velocity is added.
    auto* moving = Spawn<TNastySquadron>("DELTA", {0, 0, 100});
    moving->Velocity = {5, 1, 15};
    moving->Fire(1, 1);
    EXPECT_NEAR(World->EnemyWeapons.back()->Velocity.z, -85, 1e-3);
    EXPECT_NEAR(World->EnemyWeapons.back()->Velocity.x, 5, 1e-3);
}

TEST_F(NastyTest, OtherFireKindsAndMissilesWithoutAShipFireNothing) {
    auto* alien = Spawn<TNasty1>();
    alien->Fire(2, 1);
    alien->Fire(255, 1);
    // Kind 1 aims at the ship, so without one it must return before reading a position.
    World->FreeShip();
    alien->Fire(1, 1);
    EXPECT_TRUE(World->EnemyWeapons.empty());
    alien->Fire(0, 1);
    EXPECT_EQ(World->EnemyWeapons.size(), 1u) << "a bomb needs no ship";
}

TEST_F(NastyTest, FiringSoundsAreCachedOnceAndAMissingOneIsReported) {
    platform::Rng().SetSeed(5);
    auto* alien = Spawn<TNasty1>();
    alien->Trajectory = std::make_unique<TCrossScreen>(alien, 0, 1);
    // Enough shots to measure the share that is heard: one in two of 200 is 100, with 25 either
    // way allowed for chance.
    for (int i = 0; i < 200; ++i) alien->Fire(0, 1);
    TSound* fire = Sprite("LINER")->GetSound(0);
    ASSERT_NE(fire->Cached, nullptr);
    EXPECT_EQ(fire->Cached->Name, "ZAP");
    EXPECT_NEAR(Plays("zap"), 100, 25) << "half the bombs are heard";

    fire->SoundName = "nosuch";
    // Cleared along with the new name, or the shots would go on playing the sound found before.
    fire->Cached = nullptr;
    Log.Lines.clear();
    for (int i = 0; i < 10; ++i) alien->Fire(1, 1);
    EXPECT_TRUE(Log.Contains("Unable to load sprite sound [nosuch] - TNasty1:TCrossScreen:LINER"));

    // A prototype with no sounds, and an alien with an empty sprite, fire in silence.
    Sprite("DELTA")->Sounds.clear();
    auto* quiet = Spawn<TNastySquadron>("DELTA");
    auto* bare = Spawn<TNasty1>("");
    size_t played = Mixer->Played.size();
    Log.Lines.clear();
    for (int i = 0; i < 10; ++i) {
        quiet->Fire(1, 1);
        bare->Fire(0, 1);
        bare->Fire(1, 1);
    }
    EXPECT_EQ(Mixer->Played.size(), played);
    EXPECT_FALSE(Log.Contains("Unable to load sprite sound"));

    // An instance that has lost its prototype fires the fallback bomb, silently.
    bare->Sprite->Prototype = nullptr;
    for (int i = 0; i < 10; ++i) bare->Fire(1, 1);
    for (int i = 0; i < 10; ++i) bare->Fire(0, 1);
    EXPECT_EQ(World->EnemyWeapons.back()->Sprite->Prototype, Sprite("bomb1"));
    EXPECT_EQ(Mixer->Played.size(), played);
}

TEST_F(NastyTest, TheSphereFiresARingAfterEveryTurn) {
    auto* sphere = Spawn<TNastySphere>("SPHERE1");
    sphere->Velocity = {0, 0, 10};
    sphere->Trajectory = std::make_unique<TSlowJuggernaut>(sphere, 0);
    sphere->Update(0.01f);
    ASSERT_EQ(World->EnemyWeapons.size(), 12u) << "targets start at 0: a ring on the first frame";
    for (size_t i = 0; i < 12; ++i) {
        auto* bolt = dynamic_cast<TLaser*>(World->EnemyWeapons[i].get());
        ASSERT_NE(bolt, nullptr);
        // Bolts leave 30 degrees apart at 70, plus the sphere's own velocity. Bolt 3, at 90
        // degrees, gets (70, 10) and bolt 6, at 180, gets z = -70 + 10 = -60.
        double a = 30.0 * static_cast<double>(i) * 3.14159265358979 / 180;
        EXPECT_NEAR(bolt->Velocity.x, 70 * std::sin(a), 1e-3);
        EXPECT_NEAR(bolt->Velocity.z, 70 * std::cos(a) + 10, 1e-3);
        EXPECT_EQ(bolt->Kind, 4);
        EXPECT_EQ(bolt->Damage, 25);
        EXPECT_EQ(bolt->Lifetime, 4);
        EXPECT_EQ(bolt->IsEnemy, 1);
    }
    EXPECT_EQ(sphere->Pause, 1);
    // A 1 s rest, then a turn of 72 degrees at 360 a second, then the next ring.
    double t = 0;
    // The sphere alone is updated, so the 12 bolts neither move nor age, and a changed count means
    // a new ring. It is due after 1 + 72 / 360 = 1.2 s; the limit on t ends the loop if none
    // comes.
    while (World->EnemyWeapons.size() == 12 && t < 5) {
        sphere->Update(0.01f);
        t += 0.01;
    }
    EXPECT_NEAR(t, 1.2, 0.03);
    EXPECT_EQ(World->EnemyWeapons.size(), 24u);
    // One angle turns while the other stays at 0, so the sum of their sizes is the turn, whichever
    // axis and direction were drawn.
    float turned = std::fabs(Var(sphere, 0)) + std::fabs(Var(sphere, 1));
    EXPECT_NEAR(turned, 72, 1e-3) << "yaw or pitch on its new target, without overshoot";
}

TEST_F(NastyTest, TheHomerSpinsRollsAndTauntsEveryFewSeconds) {
    Sprite("HOMER")->Sounds.push_back(std::make_unique<TSound>("taunt", "taunt"));
    auto* homer = Spawn<TNastySpinningHomer>("HOMER", {0, 0, 100});
    // Outlasts the 60 s simulated below, since a homer dies on screen when its lifetime ends.
    homer->Lifetime = 100;
    // An arbitrary pitch, there to show that Move sets it back to 0.
    homer->Sprite->Variables[1] = 33;
    Ship->Position = {0, 0, 0}; // straight behind: the bearing is -pi/2
    homer->Move(0.1f);
    EXPECT_NEAR(Var(homer, 0), -3.14159265 / 2 * 2 * 3.14159265 + 9, 1e-3);
    EXPECT_EQ(Var(homer, 1), 0);
    EXPECT_NEAR(Var(homer, 2), 18, 1e-4);
    int taunts = 0;
    for (int i = 0; i < 6000; ++i) {
        float before = homer->SoundTimer;
        homer->Move(0.01f);
        // The timer counts down between taunts, so a rise marks the frame in which a taunt set it
        // anew.
        if (homer->SoundTimer > before) {
            ++taunts;
            EXPECT_TRUE(homer->SoundTimer == 3 || homer->SoundTimer == 4 || homer->SoundTimer == 5);
        }
    }
    // One every 3 to 5 s, plus the wait for the 10 % draw.
    EXPECT_GE(taunts, 10);
    EXPECT_LE(taunts, 21);
    EXPECT_EQ(Plays("zap") + Plays("taunt"), taunts);
    EXPECT_GT(Plays("taunt"), 0);
}

TEST_F(NastyTest, TheSquadronTumblesAtItsOwnRates) {
    auto* alien = Spawn<TNastySquadron>("DELTA");
    // Fixed rates replace the random ones, so half a second gives exact angles and shows that yaw
    // and pitch do not share a rate.
    alien->YawRate = 100;
    alien->PitchRate = 150;
    alien->Lifetime = 10;
    alien->Move(0.5f);
    EXPECT_FLOAT_EQ(Var(alien, 0), 50);
    EXPECT_FLOAT_EQ(Var(alien, 1), 75);
    EXPECT_FLOAT_EQ(alien->Lifetime, 9.5f);
}
