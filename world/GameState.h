#pragma once
// The game world: the object lists, the camera, the visible area of the play
// plane and the scenery floor, the ship, the level's timed events, the
// textures, the sounds and the on-screen message.
#include "frame/DotMath.h"
#include "world/LoadResults.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBasicOBject;
class TBasicSpriteObject;
class TBaseGameScriptEvent;
class TSpawnGameScriptEvent;
class TGameLevelConfiguration;
class TGameSound;
class TShip;
class TSoundMixer;
class TSpriteDatabase;
class TSpritePrototype;
class TTextureManager;

// The game state values.
enum TGameStateValue : uint8_t {
    Loading = 0,
    Constructed = 1,
    AttractSetup = 2,
    Title = 3,
    LogoLeaving = 4,
    TextScroller = 5,
    KeyScreen = 6,
    NewGameScreen = 7,
    Playing = 8,
    RespawnWait = 9,
    ShipDestroyed = 10,
    GameOverSetup = 11,
    GameOver = 12,
    Paused = 13,
    NextLevel = 14,
    FireHeld = 15,
    DifficultyChoice = 16,
};

using TObjectList = std::vector<std::unique_ptr<TBasicSpriteObject>>;

class TGameState {
public:
    TGameState(const std::string& BasePath, int32_t SoundRate);
    ~TGameState();
    TGameState(const TGameState&) = delete;
    TGameState& operator=(const TGameState&) = delete;

    void SetState(uint8_t Value);
    void SetStateOnly(uint8_t Value);
    void CountFrame();
    void ClearScenery();
    void ShiftObjects(double DZ);
    // Files the object by class; the world owns it from then on. Answers the object.
    TBasicSpriteObject* AddObject(std::unique_ptr<TBasicSpriteObject> Obj);
    int32_t NastyCount() const;
    static float HeadingOf(const TVector3& V);
    void ComputeViewVolume(const TVector3& CameraPos, float Pitch);
    void UpdateObjects(float dt);
    void AnimateScenery(float dt);
    void KillAllObjects();
    void KillAllWeapons();
    void PlayfieldXRange(float Z, float& Left, float& Right) const;
    void ShowMessage(const std::string& Text, float SlideInTime, float RestTime, float FlyOutTime);
    void SetFlashColours(const TVector4& Colour1, const TVector4& Colour2);
    int32_t PowerUpIndex(uint8_t PowerUpType) const;
    void SetNastyMode(uint8_t Mode);

    // Asset loading and the sound cache.
    // Each answers lrLoaded or the failure it met (the texture list and the
    // sound cache log its detail first).
    TLoadResult LoadSprites();
    TLoadResult LoadTextures();
    TLoadResult PrecacheSounds();
    TGameSound* GetSound(const std::string& Name);
    int32_t PlaySound(TGameSound* Sound, float Delay);
    float SoundLength(TGameSound* Sound);

    // Collisions and removal of the dead.
    void DetectCollisions(float dt);
    void RemoveDeadObjects(float dt);
    // Damages the aliens and the ship inside Radius, falling off linearly from Centre.
    void BlastDamage(const TVector3& Centre, float Radius, float Damage);
    // True when the ray from Origin along the unit vector Dir meets the sphere ahead of Origin.
    bool RayHitsSphere(const TVector3& Origin, const TVector3& Dir, const TVector3& Centre,
                       float Radius) const;

    // Timed level events.
    void AddEvent(std::unique_ptr<TBaseGameScriptEvent> Event);
    void ClearEvents();
    // Ascending by trigger; events with equal triggers keep their order when
    // the list is already in order.
    void SortEvents();
    // Performs the event: 1 while it is still pending, 0 when it is done.
    int32_t ExecuteEvent(TBaseGameScriptEvent* Event, float dt, float Progress);
    void SpawnWave(TSpawnGameScriptEvent* Event, float dt, float Progress);
    // The power-up type a wave's carrier drops; 0 when no power-up may be dropped.
    uint8_t RandomPowerUp(float Progress);

    void CollectPowerUp(uint8_t PowerUpType);

    // The ship: Ship always names the current ship, listed in Others while it is
    // alive; while it is out of the lists the world keeps it here.
    void SetNewShip(std::unique_ptr<TShip> NewShip);
    // Lists the unlisted ship again (the respawn); nothing when it is listed.
    void RelistShip();
    void FreeShip();
    bool ShipListed() const { return Ship && !UnlistedShip; }

    std::string BasePath;
    uint8_t State = 0;
    std::array<TVector3, 4> PlayCorners{};
    TVector3 PlayCentre;
    float VisibleWidth = 0;
    float VisibleHeight = 0;
    std::array<TVector3, 4> FloorCorners{};
    TVector3 FloorCentre;
    float FloorWidth = 0;
    float FloorHeight = 0;
    std::array<float, 16> ViewMatrix{};
    float RespawnTimer = 0;
    float BlinkTimer = 0;
    float FloorDepth = 0;
    std::vector<std::unique_ptr<TBasicOBject>> Scenery;
    TObjectList SpareObjects;
    TObjectList PlayerWeapons;
    TObjectList EnemyWeapons;
    TObjectList Nasties;
    TObjectList Others;
    TVector3 CameraPos;
    float CameraHeight = 0;
    float CameraPitch = 0;
    float CameraYaw = 0;
    float ShakeTimer = 0;
    TVector3 ShakeOffset;
    float ShakeClock = 0;
    float ShakeAmplitude = 0;
    float SideHoldTime = 0;
    int32_t SideHoldKey = 0;
    uint8_t CameraHeightChanging = 0;
    float TargetCameraHeight = 0;
    TShip* Ship = nullptr;
    int32_t NextEvent = 0;
    std::vector<std::unique_ptr<TBaseGameScriptEvent>> Events;
    std::unique_ptr<TSpriteDatabase> SpriteDatabase; // made by LoadSprites; outlives every object of the world
    std::unique_ptr<TTextureManager> Textures;
    std::unique_ptr<TSoundMixer> Mixer;
    std::vector<std::unique_ptr<TGameSound>> SoundCache;
    uint32_t MessageStart = 0;
    std::array<std::string, 3> MessageLines;
    std::array<float, 3> MessageTimes{};
    std::array<TVector4, 2> FlashColours{};
    TGameSound* PowerupSound = nullptr;
    int32_t FramesInState = 0;
    int32_t BossCount = 0;
    float BossShields = 0;
    float BossMaxShields = 0;
    TGameLevelConfiguration* Config = nullptr; // made by the game form, never freed by the world
    std::array<TGameSound*, 2> FirstLayerSounds{};
    std::array<TGameSound*, 3> SecondLayerSounds{};
    float NukeTimer = 0;
    std::array<TSpritePrototype*, 2> AlienManPrototypes{};
    float HomingVsBossFactor = 0;

    std::unique_ptr<TShip> UnlistedShip;
};
