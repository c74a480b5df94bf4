#include "world/ScriptEvents.h"

#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "world/Bosses.h"
#include "world/CheesewireBoss.h"
#include "world/GameState.h"
#include "world/MissileBoss.h"
#include "world/Nasties.h"
#include "world/Ship.h"
#include "world/typedefs.h"

#include <cmath>
#include <limits>
#include <type_traits>

TMessageGameScriptEvent::TMessageGameScriptEvent(const std::string& Text, float slideInTime, float restTime,
                                                 float flyOutTime)
    : TBaseGameScriptEvent(8), SlideInTime(slideInTime), RestTime(restTime), FlyOutTime(flyOutTime) {
    Lines[0] = Text;
    Lines[1].clear();
}

namespace {

int32_t RandInt(int32_t n) {
    return platform::Rng().Random(n);
}

// The steps every alien of a wave goes through after its construction.
class TWaveBuilder {
public:
    TWaveBuilder(TGameState& world, const TSpawnGameScriptEvent& event, float dt, float progress)
        : world_(world), event_(event), dt_(dt), progress_(progress) {}

    // The alien bound to the wave's sprite.
    template <class Alien> std::unique_ptr<Alien> Make() {
        auto alien = std::make_unique<Alien>(&world_);
        alien->SetSpritePrototype(event_.Prototype);
        return alien;
    }
    // Its flight path, made with the alien and the frame time.
    template <class Path, class... Extra> void Steer(TBasicNasty& alien, Extra... extra) {
        alien.Trajectory = std::make_unique<Path>(&alien, dt_, extra...);
        alien.Trajectory->FireStrength = event_.WeaponStrength;
    }
    // Placed, its shields scaled, the power-up given to the carrier, its
    // aggression set and handed to the world. A line alien draws its own
    // aggression between the event's value and 1.
    void Finish(std::unique_ptr<TBasicNasty> alien, float x, float z, bool carrier,
                bool ownAggression = false) {
        Place(*alien, x, z);
        if (carrier) {
            // With nothing that may be dropped, the carrier carries nothing.
            if (uint8_t type = world_.RandomPowerUp(progress_)) Carry(*alien, type);
        }
        Release(std::move(alien), ownAggression);
    }
    // A boss: in the middle, beyond the far edge, carrying the event's power-up.
    template <class Boss> void FinishBoss(std::unique_ptr<Boss> boss, float z) {
        Place(*boss, 0, z);
        if (event_.DropsPowerUp == 1) Carry(*boss, event_.BossPowerUpType);
        if constexpr (std::is_same_v<Boss, TCheesewireBoss>) {
            boss->BeamCount = Trunc(event_.Param);
            // The beams come from the model the wave's sprite bound.
            boss->FindDatums();
        }
        Release(std::move(boss), false);
    }

private:
    void Place(TBasicNasty& alien, float x, float z) {
        alien.Position.x = x;
        alien.Position.y = world_.Ship->Anchor.y;
        alien.Position.z = z;
        alien.SetShields(alien.GetShields() * event_.ShieldFactor);
    }
    static void Carry(TBasicNasty& alien, uint8_t type) {
        alien.CarriesPowerUp = 1;
        alien.PowerUpType = type;
    }
    void Release(std::unique_ptr<TBasicNasty> alien, bool ownAggression) {
        alien->Aggression = event_.Aggression;
        if (ownAggression) alien->Aggression = platform::Rng().RandomFloat() * (event_.Aggression - 1) + 1;
        alien->WeaponStrength = event_.WeaponStrength;
        world_.AddObject(std::move(alien));
    }

    TGameState& world_;
    const TSpawnGameScriptEvent& event_;
    float dt_;
    float progress_;
};

// One boss of the class, flying itself on a plain path.
template <class Boss> void SpawnBoss(TWaveBuilder& wave, float front) {
    auto boss = wave.Make<Boss>();
    wave.Steer<TBasicTrajectory>(*boss);
    wave.FinishBoss(std::move(boss), front);
}

} // namespace

int32_t Trunc(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

void TGameState::AddEvent(std::unique_ptr<TBaseGameScriptEvent> Event) {
    if (Event) Events.push_back(std::move(Event));
}

void TGameState::ClearEvents() {
    Events.clear();
}

void TGameState::SortEvents() {
    // An exchange sort: a list already in non-decreasing order sees no
    // exchange, so events sharing a trigger keep the order they were added in.
    const size_t n = Events.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (Events[j]->TriggerZ < Events[i]->TriggerZ) std::swap(Events[i], Events[j]);
}

int32_t TGameState::ExecuteEvent(TBaseGameScriptEvent* Event, float dt, float Progress) {
    if (!Event) return 0;
    if (auto* spawn = dynamic_cast<TSpawnGameScriptEvent*>(Event)) {
        SpawnWave(spawn, dt, Progress);
        return 0;
    }
    if (auto* control = dynamic_cast<TControlGameScriptEvent*>(Event)) {
        switch (control->Kind) {
        case EventAutoPilotBrake:
            if (Ship) Ship->AutoPilot = 1;
            return 0;
        case EventWaitForNoAliens:
            return NastyCount() != 0 ? 1 : 0;
        case EventAutoPilotAccelerate:
            if (Ship) Ship->AutoPilot = 2;
            return 0;
        case EventWait:
            // The event counts its own time down, so it serves one run only.
            if (control->Param > 0) {
                control->Param -= dt;
                return 1;
            }
            return 0;
        case EventCameraUp:
            CameraHeightChanging = 1;
            TargetCameraHeight = CameraHeight * (1 + control->Param / 100);
            return 0;
        case EventCameraDown:
            CameraHeightChanging = 1;
            TargetCameraHeight = CameraHeight / (1 + control->Param / 100);
            return 0;
        case EventRetreat:
            SetNastyMode(1);
            return 0;
        default:
            return 0;
        }
    }
    if (auto* message = dynamic_cast<TMessageGameScriptEvent*>(Event)) {
        ShowMessage(message->Lines[0], message->SlideInTime, message->RestTime, message->FlyOutTime);
        MessageLines[1] = message->Lines[1];
        MessageLines[2] = message->Lines[2];
        return 0;
    }
    if (auto* shake = dynamic_cast<TCameraShakeGameScriptEvent*>(Event)) {
        ShakeTimer = shake->Duration;
        ShakeClock = 0;
        ShakeAmplitude = shake->Magnitude;
    }
    return 0;
}

void TGameState::SpawnWave(TSpawnGameScriptEvent* Event, float dt, float Progress) {
    // A wave needs its sprite and a ship to arrive in front of.
    if (!Event || !Event->Prototype || !Ship) return;
    const TSpawnGameScriptEvent& e = *Event;
    const TShip& ship = *Ship;
    const float front = ship.Anchor.z + 1.5f * VisibleHeight; // beyond the far edge of the view
    const bool drops = e.DropsPowerUp == 1;
    TWaveBuilder wave(*this, e, dt, Progress);
    switch (e.Prototype->AIClass) {
    case 1: {
        // The line starts beyond one side edge and its members trail further out.
        const float z = ship.Anchor.z + 0.75f * VisibleHeight;
        // The range is only written inside the visible depths; elsewhere the
        // far edge's half-width stands.
        float left = -VisibleWidth / 2, right = VisibleWidth / 2;
        PlayfieldXRange(z, left, right);
        const int32_t carrier = drops ? RandInt(e.Count) : -1;
        const bool fromMinusX = e.Param == 0;
        for (int32_t i = 0; i < e.Count; ++i) {
            auto alien = wave.Make<TNasty1>();
            wave.Steer<TCrossScreen>(*alien, fromMinusX ? 1 : -1);
            float offset = (right - left) / 1.5f + 2 * static_cast<float>(i) * alien->MaxExtent;
            wave.Finish(std::move(alien), fromMinusX ? -offset : offset, z, i == carrier, true);
        }
        break;
    }
    case 2:
        // Rows of 3, 2 and 1, each centred on Param + 7.5.
        for (int32_t r = 3; r >= 1; --r)
            for (int32_t j = 1; j <= r; ++j) {
                auto alien = wave.Make<TNastySquadron>();
                wave.Steer<TDeltaSquadron>(*alien);
                alien->SetShields(30);
                float x = e.Param - 7.5f * static_cast<float>(r) + 15 * static_cast<float>(j);
                wave.Finish(std::move(alien), x, front + 15 * static_cast<float>(r),
                            drops && r == 3 && j == 2);
            }
        break;
    case 3: {
        const int32_t count = Trunc(e.Param);
        const int32_t carrier = drops ? RandInt(count) : -1;
        for (int32_t i = 0; i < count; ++i) {
            auto alien = wave.Make<TNastySpinningHomer>();
            wave.Steer<TClumsyHoming>(*alien);
            wave.Finish(std::move(alien), 0, front + 40 * static_cast<float>(i), i == carrier);
        }
        break;
    }
    case 4: {
        auto alien = wave.Make<TNastySphere>();
        wave.Steer<TSlowJuggernaut>(*alien);
        wave.Finish(std::move(alien), e.Param, front, drops);
        break;
    }
    case 5: {
        auto alien = wave.Make<TNastyFly>();
        wave.Steer<TFly>(*alien);
        alien->Velocity = {0, 0, 0};
        wave.Finish(std::move(alien), e.Param, front, drops);
        break;
    }
    case 10:
        SpawnBoss<TNastyBoss>(wave, front);
        break;
    case 11:
        SpawnBoss<TNastyBoss2>(wave, front);
        break;
    case 12:
        SpawnBoss<TCheesewireBoss>(wave, front);
        break;
    case 13:
        SpawnBoss<TMissileBoss>(wave, front);
        break;
    default:
        break; // the classes with no alien of their own spawn nothing
    }
    // Every wave announces itself with one of the second-layer sounds.
    const int32_t r = RandInt(1000);
    PlaySound(SecondLayerSounds[r < 300 ? 0 : r < 600 ? 1 : 2], 0);
}

uint8_t TGameState::RandomPowerUp(float Progress) {
    const float level = Config ? static_cast<float>(Config->Level) : 0.0f;
    const bool spareLives = Ship && Ship->Lives > 2;
    std::array<uint8_t, std::tuple_size_v<decltype(TPowerUpData)>> types{};
    int32_t count = 0;
    for (const TPowerUpDataRecord& row : TPowerUpData) {
        if (row.MinLevel == 0 || row.MinLevel > level) continue;
        if (row.PowerUpType == 4 && spareLives) continue; // no extra life while three or more are left
        types[static_cast<size_t>(count++)] = row.PowerUpType;
    }
    // The game form takes the levels from the sprite file, so nothing may
    // qualify: then there is nothing to drop.
    if (count == 0) return 0;
    return types[static_cast<size_t>(RandInt(count))];
}
