/*
 * Gives world objects their sprite, placement, bounds, drawing, collision test and damage
 * handling. Assigning a sprite replaces the instance the object owns and then recomputes its
 * bounds, which the collision box is built from. Position, the sprite's variables and its first
 * attribute set feed both the OpenGL transform for drawing and the matrix that locates a datum on
 * the model. The same variables carry the shields: damage lowers them, and at zero the object is
 * marked dead and, if it has a model, hands an exploding copy to the game state.
 */
#include "world/BasicObject.h"

#include "assets/ACUtility.h"
#include "frame/Logger.h"
#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "world/Effects.h"
#include "world/GameState.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Angles are held in degrees, as glRotatef takes them, while the matrix helper is given radians:
// 90 becomes about 1.571.
void AxisRotation4(TMatrix4& m, float x, float y, float z, float degrees) {
    AxisAngleMatrix4({x, y, z}, m, degrees * kDegToRad);
}

} // namespace

// Sprite starts as an empty instance rather than null, because ApplyTransform and DatumPosition
// dereference it unchecked. Both also read Variables[0] to [2] without a size test, so any sprite
// used with them must have at least three.
TBasicOBject::TBasicOBject(TGameState* gameState)
    : GameState(gameState), Sprite(std::make_unique<TSpriteInstance>()) {}

TBasicOBject::~TBasicOBject() = default;

// Falls back to the raw type name when demangling fails. The demangler's buffer comes from malloc,
// so it is copied into the string before being freed; freeing null after a failure does nothing.
std::string TypeName(const std::type_info& Type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && readable) ? readable : Type.name();
    std::free(readable);
    return name;
}

std::string TBasicOBject::ClassName() const {
    return TypeName(typeid(*this));
}

bool TBasicOBject::HasModel() const { return Sprite && Sprite->Mesh; }

// Variables 0 to 2 are rotation angles and 3 is the shields. With fewer than four variables this
// reads 0 and SetShields does nothing.
float TBasicOBject::GetShields() const {
    if (!Sprite || Sprite->Variables.size() < 4) return 0;
    return Sprite->Variables[3];
}

void TBasicOBject::SetShields(float Value) {
    if (Sprite && Sprite->Variables.size() >= 4) Sprite->Variables[3] = Value;
}

// Corners 0 and 1 give the x range and 0 and 2 the z range, in either order. The whole object must
// be past an edge: with xHi 10 and Size.x 4, x = 12 still counts as on screen because its near
// side is exactly 10, while 12.5 is off.
bool TBasicOBject::IsOffScreen(float Margin) const {
    const auto& c = GameState->PlayCorners;
    float xa = c[0].x, xb = c[1].x, za = c[0].z, zb = c[2].z;
    float xLo = std::min(xa, xb) - Margin, xHi = std::max(xa, xb) + Margin;
    float zLo = std::min(za, zb) - Margin, zHi = std::max(za, zb) + Margin;
    return Position.x + Size.x / 2 < xLo || Position.x - Size.x / 2 > xHi || Position.z + Size.z / 2 < zLo ||
           Position.z - Size.z / 2 > zHi;
}

// With no rotation, Position (10, 0, 0), a model scale of 2 and a datum centre of (1, 0, 0), the
// centre scales to 2 and lands at x = 12. A null Datum gives Position itself, since rotation and
// scale leave the origin where it is.
void TBasicOBject::DatumPosition(const TACObject* Datum, TVector3& P) const {
    // Built outermost first; each product makes the new transform act before
    // those already in M, so the datum's centre is moved first and the
    // object's position last, as the drawing transform places it.
    TMatrix4 m, step;
    TranslationMatrix4(m, Position.x, Position.y, Position.z);
    const auto& v = Sprite->Variables;
    AxisRotation4(step, 0, 1, 0, v[0]);
    MultiplyMatrix4(m, step);
    AxisRotation4(step, 1, 0, 0, v[1]);
    MultiplyMatrix4(m, step);
    AxisRotation4(step, 0, 0, 1, v[2]);
    MultiplyMatrix4(m, step);
    if (HasModel() && !Sprite->Attributes.empty()) {
        const TACLocalAttributes& a = Sprite->Attributes[0];
        AxisRotation4(step, 0, 1, 0, a.RotationParent[0]);
        MultiplyMatrix4(m, step);
        AxisRotation4(step, 1, 0, 0, a.RotationParent[1]);
        MultiplyMatrix4(m, step);
        ScaleMatrix4(step, a.Scale[0], a.Scale[1], a.Scale[2]);
        MultiplyMatrix4(m, step);
    }
    if (Datum) {
        TranslationMatrix4(step, Datum->Centre[0], Datum->Centre[1], Datum->Centre[2]);
        MultiplyMatrix4(m, step);
    }
    TVector4 p{0, 0, 0, 1};
    VectorTimesMatrix4(p, m);
    P = {p.x, p.y, p.z};
}

int32_t TBasicOBject::ComputeBounds() {
    // A prototype without a model keeps the size its class gave.
    if (!HasModel() || Sprite->Attributes.empty()) return 0;
    const TMesh& mesh = *Sprite->Mesh;
    const TACLocalAttributes& a = Sprite->Attributes[0];
    TMatrix3 m, pitch;
    AxisAngleMatrix3({0, 1, 0}, m, a.RotationParent[0] * kDegToRad);
    AxisAngleMatrix3({1, 0, 0}, pitch, a.RotationParent[1] * kDegToRad);
    MultiplyMatrix3(m, pitch);
    TVector3 lo{mesh.MinX, mesh.MinY, mesh.MinZ}, hi{mesh.MaxX, mesh.MaxY, mesh.MaxZ};
    // Rotation can swap the two corners, hence the sorting below: a half turn about y takes x from
    // -1..3 to 1..-3, stored as -3..1. These bounds stay unscaled, and CollisionBox applies the
    // scale; Size has the scale but not the rotation.
    VectorTimesMatrix3(lo, m);
    VectorTimesMatrix3(hi, m);
    BoundsMin = {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::min(lo.z, hi.z)};
    BoundsMax = {std::max(lo.x, hi.x), std::max(lo.y, hi.y), std::max(lo.z, hi.z)};
    Size = {(mesh.MaxX - mesh.MinX) * a.Scale[0], (mesh.MaxY - mesh.MinY) * a.Scale[1],
            (mesh.MaxZ - mesh.MinZ) * a.Scale[2]};
    // The 0 keeps the extent from going negative when negative scales make the sides negative.
    MaxExtent = std::max({0.0f, Size.x, Size.y, Size.z});
    return 0;
}

int32_t TBasicOBject::SetSprite(const std::string& Name) {
    TSpriteDatabase* db = GameState ? GameState->SpriteDatabase.get() : nullptr;
    if (!db) return -1;
    TSpritePrototype* prototype = db->FindPrototype(Name);
    if (!prototype) {
        LoggerWin().Log("Sprite cannot be found in database.  Object:\"" + ClassName() + "\" SpriteName: \"" + Name +
                            "\"",
                        1);
        return -1;
    }
    return SetSpritePrototype(prototype);
}

// The old sprite is replaced only once the new one exists, so a failure leaves the object drawable
// as before. A null prototype is logged and returns 0; a failed instantiation returns -1.
int32_t TBasicOBject::SetSpritePrototype(TSpritePrototype* Prototype) {
    if (!Prototype) {
        LoggerWin().Log("Sprite prototype unassigned. Object:\"" + ClassName() + "\"", 1);
        return 0;
    }
    TSpriteDatabase* db = GameState ? GameState->SpriteDatabase.get() : nullptr;
    std::unique_ptr<TSpriteInstance> made = db ? db->CreateInstance(Prototype, 0)
                                               : std::make_unique<TSpriteInstance>(Prototype);
    if (!made) {
        LoggerWin().Log("Sprite instantiation failed.  Object:\"" + ClassName() + "\" SpriteName: \"" +
                            Prototype->Name + "\"",
                        1);
        return -1;
    }
    Sprite = std::move(made);
    ComputeBounds();
    return 0;
}

// Unlike SetSprite, this returns 0 even when the name is unknown or no instance could be made; the
// current sprite then stays.
int32_t TBasicOBject::SetSpriteCopy(const std::string& Name) {
    TSpriteDatabase* db = GameState ? GameState->SpriteDatabase.get() : nullptr;
    TSpritePrototype* prototype = db ? db->FindPrototype(Name) : nullptr;
    if (!prototype) {
        LoggerWin().Log("Sprite cannot be found in database.  Object:\"" + ClassName() + "\" SpriteName: \"" + Name +
                            "\"",
                        1);
        return 0;
    }
    if (std::unique_ptr<TSpriteInstance> made = db->CreateInstance(prototype, 1)) {
        Sprite = std::move(made);
        ComputeBounds();
    }
    return 0;
}

int32_t TBasicOBject::CopySprite(const TSpriteInstance* Instance) {
    if (!Instance) return -1;
    // The new instance is made before the old one goes: Instance may be our own.
    TSpriteDatabase* db = GameState ? GameState->SpriteDatabase.get() : nullptr;
    std::unique_ptr<TSpriteInstance> made;
    if (Instance->OwnsPrototype()) {
        // No prototype to share: the copy gets an empty one of its own, since
        // the source's goes with the source.
        made = std::make_unique<TSpriteInstance>();
    } else if (db) {
        made = db->CreateInstance(Instance->Prototype, 1);
    } else if (Instance->Prototype) {
        // Without a game database, a temporary one serves just to create the instance.
        TSpriteDatabase local(nullptr);
        made = local.CreateInstance(Instance->Prototype, 1);
    }
    if (!made) return -1;
    // Must come before the move below: if Instance is this object's own sprite, the move destroys
    // it.
    made->CopyVariables(*Instance);
    Sprite = std::move(made);
    ComputeBounds();
    return 0;
}

// Multiplies onto the current matrix without pushing it, so a caller drawing several objects has
// to save and restore it. OpenGL applies the last call to a vertex first: scale, then the model's
// rotations, the object's rotations and the translation. The modelview matrix must be the current
// one for ModelMatrix to record the result, which includes whatever transform was there before.
void TBasicOBject::ApplyTransform() {
    glTranslatef(Position.x, Position.y, Position.z);
    const auto& v = Sprite->Variables;
    if (v[0] != 0) glRotatef(v[0], 0, 1, 0);
    if (v[1] != 0) glRotatef(v[1], 1, 0, 0);
    if (v[2] != 0) glRotatef(v[2], 0, 0, 1);
    if (HasModel() && !Sprite->Attributes.empty()) {
        const TACLocalAttributes& a = Sprite->Attributes[0];
        if (a.RotationParent[0] != 0) glRotatef(a.RotationParent[0], 0, 1, 0);
        if (a.RotationParent[1] != 0) glRotatef(a.RotationParent[1], 1, 0, 0);
        if (a.RotationParent[2] != 0) glRotatef(a.RotationParent[2], 0, 0, 1);
        glScalef(a.Scale[0], a.Scale[1], a.Scale[2]);
    }
    glGetFloatv(GL_MODELVIEW_MATRIX, ModelMatrix.data());
}

void TBasicOBject::SetModelShading() {
    glShadeModel(GL_SMOOTH);
    // Set before the enable, which copies the current colour into the tracked material at once;
    // the default tracking would overwrite ambient as well as diffuse.
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    // The glScalef in ApplyTransform also changes the length of normals, which would distort the
    // lighting if they were not renormalised.
    glEnable(GL_NORMALIZE);
}

void TBasicOBject::Draw() {
    ApplyTransform();
    if (HasModel()) {
        SetModelShading();
        Sprite->Mesh->Draw(0, nullptr, Sprite->Attributes);
        return;
    }
    // No model: a flat rectangle of the object's size, centred on it.
    float colour[4] = {Colour.x, Colour.y, Colour.z, Colour.w};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, colour);
    float x0 = -Size.x / 2, x1 = Size.x / 2, z0 = -Size.z / 2, z1 = Size.z / 2;
    glBegin(GL_TRIANGLES);
    // Both triangles wind counter-clockwise seen from negative y, in agreement with this normal;
    // keep the vertex order if the sides change.
    glNormal3f(0, -1, 0);
    glVertex3f(x0, 0, z0);
    glVertex3f(x1, 0, z0);
    glVertex3f(x0, 0, z1);
    glVertex3f(x1, 0, z0);
    glVertex3f(x1, 0, z1);
    glVertex3f(x0, 0, z1);
    glEnd();
}

// The stored bounds take the model's scale and then the object's: Position.x 10, BoundsMax.x 2,
// model scale 1.5 and Scale.x 2 put the high side at 16. Without a model, Size is centred on
// Position and takes just the object's Scale.
void TBasicOBject::CollisionBox(TVector3& Lo, TVector3& Hi) const {
    if (HasModel() && !Sprite->Attributes.empty()) {
        const auto& s = Sprite->Attributes[0].Scale;
        Lo = {Position.x + BoundsMin.x * s[0] * Scale.x, Position.y + BoundsMin.y * s[1] * Scale.y,
              Position.z + BoundsMin.z * s[2] * Scale.z};
        Hi = {Position.x + BoundsMax.x * s[0] * Scale.x, Position.y + BoundsMax.y * s[1] * Scale.y,
              Position.z + BoundsMax.z * s[2] * Scale.z};
    } else {
        Lo = {Position.x - Size.x / 2 * Scale.x, Position.y - Size.y / 2 * Scale.y,
              Position.z - Size.z / 2 * Scale.z};
        Hi = {Position.x + Size.x / 2 * Scale.x, Position.y + Size.y / 2 * Scale.y,
              Position.z + Size.z / 2 * Scale.z};
    }
}

bool TBasicOBject::Collides(TBasicOBject* Other) {
    if (!Other || !IsCollidable() || !Other->IsCollidable()) return false;
    TVector3 sLo, sHi, oLo, oHi;
    CollisionBox(sLo, sHi);
    Other->CollisionBox(oLo, oHi);
    // Boxes must overlap on all three axes. The comparisons are strict, so boxes that merely touch
    // do not collide.
    return oHi.x > sLo.x && oLo.x < sHi.x && oHi.y > sLo.y && oLo.y < sHi.y && oHi.z > sLo.z && oLo.z < sHi.z;
}

void TBasicSpriteObject::Update(float dt) { Move(dt); }

void TBasicSpriteObject::Move(float dt) {}

// From shields of 30, a hit of 20 leaves 10; a second would give -10, which is stored as 0 and
// kills the object. A sprite with no shield variable reads 0, so its first hit kills.
bool TBasicSpriteObject::TakeDamage(TBasicOBject* Source, float Amount) {
    // Hits on an object already dead must not leave another exploding copy each.
    if (IsDead()) return true;
    SetShields(GetShields() - Amount);
    if (GetShields() > 0) return true;
    SetShields(0);
    Dead = 1;
    if (HasModel()) GameState->AddObject(TExplodingSprite::Of(*this));
    return true;
}

// Ends the object without the exploding copy that TakeDamage adds, and leaves the shields as they
// were.
void TBasicSpriteObject::Kill() { Dead = 1; }

// Adds the effect but does not mark the object dead. The explosion takes on the object's velocity,
// and its fields are set before the move, after which the local pointer is null.
void TBasicSpriteObject::Explode() {
    int32_t count = 3 + platform::Rng().Random(2);
    auto explosion = std::make_unique<TExplosion>(GameState, count, 2.0f, Size.x, Position);
    explosion->ParticleSpeed = static_cast<float>(10 + platform::Rng().Random(20));
    explosion->Velocity = Velocity;
    GameState->AddObject(std::move(explosion));
}
