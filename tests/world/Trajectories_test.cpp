/*
 * Steps each flight path by hand on an alien that records its shots, and checks where the path
 * takes it and how often it fires. Building a path already acts on its alien by setting the
 * lifetime, the plain path excepted; after that Steer works from the ship's position and speed and
 * the alien's aggression, and may call Fire. Shots are random, so their rates are measured over
 * thousands of frames from a fixed seed. Steer moves the alien, so those loops put it back before
 * every frame to hold the conditions constant.
 */
#include "world/Trajectories.h"

#include "platform/Random.h"
#include "tests/support/AlienWorld.h"
#include "world/Objects.h"

#include <cmath>
#include <functional>
#include <map>

using testsupport::AlienWorld;

namespace {

// An alien that only records what its path asks it to fire.
class FiringProbe : public TBasicNasty {
public:
    using TBasicNasty::TBasicNasty;
    // Overrides the real shot, so the tests count requests and no missile or bomb enters the
    // world.
    void Fire(uint8_t Kind, float Strength) override {
        ++Fires;
        LastKind = Kind;
        LastStrength = Strength;
    }
    int Fires = 0;
    uint8_t LastKind = 255;
    float LastStrength = 0;
};

class TrajectoryTest : public AlienWorld {
protected:
    void SetUp() override {
        AlienWorld::SetUp();
        // The fixed seed makes random shots, fly speeds and turns repeat from run to run.
        platform::Rng().SetSeed(1234);
        Ship->Position = {0, 0, 0};
    }
    // Steps the path n frames of dt with the alien put back to Start before each.
    int FiresHeldAt(TBasicTrajectory& path, const TVector3& start, int frames, float dt = 0.01f) {
        for (int i = 0; i < frames; ++i) {
            alien.Position = start;
            path.Steer(World.get(), dt);
        }
        return alien.Fires;
    }
    FiringProbe alien{World.get()};
};

} // namespace

TEST_F(TrajectoryTest, EachPathSetsItsOwnersLifetime) {
    using Make = std::function<std::unique_ptr<TBasicTrajectory>(TBasicNasty*)>;
    struct Case {
        Make make;
        float lifetime;
    };
    const Case cases[] = {
        {[](TBasicNasty* a) { return std::make_unique<TBasicTrajectory>(a, 0.02f); },
         -7}, // the bosses' path sets none
        {[](TBasicNasty* a) { return std::make_unique<TCrossScreen>(a, 0.02f, 1); }, 15},
        {[](TBasicNasty* a) { return std::make_unique<TClumsyHoming>(a, 0.02f); }, 20},
        {[](TBasicNasty* a) { return std::make_unique<TDeltaSquadron>(a, 0.02f); }, 10},
        {[](TBasicNasty* a) { return std::make_unique<TSlowJuggernaut>(a, 0.02f); }, 10},
        {[](TBasicNasty* a) { return std::make_unique<TFly>(a, 0.02f); }, 10},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Reset before each path, so the plain path's row shows that -7 survives instead of a
        // value left by another path.
        alien.Lifetime = -7;
        auto path = cases[i].make(&alien);
        EXPECT_EQ(alien.Lifetime, cases[i].lifetime) << "path " << i;
        EXPECT_EQ(path->Owner, &alien);
        EXPECT_EQ(path->Value, 0.02f);
        EXPECT_EQ(path->FireStrength, 0);
    }
}

// With a step of 0.5 the velocity alone would carry the alien to x = 3 and z = 6, so the plain
// path does not even apply velocity.
TEST_F(TrajectoryTest, ThePlainPathLeavesABossAlone) {
    alien.Position = {1, 2, 3};
    alien.Velocity = {4, 5, 6};
    TBasicTrajectory path(&alien, 0);
    path.Steer(World.get(), 0.5f);
    EXPECT_EQ(alien.Position.x, 1);
    EXPECT_EQ(alien.Position.z, 3);
    EXPECT_EQ(alien.Velocity.y, 5);
}

// Speed is 50 sideways and 45 forward, and the new velocity already counts in the same step: 0.1 s
// moves the alien 5 and 4.5 units.
TEST_F(TrajectoryTest, CrossScreenMovesSidewaysAndForward) {
    for (int direction : {1, -1}) {
        alien.Position = {10, 0, 100};
        TCrossScreen path(&alien, 0, direction);
        path.Steer(World.get(), 0.1f);
        EXPECT_FLOAT_EQ(alien.Velocity.x, 50.0f * direction);
        EXPECT_FLOAT_EQ(alien.Velocity.z, 45);
        EXPECT_FLOAT_EQ(alien.Position.x, 10 + 5.0f * direction);
        EXPECT_FLOAT_EQ(alien.Position.z, 104.5f);
    }
}

// The band reaches 10 units to either side of x = 0 per unit of aggression, up to 40 at aggression
// 4. Its edge is outside: at aggression 1, x = 9.9 fires and x = 10 does not.
TEST_F(TrajectoryTest, CrossScreenBombsOnlyInsideAnOpenBandThatStopsGrowingAt4) {
    struct Case {
        float aggression, x;
        bool fires;
    };
    for (const Case& c : {Case{0, 0, false}, Case{1, 9.9f, true}, Case{1, 10, false}, Case{4, -39.9f, true},
                          Case{4, 40, false}, Case{100, 40.5f, false}, Case{100, 39.5f, true}}) {
        FiringProbe probe(World.get());
        probe.Aggression = c.aggression;
        TCrossScreen path(&probe, 0, 1);
        path.FireStrength = 2.5f;
        for (int i = 0; i < 2000; ++i) {
            probe.Position = {c.x, 0, 50};
            // The path moves the alien before it tests the band: start it where it ends.
            probe.Position.x -= 50 * 0.001f;
            path.Steer(World.get(), 0.001f);
        }
        EXPECT_EQ(probe.Fires > 0, c.fires) << "aggression " << c.aggression << " at x " << c.x;
        if (probe.Fires) {
            EXPECT_EQ(probe.LastKind, 0) << "a bomb";
            EXPECT_EQ(probe.LastStrength, 2.5f);
        }
    }
    // Inside the band the chance per frame is 5 % per unit of aggression, at most 20 %.
    for (float aggression : {1.0f, 4.0f, 9.0f}) {
        FiringProbe probe(World.get());
        probe.Aggression = aggression;
        TCrossScreen path(&probe, 0, 1);
        const int frames = 20000;
        for (int i = 0; i < frames; ++i) {
            probe.Position = {0, 0, 50};
            path.Steer(World.get(), 0.001f);
        }
        // Aggression 9 counts as 4, giving 0.05 * 4 = 0.2, or about 4000 shots in 20000 frames.
        double expected = 0.05 * std::min(aggression, 4.0f);
        EXPECT_NEAR(probe.Fires / double(frames), expected, 0.01) << aggression;
    }
}

// Sideways speed is 1.2 times the x distance, forward speed the ship's own plus the z distance;
// then 10 and 20 are added with the ship ahead and subtracted with it behind. From z = 50 that
// gives 24 + 10 = 34 and 50 + 50 + 20 = 120. The 20 does not shrink with distance, which carries
// the alien past the ship.
TEST_F(TrajectoryTest, ClumsyHomingSwingsPastTheShip) {
    Ship->Position = {20, 0, 100};
    Ship->Velocity = {0, 0, 50};
    struct Case {
        TVector3 at;
        float vx, vz;
    };
    // Ahead of the alien, behind it, and level with it (velocity kept).
    for (const Case& c : {Case{{0, 5, 50}, 1.2f * 20 + 10, 50 + 50 + 20},
                          Case{{0, 5, 150}, 1.2f * 20 - 10, 50 - 50 - 20}, Case{{0, 5, 100}, 7, 8}}) {
        alien.Position = c.at;
        alien.Velocity = {7, 3, 8};
        TClumsyHoming path(&alien, 0);
        path.Steer(World.get(), 0.5f);
        EXPECT_FLOAT_EQ(alien.Velocity.x, c.vx) << c.at.z;
        EXPECT_FLOAT_EQ(alien.Velocity.z, c.vz) << c.at.z;
        EXPECT_EQ(alien.Velocity.y, 0);
        EXPECT_FLOAT_EQ(alien.Position.x, c.vx * 0.5f);
        EXPECT_FLOAT_EQ(alien.Position.z, c.at.z + c.vz * 0.5f);
        EXPECT_EQ(alien.Position.y, 5);
    }
    EXPECT_EQ(alien.Fires, 0);
}

TEST_F(TrajectoryTest, DeltaSquadronFallsBackAndFiresMoreOnceBehind) {
    Ship->Velocity = {0, 0, 50};
    alien.Aggression = 4;
    alien.Position = {3, 0, 100};
    TDeltaSquadron path(&alien, 0);
    path.FireStrength = 1.5f;
    path.Steer(World.get(), 0.1f);
    EXPECT_EQ(alien.Velocity.x, 0);
    EXPECT_FLOAT_EQ(alien.Velocity.z, 15) << "35 slower than the ship";
    EXPECT_FLOAT_EQ(alien.Position.z, 101.5f);

    struct Case {
        float z;
        double chance; // per frame at aggression 4 (and above)
    };
    // Level with the ship the squadron holds fire; behind it the chance is over three times that
    // ahead. Aggression 50 must give the same rates as 4.
    for (const Case& c : {Case{0, 0}, Case{100, 0.0015 * 4}, Case{-100, 0.005 * 4}}) {
        for (float aggression : {4.0f, 50.0f}) {
            FiringProbe probe(World.get());
            probe.Aggression = aggression;
            TDeltaSquadron squadron(&probe, 0);
            Ship->Velocity.z = 35; // the squadron then holds still where it is put
            const int frames = 40000;
            for (int i = 0; i < frames; ++i) {
                probe.Position = {0, 0, c.z};
                squadron.Steer(World.get(), 0.01f);
            }
            // At 0.006 a frame about 240 shots are expected, and a quarter of that is some four
            // standard deviations. With a chance of 0 the tolerance is 1e-9, so a single shot
            // fails.
            EXPECT_NEAR(probe.Fires / double(frames), c.chance, c.chance * 0.25 + 1e-9)
                << c.z << " " << aggression;
            if (probe.Fires) {
                EXPECT_EQ(probe.LastKind, 1) << "an aimed missile";
            }
        }
    }
}

// Unlike the plain path this one applies the alien's velocity, but it does not alter it: z goes
// from 2 by -4 * 0.5 to 0.
TEST_F(TrajectoryTest, SlowJuggernautKeepsItsVelocity) {
    alien.Position = {1, 0, 2};
    alien.Velocity = {2, 0, -4};
    TSlowJuggernaut path(&alien, 0);
    path.Steer(World.get(), 0.5f);
    EXPECT_FLOAT_EQ(alien.Position.x, 2);
    EXPECT_FLOAT_EQ(alien.Position.z, 0);
    EXPECT_EQ(alien.Velocity.z, -4);
}

TEST_F(TrajectoryTest, FliesTakeEachOfTheirFourSpeedsAndNoOther) {
    std::map<float, int> speeds;
    for (int i = 0; i < 200; ++i) ++speeds[TFly(&alien, 0).Speed];
    ASSERT_EQ(speeds.size(), 4u);
    float expected = 50;
    for (const auto& [speed, count] : speeds) {
        EXPECT_EQ(speed, expected);
        EXPECT_GT(count, 20) << speed << ": about a quarter of the flies";
        expected += 50;
    }
}

TEST_F(TrajectoryTest, FlyCirclesAtItsSpeed) {
    TFly path(&alien, 0);
    EXPECT_TRUE(path.Speed == 50 || path.Speed == 100 || path.Speed == 150 || path.Speed == 200)
        << path.Speed;
    EXPECT_TRUE(std::fabs(path.TurnRate) == 720) << path.TurnRate;
    EXPECT_EQ(path.Heading, 30);
    EXPECT_EQ(path.TurnTimer, 0.5f);
    // Far ahead of the ship and beyond its drift band: half a turn of the
    // circle leaves it a diameter of Speed / 2pi away, across the heading.
    Ship->Position = {-100, 0, -1000};
    path.Speed = 100;
    path.TurnRate = 720;
    path.Heading = 0;
    // The long timer keeps the fly from reversing its turn within the quarter second.
    path.TurnTimer = 100;
    alien.Position = {0, 0, 0};
    alien.Velocity = {0, 0, 0};
    const int steps = 2500; // a quarter of a second: half a circle at 720 degrees a second
    for (int i = 0; i < steps; ++i) path.Steer(World.get(), 0.25f / steps);
    // In 0.25 s the fly covers 25 units, half the circumference, so the diameter is 25 / (pi / 2),
    // about 15.9.
    const double diameter = 100 / (2 * 3.14159265358979);
    EXPECT_NEAR(alien.Position.x, diameter, 0.05);
    EXPECT_NEAR(alien.Position.z, 0, 0.05);
    EXPECT_NEAR(path.Heading, 180, 1e-2);
}

TEST_F(TrajectoryTest, FlyReversesItsTurnAtRandomEveryEighthOfASecond) {
    TFly path(&alien, 0);
    path.TurnRate = 720;
    path.TurnTimer = 0.001f;
    int reversals = 0;
    const int chances = 400;
    for (int i = 0; i < chances; ++i) {
        float before = path.TurnRate;
        path.TurnTimer = 0.001f;
        path.Steer(World.get(), 0.002f);
        // The timer restarts at a full eighth; the 0.001 s of overshoot is not carried over.
        EXPECT_FLOAT_EQ(path.TurnTimer, 0.125f);
        reversals += path.TurnRate != before;
    }
    EXPECT_NEAR(reversals / double(chances), 0.5, 0.1);
}

// Slides run at 10 units a second, hence 1 over 0.1 s. Ahead by less than 50, or behind, the fly
// slides toward the ship; farther ahead, and within 40, it drifts away. Behind, it also gains the
// ship's 50 a second, which is 5 units in z.
TEST_F(TrajectoryTest, FlySlidesTowardTheShipWhenCloseAndIsCarriedWhenBehind) {
    struct Case {
        TVector3 ship, fly;
        float dx, dz; // change of the fly beyond its circling, over dt 0.1
    };
    Ship->Velocity = {0, 0, 50};
    for (const Case& c : {
             Case{{0, 0, 0}, {30, 0, 20}, -1, 0}, // less than 50 ahead: slides toward the ship
             Case{{0, 0, 0}, {-30, 0, 20}, 1, 0},
             Case{{5, 0, 0}, {5, 0, 20}, 0, 0},   // at the ship's x: no slide
             Case{{0, 0, 0}, {20, 0, 100}, 1, 0}, // far ahead, within 40 on the +x side: drifts out
             Case{{0, 0, 0}, {-20, 0, 100}, -1, 0},
             Case{{0, 0, 0}, {0, 0, 100}, 0, 0},   // at x = 0 far ahead: no drift
             Case{{0, 0, 0}, {60, 0, 100}, 0, 0},  // beyond the 40
             Case{{0, 0, 50}, {10, 0, 20}, -1, 5}, // behind: slides and is carried along
         }) {
        Ship->Position = c.ship;
        TFly path(&alien, 0);
        path.Speed = 0; // no circling
        path.TurnTimer = 100;
        alien.Position = c.fly;
        alien.Velocity = {0, 0, 0};
        path.Steer(World.get(), 0.1f);
        EXPECT_NEAR(alien.Position.x - c.fly.x, c.dx, 1e-5) << c.fly.x << "," << c.fly.z;
        EXPECT_NEAR(alien.Position.z - c.fly.z, c.dz, 1e-5) << c.fly.x << "," << c.fly.z;
    }
}

TEST_F(TrajectoryTest, PathsWithoutAShipStillMoveAndNeverFire) {
    World->FreeShip();
    ASSERT_EQ(World->Ship, nullptr);
    // At aggression 4 the crossing path fires in 20 % of the frames inside its band when there is
    // a ship, so silence here is telling.
    alien.Aggression = 4;
    TCrossScreen cross(&alien, 0, 1);
    TClumsyHoming homing(&alien, 0);
    TDeltaSquadron delta(&alien, 0);
    TFly fly(&alien, 0);
    for (TBasicTrajectory* path : std::initializer_list<TBasicTrajectory*>{&cross, &homing, &delta, &fly})
        for (int i = 0; i < 100; ++i) path->Steer(World.get(), 0.01f);
    EXPECT_EQ(alien.Fires, 0);
    EXPECT_GT(alien.Position.x, 0) << "the line still crossed";
}
