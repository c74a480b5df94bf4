// The particle emitter's pool, emission and stepping, case by case: each case
// builds an emitter, drives it and checks what a fault would change.
#include "platform/Random.h"
#include "world/Particles.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// The live list from head to tail, checked link by link against the free stack.
std::vector<int32_t> LiveIndexes(const TParticleEmitter& e) {
    // Walks the links itself instead of trusting LiveCount, so the order it returns is list order,
    // oldest first. An empty emitter has a negative Head and yields an empty vector, which the
    // Tail check below then expects to see as -1.
    std::vector<int32_t> live;
    int32_t prev = -1;
    for (int32_t i = e.Head; i >= 0; i = e.Particles[static_cast<size_t>(i)].Next) {
        EXPECT_EQ(e.Particles[static_cast<size_t>(i)].Prev, prev) << "back link of " << i;
        live.push_back(i);
        prev = i;
        // A broken Next link could form a ring. Holding more entries than the pool has slots
        // proves one, and leaving the loop lets the checks below report it instead of hanging the
        // run.
        if (live.size() > e.Particles.size()) break;
    }
    EXPECT_EQ(e.Tail, prev);
    // A set drops duplicates, so its size equals live plus free just when no slot appears twice,
    // on either side or across both. Comparing that size with MaxParticles then shows that no slot
    // fell out of both.
    std::set<int32_t> all(live.begin(), live.end());
    for (int32_t k = 0; k < e.FreeTop; ++k) all.insert(e.FreeStack[static_cast<size_t>(k)]);
    EXPECT_EQ(all.size(), live.size() + static_cast<size_t>(e.FreeTop)) << "a slot both free and live";
    EXPECT_EQ(static_cast<int32_t>(all.size()), e.MaxParticles) << "a slot lost";
    return live;
}

bool Finite(const TParticle& p) {
    // isfinite is needed because a NaN compares false with everything and would slip through a
    // plain range test.
    for (float v : {p.Colour.x, p.Colour.y, p.Colour.z, p.Colour.w, p.Size.x, p.Size.y, p.Size.z,
                    p.Position.x, p.Position.z})
        if (!std::isfinite(v)) return false;
    return true;
}

// One row of the table: Pool and Rate go to the emitter's constructor and Run then drives it. Name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct EmitterCase {
    const char* Name;
    int32_t Pool;
    float Rate;
    std::function<void(TParticleEmitter&)> Run;
};

class ParticleEmitterCases : public testing::TestWithParam<EmitterCase> {
protected:
    // The generator is shared, so reseeding before each case keeps its random draws independent of
    // which cases ran earlier.
    void SetUp() override { platform::Rng().SetSeed(7); }
};

TEST_P(ParticleEmitterCases, Holds) {
    TParticleEmitter e(nullptr, GetParam().Pool, GetParam().Rate);
    EXPECT_EQ(e.Texture, nullptr);
    GetParam().Run(e);
    // The returned order is dropped; the call is made for the link and slot checks inside it. An
    // ASSERT that fails in Run returns from the lambda alone, so this check still runs afterwards.
    LiveIndexes(e);
}

const EmitterCase kCases[] = {
    {"ThreeSlotsAreTakenInOrderAndTheFourthWaits", 3, 4,
     [](TParticleEmitter& e) {
         // A ten-second life keeps age from freeing a slot during the case, so the one slot that
         // comes free is the one released by hand.
         e.LifeMin = e.LifeMax = 10;
         e.Update(1); // four are due, three fit
         EXPECT_EQ(LiveIndexes(e), (std::vector<int32_t>{0, 1, 2}));
         EXPECT_EQ(e.EmittedCount, 3) << "the fourth is owed, not counted";
         e.FreeParticle(1);
         // At rate 4 this step earns just 0.04 of a particle, so the new one has to come from the
         // debt of the first update: 1 + 0.04 truncates to 1. It joins at the tail, hence slot 1
         // after slot 2.
         e.Update(0.01f);
         EXPECT_EQ(LiveIndexes(e), (std::vector<int32_t>{0, 2, 1})) << "the owed one takes the freed slot";
         EXPECT_EQ(e.EmittedCount, 4);
         EXPECT_EQ(e.AllocParticle(), -1);
     }},
    {"TheFirstUpdateOfAMovingEmitterEmitsAtItsPositionThenAlongItsPath", 200, 100,
     [](TParticleEmitter& e) {
         e.Position = {10, 0, 5};
         // There is no earlier position to draw a path from yet. A path taken from the origin
         // would scatter x between 0 and 10, which the exact comparisons below would catch.
         e.Update(0.5f);
         ASSERT_EQ(e.LiveCount(), 50);
         for (int32_t i : LiveIndexes(e)) {
             EXPECT_EQ(e.Particles[static_cast<size_t>(i)].Position.x, 10);
             EXPECT_EQ(e.Particles[static_cast<size_t>(i)].Position.z, 5);
         }
         e.Position = {20, 0, 5};
         e.Update(0.5f);
         // The bounds start far outside any position used here. If the age filter let nothing
         // through, hi - lo would stay hugely negative and the spread check would fail rather than
         // pass on no data.
         float lo = 1e9f, hi = -1e9f;
         for (int32_t i : LiveIndexes(e))
             if (e.Particles[static_cast<size_t>(i)].Age < 0.6f) {
                 lo = std::min(lo, e.Particles[static_cast<size_t>(i)].Position.x);
                 hi = std::max(hi, e.Particles[static_cast<size_t>(i)].Position.x);
             }
         EXPECT_GE(lo, 10);
         EXPECT_LE(hi, 20);
         EXPECT_GT(hi - lo, 5) << "spread along the segment, not bunched at one end";
     }},
    {"Rate400OverSixteenMillisecondsEmitsSixAndCarriesTheFraction", 100, 400,
     [](TParticleEmitter& e) {
         // 400 x 0.016 is 6.4, so six leave and 0.4 stays owed. The next frame adds another 6.4 to
         // make 6.8, which releases six more and leaves 0.8.
         e.Update(0.016f);
         EXPECT_EQ(e.EmittedCount, 6);
         e.Update(0.016f);
         EXPECT_EQ(e.EmittedCount, 12) << "trunc(12.8), the 0.4 of the first frame carried";
     }},
    {"ADecayingRateReachesZeroStaysThereAndEmissionStops", 500, 100,
     [](TParticleEmitter& e) {
         e.RateDecay = 100;
         e.LifeMin = e.LifeMax = 0.2f;
         for (int k = 0; k < 100; ++k) e.Update(0.02f);
         // The comparison is exact on purpose: the decay has to stop at zero, not step past it
         // into a negative rate or leave a remainder.
         EXPECT_EQ(e.Rate, 0);
         const int32_t emitted = e.EmittedCount;
         // Without this the later comparison of counts would also hold for an emitter that had
         // emitted nothing at all.
         EXPECT_GT(emitted, 0);
         // This second loop lasts 1 s at rate zero, five times the 0.2 s life, so whatever was
         // live when it began has run out by the end.
         for (int k = 0; k < 50; ++k) e.Update(0.02f);
         EXPECT_EQ(e.Rate, 0);
         EXPECT_EQ(e.EmittedCount, emitted);
         EXPECT_EQ(e.LiveCount(), 0) << "the last ones lived out their life";
     }},
    {"Spread360KeepsTheSpeedAndAZeroDirectionAimsAtNinetyWithNoSpeed", 10, 0,
     [](TParticleEmitter& e) {
         e.Speed = 7;
         // The vector has length 5, so a speed of 7 afterwards shows that a full circle leaves
         // Speed alone instead of taking the length.
         e.SetDirection({3, 0, 4}, 360);
         EXPECT_EQ(e.AngleMin, -180);
         EXPECT_EQ(e.AngleMax, 180);
         EXPECT_EQ(e.Speed, 7);
         // Half of the 40 degree spread falls on each side of the 90 used when there is no
         // heading: 90 - 20 and 90 + 20. Speed takes the vector's length, here 0.
         e.SetDirection({0, 0, 0}, 40);
         EXPECT_EQ(e.AngleMin, 70);
         EXPECT_EQ(e.AngleMax, 110);
         EXPECT_EQ(e.Speed, 0);
         e.SetDirection({0, 0, -2}, 0);
         EXPECT_FLOAT_EQ(e.AngleMin, 180) << "heading of -z";
         EXPECT_EQ(e.Speed, 2);
     }},
    {"SeveralParticlesRetireInOneWalkAndTheListStaysWhole", 8, 0,
     [](TParticleEmitter& e) {
         // Lives 1, 0.1, 1, 0.1, 0.1, 1 from oldest to newest: the head, a
         // middle pair and the tail's neighbour go in one update.
         const float lives[] = {0.1f, 1, 0.1f, 0.1f, 1, 0.1f};
         // The rate is 0, so these six calls are the sole source of particles. They take slots 0
         // to 5 in order and leave 6 and 7 free.
         for (float life : lives) {
             const int32_t i = e.AllocParticle();
             ASSERT_GE(i, 0);
             e.Particles[static_cast<size_t>(i)].Life = life;
         }
         // Slots 0, 2, 3 and 5 pass their 0.1 s in this step and are freed in that order. The walk
         // has to keep its place while the node it stands on is unlinked, twice in a row for 2 and
         // 3.
         e.Update(0.2f);
         EXPECT_EQ(LiveIndexes(e), (std::vector<int32_t>{1, 4}));
         EXPECT_EQ(e.AllocParticle(), 5) << "the last freed is on top of the stack";
     }},
    {"AParticleIsRemovedInTheUpdateThatStepsItPastItsLife", 4, 0,
     [](TParticleEmitter& e) {
         const int32_t i = e.AllocParticle();
         e.Particles[static_cast<size_t>(i)].Life = 0.3f;
         // After this step the age is 0.2, under the life of 0.3; the next brings it to 0.4 and
         // the slot is freed within that same update.
         e.Update(0.2f);
         EXPECT_EQ(e.LiveCount(), 1);
         e.Update(0.2f);
         EXPECT_EQ(e.LiveCount(), 0);
     }},
    {"AParticleOfNoLifeRetiresOnItsFirstStepWithoutANaN", 50, 100,
     [](TParticleEmitter& e) {
         e.LifeMin = e.LifeMax = 0;
         e.Update(0.1f);
         EXPECT_EQ(e.EmittedCount, 10);
         EXPECT_EQ(e.LiveCount(), 0);
         // Goes over the whole pool because the live list is already empty: retired slots keep
         // their last values, and those are what a division by a zero life would have spoiled.
         for (const TParticle& p : e.Particles) EXPECT_TRUE(Finite(p));
     }},
    {"TheFirstStepShowsTheStartValuesAndLaterOnesBlendTowardTheEnd", 4, 0,
     [](TParticleEmitter& e) {
         const int32_t i = e.AllocParticle();
         TParticle& p = e.Particles[static_cast<size_t>(i)];
         p.Life = 1;
         p.StartColour = {1, 1, 1, 1};
         p.EndColour = {0, 0, 0, 0};
         p.StartSize = {1, 1, 1};
         p.EndSize = {3, 3, 3};
         p.Velocity = {10, 0, 0};
         p.Damping = 0.5f;
         // The blend uses the age before the step, 0 of 1, so the start values show. The move uses
         // the undamped velocity, 10 x 0.5 = 5. Damping is then applied whole: scaled by time it
         // would leave about 7.07, not 5.
         EXPECT_TRUE(e.StepParticle(p, 0.5f));
         EXPECT_EQ(p.Colour.x, 1);
         EXPECT_EQ(p.Size.x, 1);
         EXPECT_EQ(p.Position.x, 5);
         EXPECT_EQ(p.Velocity.x, 5) << "damped once per step";
         // Now the blend is at 0.5: colour 1 to 0 gives 0.5, size 1 to 3 gives 2. The age reaches
         // exactly 1, and a particle whose age equals its life counts as finished, so the step
         // returns false.
         EXPECT_FALSE(e.StepParticle(p, 0.5f));
         EXPECT_FLOAT_EQ(p.Colour.x, 0.5f);
         EXPECT_FLOAT_EQ(p.Size.z, 2);
     }},
    {"AnEmptyPoolNeverEmits", 0, 1000,
     [](TParticleEmitter& e) {
         // A thousand are due and no slot exists, so nothing may be counted as emitted.
         e.Update(1);
         EXPECT_EQ(e.EmittedCount, 0);
         EXPECT_EQ(e.AllocParticle(), -1);
     }},
};

INSTANTIATE_TEST_SUITE_P(Emitter, ParticleEmitterCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EmitterCase>& info) { return info.param.Name; });

TEST(ParticleEmitter, NewParticlesLeaveAtTheSpeedAlongTheirHeadingPlusTheBaseVelocity) {
    platform::Rng().SetSeed(3);
    TParticleEmitter e(nullptr, 100, 100);
    e.SetDirection({0, 0, 5}, 0); // straight along +z at 5
    e.BaseVelocity = {1, 2, 3};
    e.LifeMin = e.LifeMax = 10;
    e.Update(0.1f);
    ASSERT_EQ(e.LiveCount(), 10);
    const TParticle& p = e.Particles[0];
    // The heading gives (0, 0, 5) and the base adds (1, 2, 3), hence (1, 2, 8). x and z pass
    // through the angle's sine and cosine and need a tolerance; y comes from the base alone and is
    // exact.
    EXPECT_NEAR(p.Velocity.x, 1, 1e-5);
    EXPECT_EQ(p.Velocity.y, 2);
    EXPECT_NEAR(p.Velocity.z, 8, 1e-5);
}

} // namespace
