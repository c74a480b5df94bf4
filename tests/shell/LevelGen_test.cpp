/*
 * Checks the level generator: the difficulty table, the fixed end sequence with its boss, and the
 * random waves placed before it. Most tests seed the shared random generator, let the form fill
 * World().Events, and then read that list back as an end sequence or as waves grouped by trigger.
 * The candidate and insertion tests call the form's building blocks directly. The expected
 * positions depend on the level length of 7000 set by the fixture: the end sequence sits at 6500
 * and the random waves stay below 6250.
 */
#include "tests/support/GameFormFixture.h"
#include "shell/LevelGen.h"

#include "frame/DispMode.h"
#include "frame/DotUtils.h"
#include "platform/Clock.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "shell/Main.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/AlienSprites.h"
#include "tests/support/GameFolder.h"
#include "world/Objects.h"
#include "world/typedefs.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

// The game form on a window with no screen, with the alien sprites and a ship.
class LevelGenTest : public testsupport::GameFormFixture {
protected:
    // The base set-up runs first because the lines after it use the world and the form. The length
    // of 7000 is fixed here since the bounds in the tests are worked out from it.
    void SetUp() override {
        GameFormFixture::SetUp();
        World().SpriteDatabase = std::make_unique<TSpriteDatabase>(nullptr);
        testsupport::AddAlienSprites(*World().SpriteDatabase);
        World().SetNewShip(std::make_unique<TShip>(&World()));
        World().RelistShip();
        Form->Config->LevelLength = 7000;
    }
    TSpritePrototype* Sprite(const std::string& name) { return World().SpriteDatabase->FindPrototype(name); }

    // The seed makes a run repeatable. NextEvent gets a value other than 0 beforehand, so a test
    // can tell that generation itself put it back to 0.
    void Generate(int32_t level, int32_t difficulty, uint64_t seed) {
        Form->Config->Level = level;
        Shell().Difficulty = difficulty;
        platform::Rng().SetSeed(seed);
        World().NextEvent = 17;
        Form->GenerateEvents();
    }
    // The events that share the end-of-level trigger, in list order.
    std::vector<TBaseGameScriptEvent*> EndSequence() {
        // The pointers are borrowed: World().Events owns the events, so a result is good only
        // while they stay in that list. The same holds for Waves().
        std::vector<TBaseGameScriptEvent*> out;
        for (const auto& e : World().Events)
            if (e->TriggerZ == Form->Config->LevelLength - 500) out.push_back(e.get());
        return out;
    }
    // The random waves: spawn events by trigger.
    std::map<float, std::vector<TSpawnGameScriptEvent*>> Waves() {
        // Spawns with exactly the same trigger form one wave, and the map yields the waves by
        // rising distance. The strict bound at 6500 keeps the boss out, since it is a spawn event
        // too.
        std::map<float, std::vector<TSpawnGameScriptEvent*>> out;
        for (const auto& e : World().Events)
            if (e->TriggerZ < Form->Config->LevelLength - 500)
                if (auto* s = dynamic_cast<TSpawnGameScriptEvent*>(e.get())) out[s->TriggerZ].push_back(s);
        return out;
    }
};

} // namespace

TEST(DifficultyFactorsTest, TableByDifficulty) {
    struct Row {
        int32_t difficulty;
        TDifficultyFactors f;
    };
    // The last two rows lie outside 0 to 3 and expect the nearest end of the table: -1 gives the
    // factors of 0, and 9 those of 3.
    for (const Row& r : {Row{0, {0.7f, 0.75f, 1.2f, 0.5f, 1}}, Row{1, {0.8f, 0.8f, 0.25f, 1, 1}},
                         Row{2, {1, 1.5f, 0.1f, 2, 2}}, Row{3, {1, 2, 0.1f, 5, 5}},
                         Row{-1, {0.7f, 0.75f, 1.2f, 0.5f, 1}}, Row{9, {1, 2, 0.1f, 5, 5}}}) {
        TDifficultyFactors f = DifficultyFactors(r.difficulty);
        EXPECT_EQ(f.ShieldExponent, r.f.ShieldExponent) << r.difficulty;
        EXPECT_EQ(f.BossShieldExponent, r.f.BossShieldExponent) << r.difficulty;
        EXPECT_EQ(f.HomingVsBossFactor, r.f.HomingVsBossFactor) << r.difficulty;
        EXPECT_EQ(f.Density, r.f.Density) << r.difficulty;
        EXPECT_EQ(f.AggressionExponent, r.f.AggressionExponent) << r.difficulty;
    }
}

TEST_F(LevelGenTest, GenerationWritesTheHomingFactorAndRestartsTheWalk) {
    for (int32_t d = 0; d < 4; ++d) {
        Generate(1, d, 3);
        EXPECT_EQ(World().HomingVsBossFactor, DifficultyFactors(d).HomingVsBossFactor);
        EXPECT_EQ(World().NextEvent, 0);
        EXPECT_FALSE(World().Events.empty());
    }
}

TEST_F(LevelGenTest, EachLevelEndsWithItsBossInTurn) {
    struct Step {
        uint8_t kind;
        float param;  // for the kinds that read it; NAN where none is read
        uint8_t boss; // AI class of a spawn
    };
    // NAN marks a parameter that is not compared. It has to be tested with isnan, because NAN
    // equals nothing, itself included.
    const float none = NAN;
    for (int32_t level = 1; level <= 12; ++level) {
        Generate(level, 1, 100 + level);
        std::vector<Step> expected = {{1, none, 0}, {7, none, 0}};
        // The bosses repeat every four levels, so level 5 gets the same AI class as level 1, which
        // is 10.
        switch ((level - 1) % 4) {
        case 0:
            expected.push_back({0, none, 10});
            break;
        case 1:
            expected.push_back({5, 30, 0});
            // Integer division raises this parameter by one on each return of the boss: 1 at level
            // 2, 2 at level 6 and 3 at level 10.
            expected.push_back({0, static_cast<float>(level / 4 + 1), 12});
            break;
        case 2:
            expected.push_back({0, none, 13});
            break;
        case 3:
            expected.push_back({0, none, 11});
            break;
        }
        expected.push_back({2, none, 0});
        expected.push_back({4, 1, 0});
        expected.push_back({3, none, 0});
        // The levels that have the extra step of kind 5 before the boss also close with one of
        // kind 6, with the same parameter of 30.
        if ((level - 1) % 4 == 1) expected.push_back({6, 30, 0});

        std::vector<TBaseGameScriptEvent*> end = EndSequence();
        // The sizes must match before the loop, which indexes expected by the position in end.
        ASSERT_EQ(end.size(), expected.size()) << "level " << level;
        EXPECT_EQ(World().Events.back().get(), end.back()) << "the end sequence comes last";
        for (size_t i = 0; i < end.size(); ++i) {
            EXPECT_EQ(end[i]->Kind, expected[i].kind) << "level " << level << " step " << i;
            if (auto* spawn = dynamic_cast<TSpawnGameScriptEvent*>(end[i])) {
                EXPECT_EQ(spawn->Prototype->AIClass, expected[i].boss) << "level " << level;
                EXPECT_EQ(spawn->DropsPowerUp, 1);
                EXPECT_EQ(spawn->BossPowerUpType, 4);
                // 0.8 is the BossShieldExponent of difficulty 1, so the boss of level 2 has a
                // factor of 2^1.04, about 2.06.
                EXPECT_NEAR(spawn->ShieldFactor, std::pow(level, 1.3 * 0.8), 1e-3);
                if (!std::isnan(expected[i].param)) { EXPECT_EQ(spawn->Param, expected[i].param); }
            } else if (!std::isnan(expected[i].param)) {
                auto* control = dynamic_cast<TControlGameScriptEvent*>(end[i]);
                ASSERT_NE(control, nullptr);
                EXPECT_EQ(control->Param, expected[i].param) << "level " << level << " step " << i;
            }
        }
    }
}

TEST_F(LevelGenTest, WaveValuesGrowWithTheLevelTheDifficultyAndTheDistance) {
    Generate(1, 1, 21);
    auto waves = Waves();
    ASSERT_FALSE(waves.empty());
    for (const auto& [z, events] : waves)
        for (TSpawnGameScriptEvent* e : events) {
            EXPECT_EQ(e->Aggression, 0) << "none at level 1";
            EXPECT_EQ(e->WeaponStrength, 1);
            // ShieldBase 1 plus a slope of 0.3 to 0.63 over the level.
            EXPECT_GE(e->ShieldFactor, 1 + 0.3f * z / 7000 - 1e-5f);
            EXPECT_LE(e->ShieldFactor, 1 + 0.634f * z / 7000 + 1e-5f);
            // The allowed band is one unit wide and rises by 0.25 over the level: at z 3500 it
            // runs from 1.125 to just under 2.125.
            EXPECT_GE(e->ExtraFactor, 1 + 0.25f * z / 7000 - 1e-5f);
            EXPECT_LT(e->ExtraFactor, 2 + 0.25f * z / 7000 + 1e-5f);
        }

    Generate(5, 3, 22);
    waves = Waves();
    ASSERT_FALSE(waves.empty());
    // The first map entry is the wave nearest the start. Both names refer into waves, so the map
    // must not be refilled while they are in use.
    const auto& [z, events] = *waves.begin();
    EXPECT_FLOAT_EQ(events[0]->Aggression, 2048) << "4^5.5";
    // The number equals 5^1.15, and the 7.477 in the shield bound below equals 5^1.25, with 5
    // being the level.
    EXPECT_NEAR(events[0]->WeaponStrength, 6.365, 1e-3);
    EXPECT_GE(events[0]->ShieldFactor, 7.477f - 1e-3f + 0.3f * z / 7000);
    // Index 2 is the boss because kinds 1 and 7 come before it. This holds for level 5, but on
    // levels such as 2 or 6 the step of kind 5 moves the boss to index 3.
    auto* boss = dynamic_cast<TSpawnGameScriptEvent*>(EndSequence()[2]);
    ASSERT_NE(boss, nullptr);
    // 5^(1.3 * 2), where 2 is the BossShieldExponent of difficulty 3.
    EXPECT_NEAR(boss->ShieldFactor, 65.66, 0.01);
}

TEST_F(LevelGenTest, RandomWavesKeepTheirSpacingOrderAndFormations) {
    // Where a class's waves may first come, and the spacing the table asks for.
    std::map<uint8_t, const TAIClassStringsRecord*> rows;
    for (const auto& row : TAIClassStrings) rows.emplace(row.AIClass, &row);
    int wavesSeen = 0;
    std::map<uint8_t, int> classesSeen;
    for (int32_t level = 1; level <= 6; ++level)
        for (int32_t difficulty = 0; difficulty < 4; ++difficulty)
            for (uint64_t seed : {1u, 2u}) {
                // Every combination gets its own seed: level 3, difficulty 2 and seed 2 give 2032.
                Generate(level, difficulty, seed * 1000 + static_cast<uint64_t>(level * 10 + difficulty));
                const auto& events = World().Events;
                // Equal triggers are allowed, as the events of one wave share theirs.
                ASSERT_TRUE(std::is_sorted(events.begin(), events.end(), [](const auto& a, const auto& b) {
                    return a->TriggerZ < b->TriggerZ;
                }));
                std::map<uint8_t, float> lastOfClass;
                // Far enough below zero for the first wave of the group to pass the spacing check.
                // Both spacing records start afresh with each generated level.
                float lastOfGroup1 = -1e9f;
                for (const auto& [z, wave] : Waves()) {
                    ++wavesSeen;
                    EXPECT_EQ(std::fmod(z, 20.0f), 0);
                    EXPECT_GE(z, 0);
                    // 6240 is the last multiple of 20 below 6250, which is the level length less
                    // 750.
                    EXPECT_LE(z, 6240);
                    const uint8_t cls = wave[0]->Prototype->AIClass;
                    ++classesSeen[cls];
                    const TAIClassStringsRecord& row = *rows.at(cls);
                    // Level and distance on one scale, the one MinProgress and FirstAppearance
                    // use: halfway through level 3 is 3.5.
                    const float progress = z / 7000 + static_cast<float>(level);
                    EXPECT_EQ(row.RandomSpawn, 1);
                    EXPECT_GE(progress, row.MinProgress) << row.Name;
                    int carriers = 0;
                    for (TSpawnGameScriptEvent* e : wave) {
                        EXPECT_EQ(e->Prototype->AIClass, cls) << "one class a wave";
                        EXPECT_LE(e->Prototype->FirstAppearance, progress);
                        carriers += e->DropsPowerUp;
                    }
                    EXPECT_LE(carriers, 1) << row.Name;
                    if (lastOfClass.count(cls)) {
                        // Interval counts in units of 500, so an interval of 2 keeps waves of the
                        // class at least 1000 apart.
                        EXPECT_GE(z - lastOfClass[cls], row.Interval * 500) << row.Name;
                    }
                    lastOfClass[cls] = z;
                    // Classes in group 1 also keep their distance from each other, not just from
                    // waves of their own class.
                    if (row.Group == 1) {
                        EXPECT_GE(z - lastOfGroup1, 500) << row.Name;
                        lastOfGroup1 = z;
                    }
                    switch (cls) {
                    case 1:
                        ASSERT_EQ(wave.size(), 1u);
                        // The count grows by one every 1000 units: 8 at the start, 10 at z 2500,
                        // and the cap of 12 from z 4000 on.
                        EXPECT_EQ(wave[0]->Count, std::min(12, static_cast<int32_t>(z) / 1000 + 8));
                        EXPECT_TRUE(wave[0]->Param == 0 || wave[0]->Param == 1);
                        break;
                    case 2:
                    case 4:
                        ASSERT_EQ(wave.size(), 1u);
                        EXPECT_TRUE(wave[0]->Param == -40 || wave[0]->Param == 0 || wave[0]->Param == 40);
                        if (cls == 4) { EXPECT_EQ(carriers, 1) << "a sphere always carries"; }
                        break;
                    case 3:
                        ASSERT_EQ(wave.size(), 1u);
                        EXPECT_EQ(wave[0]->Param, 1);
                        break;
                    case 5:
                        // One event per alien here, unlike the classes above, which need a single
                        // event. Level 1 gives 7 and level 6 gives 22; the cap of 40 would first
                        // apply at level 12, beyond this loop.
                        EXPECT_EQ(static_cast<int32_t>(wave.size()), std::min(40, 3 * (level - 1) + 7));
                        for (TSpawnGameScriptEvent* e : wave) {
                            EXPECT_GE(e->Param, -40);
                            EXPECT_LE(e->Param, 39);
                        }
                        break;
                    // A class that gains random waves needs its own case here, or the test fails.
                    default:
                        ADD_FAILURE() << "class " << int(cls) << " has no random waves";
                    }
                }
            }
    // The checks above pass trivially when no wave turns up, so these totals make sure that enough
    // waves, and some of each class, were seen.
    EXPECT_GT(wavesSeen, 100);
    for (uint8_t cls : {1, 2, 3, 4, 5}) EXPECT_GT(classesSeen[cls], 0) << "class " << int(cls);
}

TEST_F(LevelGenTest, WavesGetDenserWithTheLevelAndTheDifficulty) {
    // Both means use the same six seeds, so the comparison gives the same result on every run.
    auto mean = [&](int32_t level, int32_t difficulty) {
        double total = 0;
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            Generate(level, difficulty, seed);
            total += static_cast<double>(Waves().size());
        }
        return total / 6;
    };
    double easy = mean(1, 0), hard = mean(6, 3);
    EXPECT_GT(easy, 5) << "density 1 to 5 over a level";
    EXPECT_GT(hard, easy * 1.5);
}

TEST_F(LevelGenTest, CandidatesAreTheClasssSpritesAllowedSoFarLessTheMostUsed) {
    TSpritePrototype* liner = Sprite("LINER");
    TSpritePrototype* late = testsupport::AddBoxSprite(*World().SpriteDatabase, "ALATELINER", 2, 1, 10, 3);
    TSpritePrototype* zed = testsupport::AddBoxSprite(*World().SpriteDatabase, "ZEDLINER", 2, 1, 10, 1);
    using List = std::vector<TSpritePrototype*>;
    // The order does not follow insertion: the late sprite was added after LINER, yet it comes
    // ahead of it once allowed.
    EXPECT_EQ(Form->CollectSpawnCandidates(1, 2.5f), (List{liner, zed}))
        << "bucket order; the late one not yet";
    // A sprite is allowed from the very progress at which it first appears, here exactly 3.
    EXPECT_EQ(Form->CollectSpawnCandidates(1, 3), (List{late, liner, zed}));
    zed->UsageCount = 2;
    liner->UsageCount = 2;
    EXPECT_EQ(Form->CollectSpawnCandidates(1, 2.5f), (List{zed})) << "the first of the most used drops out";
    liner->UsageCount = 0;
    // Now ZEDLINER alone has the highest use, so it is the one left out.
    EXPECT_EQ(Form->CollectSpawnCandidates(1, 2.5f), (List{liner}));
    late->FirstAppearance = 99;
    zed->FirstAppearance = 99;
    EXPECT_EQ(Form->CollectSpawnCandidates(1, 1.5f), (List{liner}));
    // Dropping the most used must not empty the list, or a class with one allowed sprite could not
    // be placed again after its first use.
    liner->UsageCount = 5;
    EXPECT_EQ(Form->CollectSpawnCandidates(1, 1.5f), (List{liner})) << "a lone candidate stays";
}

TEST_F(LevelGenTest, AWaveWithoutAllowedSpritesIsNotPlacedAndEmptyClassesCountAsPlaced) {
    // Starts from an empty list, so the size checks below count only what this test inserts.
    World().ClearEvents();
    TWaveValues values{};
    EXPECT_FALSE(Form->InsertSpawnEvent(4, values, 100, 2.0f)) << "the sphere first appears at 3.8";
    EXPECT_TRUE(World().Events.empty());
    testsupport::AddBoxSprite(*World().SpriteDatabase, "STRAFER", 2, 7);
    // The result tells whether the wave counts as placed, not whether an event was added: here it
    // is true and the list stays empty.
    EXPECT_TRUE(Form->InsertSpawnEvent(7, values, 100, 8));
    EXPECT_TRUE(World().Events.empty()) << "no alien of that class exists: no event";
    values[WaveParam] = 42;
    // The control event takes its parameter from the WaveParam slot and its trigger from the last
    // argument.
    EXPECT_TRUE(Form->InsertControlEvent(values, 4, 123));
    ASSERT_EQ(World().Events.size(), 1u);
    auto* control = dynamic_cast<TControlGameScriptEvent*>(World().Events[0].get());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Param, 42);
    EXPECT_EQ(control->TriggerZ, 123);
}

TEST_F(LevelGenTest, RandomWavesComeAtTheirRateForFixedSeeds) {
    // Waves per 500 units of the random stretch (0 to length - 750), over twenty
    // seeds each: the wave chance that grows while the level is short of its
    // density, and the small chance of a wave beyond it, set this rate. The
    // seeds are fixed, so the bands are narrow: without the growth level 1 gets
    // 1.68 and level 10 6.32; without the filler waves level 1 gets 1.76.
    struct Case {
        int32_t level, difficulty;
        double low, high;
    } cases[] = {{1, 1, 1.777, 1.807}, {3, 1, 2.57, 2.63}, {6, 2, 5.23, 5.35}, {10, 3, 6.34, 6.44}};
    for (const Case& c : cases) {
        size_t waves = 0;
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            Generate(c.level, c.difficulty, seed);
            waves += Waves().size();
        }
        // The stretch holds 6250 / 500 = 12.5 parts, so the total over twenty seeds is divided by
        // 250. For level 1 the band of 1.777 to 1.807 admits totals from 445 to 451 waves, so a
        // change in how the generator draws its random numbers can push a case out of its band.
        const double perStretch = static_cast<double>(waves) / 20 / ((7000 - 750) / 500.0);
        EXPECT_GE(perStretch, c.low) << "level " << c.level << ", difficulty " << c.difficulty;
        EXPECT_LE(perStretch, c.high) << "level " << c.level << ", difficulty " << c.difficulty;
    }
}
