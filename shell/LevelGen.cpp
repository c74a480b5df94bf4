/*
 * Builds a level's script: GenerateLevel lays out the scenery, carries the ship back to the start
 * of the track and has GenerateEvents fill the game state's event list. That method walks the
 * track in steps of 20 units, rolls at each step for a wave, and ends with the boss sequence.
 * Level, difficulty and distance set a wave's strength through one array of values, which the
 * insert methods copy into events. The list must be sorted before play, because the frame loop
 * reads it front to back.
 */
#include "shell/LevelGen.h"

#include "platform/Random.h"
#include "shell/Main.h"
#include "sprites/SpriteScripter.h"
#include "world/Objects.h"
#include "world/Terrain.h"
#include "world/typedefs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The exponents act on the level number, so at level 1 the rows share a shield base of 1 and drift
// apart later: at level 4 it is 4^0.875, about 3.4, in the first row and 4^1.25, about 5.7, in the
// last.
constexpr std::array<TDifficultyFactors, 4> kDifficulties = {{
    {0.7f, 0.75f, 1.2f, 0.5f, 1},
    {0.8f, 0.8f, 0.25f, 1, 1},
    {1, 1.5f, 0.1f, 2, 2},
    {1, 2, 0.1f, 5, 5},
}};

float Rnd() {
    return platform::Rng().RandomFloat();
}
int32_t RandInt(int32_t n) {
    return platform::Rng().Random(n);
}

float Power(double base, double exponent) {
    return static_cast<float>(std::pow(base, exponent));
}

} // namespace

TDifficultyFactors DifficultyFactors(int32_t difficulty) {
    return kDifficulties[static_cast<size_t>(std::clamp(difficulty, 0, 3))];
}

// GenerateEvents reads the form's Config member, not this parameter, so callers must pass the
// form's own configuration.
void TGameForm::GenerateLevel(TGameLevelConfiguration& Config) {
    TGameState& g = *GameState;
    GenerateScenery(g, Config);
    if (TShip* ship = g.Ship) {
        if (Config.Level == 1) {
            ship->Position.z = -750;
            ship->Anchor = ship->Position;
        } else {
            // Everything moves back to the start of the track; the ship keeps
            // its place ahead of the anchor, which takes the ship's x and y.
            float offset = ship->Position.z - ship->Anchor.z;
            // With the ship at z 7260 and its anchor at 7250, offset is 10 and the shift is -8010;
            // the anchor ends at -750 and the ship at -740. The offset has to be read before these
            // lines overwrite both positions.
            g.ShiftObjects(-750.0 - ship->Position.z);
            ship->Position.z = -750;
            ship->Anchor = ship->Position;
            ship->Position.z = -750 + offset;
        }
    }
    platform::Rng().Randomize();
    GenerateEvents();
}

namespace {

// The end of the level: every event at one trigger, run in the order added;
// the boss is the level's of the four in turn.
void AddLevelEnd(TGameForm& form, TWaveValues values, int32_t level, float Len, float bossShield) {
    const float L = static_cast<float>(level);
    const float zE = Len - 500;
    const float progressE = zE / Len + L;
    // Levels 1 to 4 give cases 0 to 3 and level 5 starts again at 0. Level 0 would give -1, which
    // matches no case and brings no boss.
    const int32_t boss = (level - 1) % 4;
    form.InsertControlEvent(values, EventAutoPilotBrake, zE);
    form.InsertControlEvent(values, EventRetreat, zE);
    values[WaveShieldFactor] = bossShield;
    switch (boss) {
    case 0:
        form.InsertSpawnEvent(10, values, zE, progressE);
        break;
    case 1:
        values[WaveParam] = 30;
        form.InsertControlEvent(values, EventCameraUp, zE);
        values[WaveParam] = static_cast<float>(level / 4 + 1); // the beam count
        form.InsertSpawnEvent(12, values, zE, progressE);
        break;
    case 2:
        form.InsertSpawnEvent(13, values, zE, progressE);
        break;
    case 3:
        form.InsertSpawnEvent(11, values, zE, progressE);
        break;
    default:
        break;
    }
    // ProcessGameEvents stays on an event until ExecuteEvent returns 0, so an event that is still
    // waiting holds back those queued behind it.
    form.InsertControlEvent(values, EventWaitForNoAliens, zE);
    values[WaveParam] = 1;
    form.InsertControlEvent(values, EventWait, zE);
    form.InsertControlEvent(values, EventAutoPilotAccelerate, zE);
    if (boss == 1) {
        values[WaveParam] = 30;
        form.InsertControlEvent(values, EventCameraDown, zE);
    }
}

} // namespace

void TGameForm::GenerateEvents() {
    TGameState& g = *GameState;
    g.ClearEvents();
    std::vector<int32_t> recentWaves; // z of the waves placed within the last 500 units
    const int32_t level = Config->Level;
    const float L = static_cast<float>(level);
    const float Len = Config->LevelLength;

    const TDifficultyFactors f = DifficultyFactors(Shell().Difficulty);
    g.HomingVsBossFactor = f.HomingVsBossFactor;

    const float shieldBase = Power(L, 1.25 * f.ShieldExponent);
    const float bossShield = Power(L, 1.3 * f.BossShieldExponent);
    const float shieldSlope = (Rnd() / 3 + 0.3f) / Len;
    const float aggressionValue = Power(L - 1, 1.1 * f.AggressionExponent);
    const float weaponStrengthValue = Power(L, 1.15);
    const float extraBase = Rnd() + 1;
    const float extraSlope = 0.25f / Len;
    // With a density factor of 5 at level 2, a draw of 0.5 gives 5 + 1 = 6 waves wanted within the
    // last 500 units. The slope adds nearly 4 more by the end of the level.
    const float densityBase = static_cast<float>(std::min(12, Trunc(Rnd() * L * f.Density) + 1));
    const float densitySlope = 4 / Len;

    std::array<float, TAIClassStrings.size()> classNext{};
    std::array<float, GroupFactors.size()> groupNext{};
    const float zEnd = Len - 250 - 500;
    float q = 0.3f; // grows while the level has fewer recent waves than its density asks for
    TWaveValues values{};
    for (float z = 0; z < zEnd; z += 20) {
        values[WaveShieldFactor] = shieldBase + shieldSlope * z;
        values[WaveAggression] = aggressionValue;
        values[WaveWeaponStrength] = weaponStrengthValue;
        values[WaveExtraFactor] = extraBase + extraSlope * z;
        values[WaveDensity] = densityBase + densitySlope * z;

        const int32_t n = Trunc(values[WaveDensity]) - static_cast<int32_t>(recentWaves.size());
        float chance;
        // With two waves missing and q at 0.3 the chance is 0.6. A placed wave drops q to 0.1;
        // each step short of the target then raises it by 3.7 percent, which doubles it in about
        // 19 steps, or 380 units.
        if (n > 0) {
            chance = static_cast<float>(n) * q;
            q *= 1.037f;
        } else {
            // A level that has its waves can still get another, but rarely: 0.01 when the count
            // matches the target, 0.005 with one too many.
            chance = 0.01f / static_cast<float>(std::abs(n) + 1);
        }
        // The whole part is the level and the fraction the way through it, so the middle of level
        // 3 is 3.5. MinProgress and FirstAppearance are compared on this scale.
        const float progress = z / Len + L;
        if (Rnd() < chance) {
            bool placed = false;
            // A pick that fails a test uses up one of the 15 tries, so a step may end without a
            // wave; q then keeps its value instead of falling to 0.1.
            for (int32_t attempt = 0; attempt < 15 && !placed; ++attempt) {
                const int32_t k = RandInt(static_cast<int32_t>(TAIClassStrings.size()));
                const TAIClassStringsRecord& row = TAIClassStrings[static_cast<size_t>(k)];
                const size_t group = static_cast<size_t>(row.Group);
                if (row.AIClass == 0 || row.RandomSpawn != 1 || progress < row.MinProgress ||
                    z < classNext[static_cast<size_t>(k)] || z < groupNext[group])
                    continue;
                placed = InsertSpawnEvent(row.AIClass, values, z, progress);
                // The class and its group wait their interval even when no
                // sprite of the class could be had here.
                classNext[static_cast<size_t>(k)] = row.Interval * 500 + z;
                groupNext[group] = GroupFactors[group] * 500 + z;
            }
            if (placed) {
                recentWaves.push_back(Trunc(z));
                q = 0.1f;
            }
        }
        // Goes backwards so that an erase does not shift entries still to be checked. A wave at
        // 100 leaves the list at step 620.
        for (size_t i = recentWaves.size(); i-- > 0;)
            if (z - 500 > static_cast<float>(recentWaves[i]))
                recentWaves.erase(recentWaves.begin() + static_cast<std::ptrdiff_t>(i));
    }

    AddLevelEnd(*this, values, level, Len, bossShield);
    // The sort has to keep events of equal TriggerZ in the order added, since the whole boss
    // sequence shares one trigger.
    g.SortEvents();
    g.NextEvent = 0;
}

bool TGameForm::InsertControlEvent(const TWaveValues& Values, uint8_t Kind, float TriggerZ) {
    auto event = std::make_unique<TControlGameScriptEvent>(Kind);
    event->TriggerZ = TriggerZ;
    event->Param = Values[WaveParam];
    GameState->AddEvent(std::move(event));
    return true;
}

// The pointers belong to the sprite database and are valid only while it lives. Without a database
// the list is empty, which InsertSpawnEvent reports as false.
std::vector<TSpritePrototype*> TGameForm::CollectSpawnCandidates(uint8_t AIClass, float Progress) {
    std::vector<TSpritePrototype*> candidates;
    TSpriteDatabase* db = GameState->SpriteDatabase.get();
    if (!db) return candidates;
    for (const auto& bucket : db->Buckets)
        for (const auto& prototype : bucket)
            if (prototype->AIClass == AIClass && !(prototype->FirstAppearance > Progress))
                candidates.push_back(prototype.get());
    if (candidates.size() >= 2) {
        // The most used sprite of the class sits this wave out.
        size_t most = 0;
        // Starting at 0 with a strict comparison keeps the whole list when no sprite has been
        // used, and picks the first of equals: counts 2, 5, 5 drop the second.
        int32_t count = 0;
        for (size_t i = 0; i < candidates.size(); ++i)
            if (candidates[i]->UsageCount > count) {
                count = candidates[i]->UsageCount;
                most = i;
            }
        if (count > 0) candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(most));
    }
    return candidates;
}

// The add lambda makes an event from the values and hands it to the game state, then the switch
// sets what differs by class. Events that win their roll become carriers, and one carrier is drawn
// at the end, so a call marks at most one event to drop a power-up.
bool TGameForm::InsertSpawnEvent(uint8_t AIClass, const TWaveValues& Values, float TriggerZ, float Progress) {
    std::vector<TSpritePrototype*> candidates = CollectSpawnCandidates(AIClass, Progress);
    if (candidates.empty()) return false;
    std::vector<TSpawnGameScriptEvent*> carriers;
    auto add = [&]() {
        auto event = std::make_unique<TSpawnGameScriptEvent>();
        TSpawnGameScriptEvent* e = event.get();
        e->TriggerZ = TriggerZ;
        e->Prototype = candidates[static_cast<size_t>(RandInt(static_cast<int32_t>(candidates.size())))];
        e->ShieldFactor = Values[WaveShieldFactor];
        e->Aggression = Values[WaveAggression];
        e->WeaponStrength = Values[WaveWeaponStrength];
        e->ExtraFactor = Values[WaveExtraFactor];
        GameState->AddEvent(std::move(event));
        return e;
    };
    auto maybeCarrier = [&](TSpawnGameScriptEvent* e, float chance) {
        if (Rnd() < chance) carriers.push_back(e);
    };
    switch (AIClass) {
    case 1: {
        TSpawnGameScriptEvent* e = add();
        // Gives 8 near the start, 10 at z 2500, and 12 from z 4000 on.
        e->Count = std::min(12, Trunc(TriggerZ) / 1000 + 8);
        e->Param = static_cast<float>(RandInt(2));
        maybeCarrier(e, 0.6f);
        break;
    }
    case 2: {
        TSpawnGameScriptEvent* e = add();
        e->Param = static_cast<float>(40 * (RandInt(3) - 1));
        maybeCarrier(e, 0.6f);
        break;
    }
    case 3: {
        TSpawnGameScriptEvent* e = add();
        e->Param = 1; // one homer
        maybeCarrier(e, 0.3f);
        break;
    }
    case 4: {
        TSpawnGameScriptEvent* e = add();
        e->Param = static_cast<float>(40 * (RandInt(3) - 1));
        carriers.push_back(e);
        break;
    }
    case 5: {
        // Gives 7 at level 1, 10 at level 2 and the cap of 40 from level 12 on. Each one is an
        // event of its own, with its own sprite and Param, at the same trigger.
        const int32_t flies = std::min(40, 3 * (Config->Level - 1) + 7);
        for (int32_t i = 0; i < flies; ++i) {
            TSpawnGameScriptEvent* e = add();
            e->Param = static_cast<float>(RandInt(80) - 40);
            maybeCarrier(e, 0.2f);
        }
        break;
    }
    case 10:
    case 11:
    case 12:
    case 13: {
        TSpawnGameScriptEvent* e = add();
        e->DropsPowerUp = 1;
        e->BossPowerUpType = 4; // an extra life
        e->Param = Values[WaveParam];
        break;
    }
    default:
        break; // the classes without aliens of their own make no event, yet count as placed
    }
    if (!carriers.empty())
        carriers[static_cast<size_t>(RandInt(static_cast<int32_t>(carriers.size())))]->DropsPowerUp = 1;
    return true;
}
