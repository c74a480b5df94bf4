/*
 * Flies, damages and draws the player's ship and keeps its payload list. Move takes the step, then
 * runs the autopilot, the cooldowns, the shield drift and the launchers, which it refills through
 * LoadMissile. Draw turns that state into glows and docked missiles. A glow leaves the OpenGL
 * matrix scaled, so Draw saves the ship's matrix once and reloads it before each glow.
 */
#include "world/Ship.h"

#include "assets/ACUtility.h"
#include "assets/TextureManager.h"
#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "world/Effects.h"
#include "world/FaceNormal.h"
#include "world/GameState.h"
#include "world/Missiles.h"

#include <GL/gl.h>
#include <algorithm>
#include <array>

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The whole-sprite pose of an instance; an instance without one reads as unposed.
const TACLocalAttributes& WholeSprite(const TSpriteInstance& sprite) {
    static const TACLocalAttributes unposed;
    return sprite.Attributes.empty() ? unposed : sprite.Attributes[0];
}

// An additive glow quad from (x0, y0) to (x1, y1) in the plane z, corners sent
// from the (-, -) one round, with the unit normal of C, B, A.
void GlowQuad(const TGameTexture& texture, float x0, float y0, float x1, float y1, float z,
              const float colour[4], float scale) {
    const TVector3 a{x0, y0, z}, b{x1, y0, z}, c{x1, y1, z}, d{x0, y1, z};
    TVector3 n;
    TriangleNormal(c, b, a, n);
    // With the depth test off, the glow shows over whatever is already drawn. The test comes back
    // on at the end, but blending stays on for the caller.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4fv(colour);
    glBindTexture(GL_TEXTURE_2D, texture.GLTexture);
    // Scales the quad's place as well as its size: at 0.2 a corner at x = 10 lands at 2.
    if (scale != 1) glScalef(scale, scale, scale);
    glBegin(GL_QUADS);
    const TVector3* corners[4] = {&a, &b, &c, &d};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(uv[i][0], uv[i][1]);
        glNormal3f(n.x, n.y, n.z);
        glVertex3f(corners[i]->x, corners[i]->y, corners[i]->z);
    }
    glEnd();
    glShadeModel(GL_SMOOTH);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
}

void RotateUnlessZero(float degrees, float x, float y, float z) {
    if (degrees != 0) glRotatef(degrees, x, y, z);
}

} // namespace

TShip::TShip(TGameState* gameState) : TBasicSpriteObject(gameState) {
    RearCannon = 0;
    RearSweep = 0;
    RearSweepStep = 0;
}

// Defined here, where Missiles.h is included: the header only declares THomingMissile, and its
// unique_ptr needs the whole type to delete one.
TShip::~TShip() = default;

void TShip::Move(float dt) {
    auto& v = Sprite->Variables;
    // The ship's own velocity is turned by twice its yaw.
    TVector3 step{Velocity.x * dt, Velocity.y * dt, Velocity.z * dt};
    RotateVectorY(step, 2 * v[0] * kDegToRad);
    VectorAdd(Position, step, Position);

    // The forward speed changes by 20 a second, so braking from 60 takes 3 seconds. The step was
    // taken above, so a new speed first moves the ship on the next call. Nothing in Move leaves
    // state 3.
    if (AutoPilot == 1) {
        Velocity.z -= 20 * dt;
        if (Velocity.z < 0) {
            Velocity.z = 0;
            AutoPilot = 3;
        }
    } else if (AutoPilot == 2) {
        Velocity.z += 20 * dt;
        if (Velocity.z > CruiseVelocity.z) {
            Velocity.z = CruiseVelocity.z;
            AutoPilot = 0;
        }
    }
    Position.x = std::clamp(Position.x, -100.0f, 100.0f);
    // Anchor takes the full step even when Position was held at the edge: with Position at 100 and
    // Anchor at 80, a step of 5 brings Anchor to 85.
    VectorAdd(Anchor, step, Anchor);
    Anchor.x = std::clamp(Anchor.x, -100.0f, 100.0f);

    // Fire cooldowns drain at 200 a second, so 100 lasts half a second; RearCooldown is in plain
    // seconds.
    for (float& cooldown : FireCooldowns) cooldown = std::max(0.0f, cooldown - 200 * dt);
    RearCooldown = std::max(0.0f, RearCooldown - dt);

    float shields = GetShields();
    // Shields drift to 100 without passing it: 90 takes 10 seconds at 1 a second, and 130 takes 10
    // seconds at 3 a second.
    if (shields < 100)
        shields = std::min(100.0f, shields + dt);
    else if (shields > 100)
        shields = std::max(100.0f, shields - 3 * dt);
    SetShields(shields);

    // A docked missile freezes its launcher's reload; launching lets it run.
    for (int32_t side = 0; side < 2; ++side) {
        // Type 0 loads nothing. The 1.2 seconds that LoadMissile answers run only once the slot is
        // empty again; a launcher whose time is already 0 docks its missile on the first call.
        if (LoadedMissiles[side] || MissileTypes[side] == 0) continue;
        MissileReloads[side] -= dt;
        if (MissileReloads[side] <= 0) MissileReloads[side] = LoadMissile(MissileTypes[side], side);
    }
}

float TShip::LoadMissile(uint8_t MissileType, int32_t Side) {
    if (Side < 0 || Side > 1) return 1.2f;
    auto missile = std::make_unique<THomingMissile>(GameState, false);
    missile->Phase = 0;
    // A docking offset from the ship; the launch makes it a world position.
    missile->Position = {Side == 0 ? -3.0f : 3.0f, -0.5f, 0};
    missile->Sprite->Variables[0] = Sprite->Variables[0];
    missile->Velocity = {Velocity.x, Velocity.y, Velocity.z + 100};
    missile->LaunchSpeed = Velocity.z + 100;
    missile->Lifetime = 5;
    missile->SingleHit = 1;
    switch (MissileType) {
    case 7:
        missile->Damage = 50;
        break;
    case 9:
        missile->Damage = 150;
        break;
    case 11:
        missile->Damage = 400;
        break;
    default:
        missile->Damage = 200;
        break;
    }
    // Filling the slot deletes any missile still docked in it.
    LoadedMissiles[Side] = std::move(missile);
    return 1.2f;
}

bool TShip::TakeDamage(TBasicOBject* Source, float Amount) {
    // A ship already destroyed this frame must not lose a second life.
    if (IsDead()) return true;
    SetShields(GetShields() - Amount);
    // Shields of exactly 0 mean destruction: a hit of 30 on 30 costs a life, while on 31 it leaves
    // 1 and just plays the sound.
    if (GetShields() > 0) {
        GameState->PlaySound(HitSound, 0);
        return true;
    }
    Dead = 1;
    Lives -= 1;
    // Only a model can burst apart; a ship without one just explodes.
    std::unique_ptr<TExplodingSprite> burst = HasModel() ? TExplodingSprite::Of(*this) : nullptr;
    auto explosion = std::make_unique<TExplosion>(GameState, 4, 2.0f, Size.x, Position);
    explosion->ParticleSpeed = 15;
    explosion->Velocity = Velocity;
    GameState->AddObject(std::move(explosion));
    if (burst) GameState->AddObject(std::move(burst));
    GameState->PlaySound(CrunchSound, 0);
    return true;
}

void TShip::DrawEngineGlow(bool Big, float X, float Y, float Z) {
    // The random part makes the glow flicker. A draw of 0.5 with Big gives h = 2.5, which the
    // scale of 0.2 brings down to 0.5.
    const float h = (Big ? 2.0f : 1.0f) + platform::Rng().RandomFloat();
    if (!GlowTexture) return;
    static constexpr float big[4] = {1, 0.5f, 0, 0.5f}, small[4] = {1, 0, 0, 0.5f};
    GlowQuad(*GlowTexture, X - h, Y - h, X + h, Y + h, Z, Big ? big : small, 0.2f);
}

void TShip::Draw() {
    ApplyTransform();
    if (HasModel()) Sprite->Mesh->Draw(0, nullptr, Sprite->Attributes);
    std::array<float, 16> frame;
    glGetFloatv(GL_MODELVIEW_MATRIX, frame.data());
    glEnable(GL_COLOR_MATERIAL);

    // Reverse thrust wins over forward: the glows move to the opposite end and stay small.
    if (ThrustBack == 0) {
        glLoadMatrixf(frame.data());
        DrawEngineGlow(ThrustForward != 0, Size.z, -Size.x / 10, 0);
        glLoadMatrixf(frame.data());
        DrawEngineGlow(ThrustForward != 0, Size.z, Size.x / 10, 0);
    } else {
        glLoadMatrixf(frame.data());
        DrawEngineGlow(false, -Size.z, -Size.x / 10, 0);
        glLoadMatrixf(frame.data());
        DrawEngineGlow(false, -Size.z, Size.x / 10, 0);
    }

    const float shields = GetShields();
    if (shields > 100) {
        glLoadMatrixf(frame.data());
        const float h = 2 + platform::Rng().RandomFloat() / 5;
        // The glow strengthens with the excess: 150 shields give an alpha of 0.35, 200 give 0.7.
        const float colour[4] = {0.5f, 0.5f, 1.0f, (shields - 100) / 100 * 0.7f};
        if (GlowTexture) GlowQuad(*GlowTexture, -h, -h, h, h, 0, colour, 1);
    }
    if (SelectedPayloadType == 16 && PlasmaCharge > 0) {
        glLoadMatrixf(frame.data());
        // Before the flicker, g is 0.5 at half charge and 1 at full.
        const float g = (1 + platform::Rng().RandomFloat() / 5) * PlasmaCharge / PlasmaChargeMax;
        static constexpr float colour[4] = {0, 1, 0, 0.5f};
        if (GlowTexture) GlowQuad(*GlowTexture, -1.2f - g, -g, -1.2f + g, g, 0, colour, 1);
    }

    // Docked missiles are in no list: the ship draws them from the camera's view.
    const TACLocalAttributes& pose = WholeSprite(*Sprite);
    const auto& sv = Sprite->Variables;
    for (const auto& missile : LoadedMissiles) {
        if (!missile || !missile->Sprite->Mesh) continue;
        const auto& mv = missile->Sprite->Variables;
        const TACLocalAttributes& missilePose = WholeSprite(*missile->Sprite);
        // OpenGL applies these to the mesh from the last call to the first: the missile is posed
        // and scaled, turned, moved to its dock offset, then turned and moved with the ship. The
        // offset must stay between the two sets of turns, or the missile wouldn't swing round with
        // the ship.
        glLoadMatrixf(GameState->ViewMatrix.data());
        glTranslatef(Position.x, Position.y, Position.z);
        RotateUnlessZero(1.5f * sv[0], 0, 1, 0);
        RotateUnlessZero(sv[1], 1, 0, 0);
        RotateUnlessZero(sv[2], 0, 0, 1);
        glTranslatef(missile->Position.x, missile->Position.y, missile->Position.z);
        RotateUnlessZero(1.5f * mv[0], 0, 1, 0);
        RotateUnlessZero(mv[1], 1, 0, 0);
        RotateUnlessZero(mv[2], 0, 0, 1);
        glRotatef(pose.RotationParent[0], 0, 1, 0);
        glRotatef(pose.RotationParent[1], 1, 0, 0);
        glScalef(missilePose.Scale[0], missilePose.Scale[1], missilePose.Scale[2]);
        glRotatef(missilePose.RotationParent[0] - 90, 0, 1, 0);
        glRotatef(missilePose.RotationParent[1], 1, 0, 0);
        missile->Sprite->Mesh->Draw(0, nullptr, missile->Sprite->Attributes);
    }
    glEnable(GL_COLOR_MATERIAL);
}

void TShip::ClearInventory() {
    Inventory.clear();
}

bool TShip::AddInventoryItem(uint8_t ItemType, uint8_t Family, int32_t Count) {
    for (auto& item : Inventory) {
        if (item->ItemType != ItemType || item->Family != Family) continue;
        // One more charge whatever the pickup holds; an unlimited item stays so.
        if (Count > 0 && item->Count > 0) item->Count += 1;
        return false;
    }
    Inventory.push_back(std::make_unique<TInventoryItem>(ItemType, Family, Count));
    return true;
}
