/*
 * Keeps the game world's objects in four live lists and works out which part of the play plane and
 * the floor the camera sees. AddObject picks an object's list from its class, UpdateObjects runs
 * the lists in turn, and the kill methods only raise Dead, leaving the object where it is. Ship is
 * a plain pointer: its object belongs to Others while listed and to UnlistedShip otherwise, and
 * SetNewShip, RelistShip and FreeShip keep the two in step. ComputeViewVolume has to run before
 * PlayfieldXRange, which reads the corners it stores.
 */
#include "world/GameState.h"

#include "assets/TextureManager.h"
#include "frame/Logger.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "sound/SoundMixer.h"
#include "sprites/SpriteScripter.h"
#include "world/Objects.h"
#include "world/typedefs.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;

// Sets capacity only: the lists start empty and may still grow past these sizes.
void ReserveLists(TGameState& g) {
    g.PlayerWeapons.reserve(1000);
    g.EnemyWeapons.reserve(2000);
    g.Nasties.reserve(1000);
    g.Others.reserve(1000);
}

} // namespace

TGameState::TGameState(const std::string& basePath, int32_t SoundRate) : BasePath(basePath) {
    LoggerWin().Log("Game Engine Base Path: \"" + BasePath + "\"", 0);
    ReserveLists(*this);
    // A rate of zero or less leaves Mixer null; PlaySound and SoundLength test for that.
    if (SoundRate > 0) Mixer = CreateSoundMixer(SoundRate);
    Textures = std::make_unique<TTextureManager>(BasePath);
    SetState(Constructed);
    NukeTimer = 0;
    HomingVsBossFactor = 0.1f;
}

TGameState::~TGameState() {
    ClearScenery();
    // The objects go before the sprite database and the textures, which have to outlive them.
    for (TObjectList* list : {&SpareObjects, &PlayerWeapons, &EnemyWeapons, &Nasties, &Others}) {
        for (auto& obj : *list) obj.reset();
        list->clear();
    }
    UnlistedShip.reset();
    // Ship owns nothing; a listed ship was already freed with Others, so the pointer is only
    // cleared.
    Ship = nullptr;
    ClearEvents();
    Textures.reset();
    Mixer.reset();
    SoundCache.clear();
    SpriteDatabase.reset();
}

void TGameState::SetState(uint8_t Value) {
    State = Value;
    FramesInState = 0;
}

// Unlike SetState, the frame count runs on across the change.
void TGameState::SetStateOnly(uint8_t Value) { State = Value; }

void TGameState::CountFrame() { ++FramesInState; }

void TGameState::ClearScenery() { Scenery.clear(); }

// SpareObjects and an unlisted ship keep their z; the sum is made in double and narrowed once.
void TGameState::ShiftObjects(double DZ) {
    for (TObjectList* list : {&PlayerWeapons, &EnemyWeapons, &Nasties, &Others})
        for (auto& obj : *list) obj->Position.z = static_cast<float>(obj->Position.z + DZ);
}

TBasicSpriteObject* TGameState::AddObject(std::unique_ptr<TBasicSpriteObject> Obj) {
    if (!Obj) return nullptr;
    TBasicSpriteObject* obj = Obj.get();
    // Ships, power-ups and objects of no class tested below all stay in Others and differ only by
    // Category.
    TObjectList* list = &Others;
    if (dynamic_cast<TBasicNasty*>(obj)) {
        obj->Category = ocAlien;
        list = &Nasties;
    } else if (auto* weapon = dynamic_cast<TBasicWeapon*>(obj)) {
        obj->Category = ocWeapon;
        // IsEnemy is read here once, so it must be set before the weapon is added; a later change
        // does not move it to the other list.
        list = weapon->IsEnemy != 0 ? &EnemyWeapons : &PlayerWeapons;
    } else if (dynamic_cast<TShip*>(obj)) {
        obj->Category = ocShip;
    } else if (dynamic_cast<TPowerup*>(obj)) {
        obj->Category = ocPowerUp;
    } else {
        obj->Category = ocOther;
    }
    // The shields at the moment of filing become the maximum, so they must be set beforehand.
    // Relisting a ship takes its maximum afresh.
    obj->MaxShields = obj->GetShields();
    list->push_back(std::move(Obj));
    return obj;
}

int32_t TGameState::NastyCount() const { return static_cast<int32_t>(Nasties.size()); }

// Degrees with 0 along +z and 90 along +x, so x = sin and z = cos of the result. For V = (1, 0, 1)
// atan2 gives -135, and adding 180 makes 45. With z at 0 the answer comes from the sign of x, and
// a zero vector answers 90.
float TGameState::HeadingOf(const TVector3& V) {
    if (V.z == 0) return V.x >= 0 ? 90.0f : 270.0f;
    return static_cast<float>(std::atan2(-static_cast<double>(V.x), -static_cast<double>(V.z)) * 180.0 / kPi + 180.0);
}

// Casts four corner rays, 30 degrees to either side and 30 degrees above and below the pitch, onto
// two level planes. Pitch is in degrees and has to lie strictly between 30 and 150 with the camera
// above the plane, or sin(q) reaches zero or changes sign. At pitch 90 and height 100 the corners
// lie about 66.7 from the camera in x and 57.7 in z.
void TGameState::ComputeViewVolume(const TVector3& camera, float Pitch) {
    const double p = Pitch * kDegToRad;
    struct Ray {
        double s, q;
    };
    const double side = 30 * kDegToRad, tilt = 30 * kDegToRad;
    const Ray corners[4] = {{-side, p + tilt}, {side, p + tilt}, {-side, p - tilt}, {side, p - tilt}};
    auto meet = [&](double planeY, std::array<TVector3, 4>& out, TVector3& centre) {
        const double h = camera.y - planeY;
        for (int i = 0; i < 4; ++i) {
            const double s = corners[i].s, q = corners[i].q;
            out[static_cast<size_t>(i)] = {static_cast<float>(camera.x - h * std::tan(s) / std::sin(q)),
                                           static_cast<float>(planeY),
                                           static_cast<float>(camera.z - h * std::cos(q) / std::sin(q))};
        }
        centre = {camera.x, static_cast<float>(planeY), static_cast<float>(camera.z - h * std::cos(p) / std::sin(p))};
    };
    meet(0.0, PlayCorners, PlayCentre);
    // FloorDepth must be set before this call; a later change needs the volume computed again.
    meet(FloorDepth, FloorCorners, FloorCentre);
    // The width is taken along the edge of corners 0 and 1; at pitches other than 90 the opposite
    // edge has a different width.
    VisibleWidth = std::fabs(PlayCorners[0].x - PlayCorners[1].x);
    VisibleHeight = std::fabs(PlayCorners[0].z - PlayCorners[2].z);
    FloorWidth = std::fabs(FloorCorners[0].x - FloorCorners[1].x);
    FloorHeight = std::fabs(FloorCorners[0].z - FloorCorners[2].z);
}

void TGameState::UpdateObjects(float dt) {
    int32_t bosses = 0;
    float shields = 0, maxShields = 0;
    for (TObjectList* list : {&PlayerWeapons, &EnemyWeapons, &Nasties, &Others}) {
        // Objects appended during this pass wait for the next frame; the list
        // may grow (and move its storage), so every visit re-reads it by index.
        const size_t count = list->size();
        // The count is taken once, so an Update must not erase from the list being walked.
        for (size_t i = 0; i < count; ++i) {
            TBasicSpriteObject* obj = (*list)[i].get();
            obj->Update(dt);
            obj = (*list)[i].get();
            if (obj->Sprite) obj->Sprite->Update(dt);
            if (list == &Nasties && dynamic_cast<TBasicBoss*>(obj)) {
                shields += obj->GetShields();
                maxShields += obj->MaxShields;
                ++bosses;
            }
        }
    }
    BossCount = bosses;
    // With no boss left the two shield totals keep their last values; BossCount tells whether they
    // are current.
    if (bosses > 0) {
        BossShields = shields;
        BossMaxShields = maxShields;
    }
}

void TGameState::AnimateScenery(float dt) {
    for (size_t i = 0; i < Scenery.size(); ++i)
        if (Scenery[i]->Sprite) Scenery[i]->Sprite->Update(dt);
}

void TGameState::KillAllObjects() {
    for (TObjectList* list : {&PlayerWeapons, &EnemyWeapons, &Nasties, &Others})
        for (auto& obj : *list) obj->Dead = 1;
}

void TGameState::KillAllWeapons() {
    for (TObjectList* list : {&PlayerWeapons, &EnemyWeapons})
        for (auto& obj : *list) obj->Dead = 1;
}

void TGameState::PlayfieldXRange(float Z, float& Left, float& Right) const {
    // Outside the visible depth Left and Right are not written, so the caller must give them
    // values first.
    if (Z < PlayCorners[2].z || Z > PlayCorners[0].z) return;
    // Interpolates along the edge from corner 3 to corner 1, then mirrors the result about x = 0.
    // Halfway in z, corner values of -100 and -50 give w = -75.
    float w = PlayCorners[3].x +
              (PlayCorners[1].x - PlayCorners[3].x) * (Z - PlayCorners[2].z) / (PlayCorners[0].z - PlayCorners[2].z);
    Left = -w;
    Right = w;
}

void TGameState::ShowMessage(const std::string& Text, float SlideInTime, float RestTime, float FlyOutTime) {
    MessageLines[0] = platform::UpperCase(Text);
    MessageLines[1].clear();
    MessageStart = platform::Clock().TickCount();
    // Stored as running end times, not durations: 0.5, 2 and 0.5 become 0.5, 2.5 and 3.
    MessageTimes = {SlideInTime, SlideInTime + RestTime, SlideInTime + RestTime + FlyOutTime};
}

void TGameState::SetFlashColours(const TVector4& Colour1, const TVector4& Colour2) {
    FlashColours[0] = Colour1;
    FlashColours[1] = Colour2;
}

int32_t TGameState::PowerUpIndex(uint8_t PowerUpType) const { return FindPowerUpRow(PowerUpType); }

void TGameState::SetNastyMode(uint8_t Mode) {
    for (auto& obj : Nasties)
        if (auto* nasty = dynamic_cast<TBasicNasty*>(obj.get())) nasty->Mode = Mode;
}

void TGameState::SetNewShip(std::unique_ptr<TShip> NewShip) {
    FreeShip();
    // The pointer is taken before the move below empties NewShip.
    Ship = NewShip.get();
    UnlistedShip = std::move(NewShip);
}

void TGameState::RelistShip() {
    // Only ownership moves, so Ship stays valid; the emptied UnlistedShip is what makes ShipListed
    // true.
    if (UnlistedShip) AddObject(std::move(UnlistedShip));
}

void TGameState::FreeShip() {
    if (Ship && !UnlistedShip) {
        // Listed: take it out of Others and free it.
        for (size_t i = 0; i < Others.size(); ++i)
            if (Others[i].get() == Ship) {
                Others.erase(Others.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    UnlistedShip.reset();
    Ship = nullptr;
}

