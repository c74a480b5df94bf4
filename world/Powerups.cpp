#include "world/Powerups.h"

#include "assets/ACUtility.h"
#include "assets/TextureManager.h"
#include "sprites/SpriteScripter.h"
#include "world/FaceNormal.h"
#include "world/GameState.h"
#include "world/Pods.h"
#include "world/Ship.h"
#include "world/typedefs.h"

#include <GL/gl.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

TPowerup::TPowerup(TGameState* gameState, uint8_t powerUpType) : TBasicSpriteObject(gameState) {
    PowerUpType = powerUpType;
    Size.x = 6;
    Size.z = 6;
    const int32_t row = FindPowerUpRow(powerUpType);
    const char* named = row >= 0 ? TPowerUpData[static_cast<size_t>(row)].SpriteName : nullptr;
    const std::string sprite = named && *named ? named : "defaultpowerup";
    // Without a sprite database there is nothing to look up (a world being
    // built, or a test): the power-up keeps its plain size.
    if (gameState && gameState->SpriteDatabase) SetSpriteCopy(sprite);
    if (gameState && gameState->Textures) HaloTexture = gameState->Textures->FindTexture("haloeffect");
    Lifetime = 10;
}

void TPowerup::Move(float dt) {
    const auto& corners = GameState->PlayCorners;
    float vx = 0;
    if (Position.x < 0.95f * corners[2].x)
        vx = 10;
    else if (Position.x > 0.95f * corners[3].x)
        vx = -10;
    Velocity = {vx, 0, 25};
    Position = {Position.x + Velocity.x * dt, Position.y + Velocity.y * dt, Position.z + Velocity.z * dt};
    Lifetime -= dt;
    if (Lifetime < 0) Dead = 1;
}

namespace {

// The switches, blending, texture and colour that the halo changes, put back
// as they were once it is drawn: the model over it is then drawn as it would
// be without a halo, solid and lit as before rather than added onto what lies
// below with the halo's blending.
class THaloStateGuard {
public:
    THaloStateGuard() {
        for (size_t i = 0; i < Switches.size(); ++i) on_[i] = glIsEnabled(Switches[i]);
        glGetIntegerv(GL_BLEND_SRC, &blendSrc_);
        glGetIntegerv(GL_BLEND_DST, &blendDst_);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode_);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        glGetFloatv(GL_CURRENT_COLOR, colour_.data());
    }
    ~THaloStateGuard() {
        for (size_t i = 0; i < Switches.size(); ++i) {
            if (on_[i])
                glEnable(Switches[i]);
            else
                glDisable(Switches[i]);
        }
        glBlendFunc(static_cast<GLenum>(blendSrc_), static_cast<GLenum>(blendDst_));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode_);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
        glColor4fv(colour_.data());
    }
    THaloStateGuard(const THaloStateGuard&) = delete;
    THaloStateGuard& operator=(const THaloStateGuard&) = delete;

private:
    static constexpr std::array<GLenum, 4> Switches = {GL_BLEND, GL_LIGHTING, GL_DEPTH_TEST, GL_TEXTURE_2D};
    std::array<GLboolean, 4> on_{};
    GLint blendSrc_ = GL_ONE, blendDst_ = GL_ZERO, envMode_ = GL_MODULATE, texture_ = 0;
    std::array<GLfloat, 4> colour_{};
};

// A throbbing green ring in the play plane around the power-up's place.
void DrawHalo(const TVector3& at, const TVector3& size, float lifetime, const TGameTexture& texture) {
    THaloStateGuard guard;
    glPushMatrix();
    glTranslatef(at.x, at.y, at.z);
    // The ring of the halo texture lies at 0.7 of its half-size:
    // a half-size of the model's whole extent rings the model with a gap.
    const float pulse = 1 + 0.1f * std::sin(lifetime * 6);
    const float h = std::max({size.x, size.z, 6.0f}) * pulse, hx = h, hz = h;
    // Counter-clockwise seen from the camera above, so back-face culling keeps it.
    const TVector3 a{-hx, 0, hz}, b{hx, 0, hz}, c{hx, 0, -hz}, d{-hx, 0, -hz};
    TVector3 n;
    TriangleNormal(a, b, c, n);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, texture.GLTexture);
    // Fades out over the last two seconds, so a pick-up about to vanish shows it.
    const float alpha = 0.2f + 0.4f * std::clamp(lifetime / 2, 0.0f, 1.0f);
    glColor4f(0, 1, 0, alpha);
    glBegin(GL_QUADS);
    const TVector3* corners[4] = {&a, &b, &c, &d};
    static constexpr float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(uv[i][0], uv[i][1]);
        glNormal3f(n.x, n.y, n.z);
        glVertex3f(corners[i]->x, corners[i]->y, corners[i]->z);
    }
    glEnd();
    glPopMatrix();
}

} // namespace

void TPowerup::Draw() {
    // A pick-up in play sits on a throbbing green halo so that it stands out
    // from the shots and the scenery; the Payload Bay's models (never listed
    // as power-ups) show the plain model.
    if (Category == ocPowerUp && HaloTexture) DrawHalo(Position, Size, Lifetime, *HaloTexture);
    glPushMatrix();
    ApplyTransform();
    if (HasModel()) Sprite->Mesh->Draw(0, nullptr, Sprite->Attributes);
    glPopMatrix();
}

namespace {

// The rank of a type within its family; 0 for a type without a row (an empty launcher).
int32_t PowerLevel(uint8_t type) {
    const int32_t row = FindPowerUpRow(type);
    return row < 0 ? 0 : TPowerUpData[static_cast<size_t>(row)].PowerLevel;
}

uint8_t Family(uint8_t type) {
    const int32_t row = FindPowerUpRow(type);
    return row < 0 ? 0 : TPowerUpData[static_cast<size_t>(row)].Family;
}

// Cannons compare by their rows' places in the table.
void UpgradeCannonByRow(TShip& ship, uint8_t type) {
    if (FindPowerUpRow(ship.CannonType) >= FindPowerUpRow(type)) return;
    ship.CannonType = type;
    ship.FireRate = 1;
    ship.CannonBoost = 0;
}

void FitMissileLauncher(TShip& ship, uint8_t type) {
    const int32_t level = PowerLevel(type);
    for (int32_t side = 0; side < 2; ++side) {
        if (PowerLevel(ship.MissileTypes[side]) >= level) continue;
        // A missile already docked stays; the next one, of the new type, loads at once.
        ship.MissileTypes[side] = type;
        ship.MissileReloads[side] = 0;
        return;
    }
}

void FitPod(TGameState& world, TShip& ship, int32_t level) {
    const int32_t a = ship.Pods[0] ? ship.Pods[0]->Level : -1;
    const int32_t b = ship.Pods[1] ? ship.Pods[1]->Level : -1;
    int32_t side = -1;
    if (b >= a && a < level)
        side = 0;
    else if (a >= b && b < level)
        side = 1;
    if (side < 0) return;
    if (TPod* pod = ship.Pods[side]) {
        pod->SetLevel(level);
        return;
    }
    auto pod = std::make_unique<TPod>(&world, level, side);
    ship.Pods[side] = pod.get();
    world.AddObject(std::move(pod));
}

void Apply(TGameState& world, TShip& ship, uint8_t type) {
    switch (type) {
    case puSingleCannon:
    case puDualCannon:
        UpgradeCannonByRow(ship, type);
        break;
    case puRechargeBoost:
        ship.FireRate = std::min(3.0f, ship.FireRate * 1.25f);
        break;
    case puExtraLife:
        ship.Lives += 1;
        break;
    case puShieldOverdrive:
        ship.SetShields(200);
        break;
    case puShieldBoost: {
        const float shields = ship.GetShields();
        ship.SetShields(std::min(shields > 100 ? 200.0f : 100.0f, shields + 20));
        break;
    }
    case puHomingMissile1:
    case puHomingMissile2:
    case puHomingMissile3:
        FitMissileLauncher(ship, type);
        break;
    case puQuadCannon:
        if (PowerLevel(type) > PowerLevel(ship.CannonType)) {
            ship.CannonType = type;
            ship.FireRate = 1;
            ship.CannonBoost = 0;
        }
        break;
    case puCannonBooster:
        ship.CannonBoost = 1;
        break;
    case puThunderbolt1:
    case puThunderbolt2:
    case puThunderbolt3:
    case puThunderbolt4:
        if (PowerLevel(type) > PowerLevel(ship.SpreadType)) ship.SpreadType = type;
        break;
    case puPlasmaCharge:
        ship.AddInventoryItem(type, Family(type), 0);
        break;
    case puAreaMine:
        ship.AddInventoryItem(type, Family(type), 20);
        break;
    case puNuke:
        ship.AddInventoryItem(type, Family(type), 1);
        break;
    case puPod:
    case puPodDualCannon:
    case puPodEnhanced:
        FitPod(world, ship, type - puPod);
        break;
    case puAerialBombs:
    case puHiExAerialBombs:
        ship.AddInventoryItem(type, Family(type), 5);
        break;
    case puSpeedControl1:
        ship.TopSpeedFactor = 1.2f;
        ship.AccelFactor = 1.5f;
        break;
    case puSpeedControl2:
        ship.TopSpeedFactor = 1.4f;
        ship.AccelFactor = 2;
        break;
    case puSpeedControl3:
        ship.TopSpeedFactor = 1.6f;
        ship.AccelFactor = 2.5f;
        break;
    case puRearCannon1:
    case puRearCannon2:
    case puRearCannon3:
        if (ship.RearCannon != puNone) break;
        ship.RearCannon = type;
        ship.RearSweep = 0;
        ship.RearSweepStep = 1;
        ship.RearCooldown = 0.5f;
        break;
    default:
        break;
    }
}

} // namespace

void TGameState::CollectPowerUp(uint8_t PowerUpType) {
    if (Ship) Apply(*this, *Ship, PowerUpType);
    for (const TPowerUpDataRecord& row : TPowerUpData) {
        if (row.PowerUpType != PowerUpType) continue;
        SetFlashColours({0.2f, 0.2f, 1.0f, 0.5f}, {1.0f, 1.0f, 1.0f, 0.5f});
        ShowMessage(row.Name, 0.3f, 1.0f, 0.3f);
    }
    PlaySound(PowerupSound, 0);
}
