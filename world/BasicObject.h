#pragma once
// The root of every game thing: position, velocity, size, colour, one sprite
// instance, the bounding box from its model, its transform and box collision;
// and the per-frame protocol of the moving things.
#include "frame/DotMath.h"
#include "world/typedefs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

class TGameState;
class TSpriteInstance;
class TSpritePrototype;
class TACObject;

// A class's name as the log lines give it ("TNasty1").
std::string TypeName(const std::type_info& Type);

class TBasicOBject {
public:
    explicit TBasicOBject(TGameState* gameState);
    virtual ~TBasicOBject();
    TBasicOBject(const TBasicOBject&) = delete;
    TBasicOBject& operator=(const TBasicOBject&) = delete;

    virtual void Draw();
    virtual bool Collides(TBasicOBject* Other);

    float GetShields() const;
    void SetShields(float Value);
    bool IsOffScreen(float Margin) const;
    void DatumPosition(const TACObject* Datum, TVector3& P) const;
    int32_t ComputeBounds();
    // Binds the named prototype with a shared model; 0, or -1 when there is no
    // database, no such sprite, or no instance could be made.
    int32_t SetSprite(const std::string& Name);
    // 0, or -1 when no instance could be made (the old one stays).
    int32_t SetSpritePrototype(TSpritePrototype* Prototype);
    // Binds the named prototype with a model of its own.
    int32_t SetSpriteCopy(const std::string& Name);
    // Replaces Sprite by an own-model instance of Instance's prototype with its variable values.
    int32_t CopySprite(const TSpriteInstance* Instance);
    void ApplyTransform();
    // The shading every model of the world is drawn with: smooth, its
    // materials' colours as the diffuse colour, normals rescaled after the
    // object's scale.
    static void SetModelShading();
    // The box the overlap test uses: the model's turned box scaled by the
    // whole-sprite and the object's scale, or Size about Position without a model.
    void CollisionBox(TVector3& Lo, TVector3& Hi) const;

    TGameState* GameState;
    TVector3 Position;
    TVector3 Velocity;
    TVector3 Size;
    float MaxExtent = 0;
    TVector3 BoundsMin;
    TVector3 BoundsMax;
    TVector4 Colour;
    std::unique_ptr<TSpriteInstance> Sprite;
    uint8_t Category = ocOther; // a TObjectCategory, set when the game state lists the object
    uint8_t Collidable = 1;
    bool IsCollidable() const { return Collidable != 0; }
    TVector3 Scale{1, 1, 1};
    std::array<float, 16> ModelMatrix{};
    float MaxShields = 0;

protected:
    // The object's class name for log lines ("TNasty1").
    std::string ClassName() const;
    bool HasModel() const;
};

class TBasicSpriteObject : public TBasicOBject {
public:
    using TBasicOBject::TBasicOBject;

    virtual void Update(float dt);
    virtual void Move(float dt);
    virtual bool TakeDamage(TBasicOBject* Source, float Amount);
    virtual void Kill();
    virtual void Explode();

    uint8_t Dead = 0;
    // Dead and Collidable are flags: any value but 0 is set.
    bool IsDead() const { return Dead != 0; }
};
