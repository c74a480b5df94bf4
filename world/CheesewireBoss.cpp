/*
 * Adds four sweeping beams to the shared boss machine. Move charges a timer, quickest while the
 * boss is charging at the ship; when it passes 1 the beams nearest to use are switched on by
 * giving them seconds to live, and the boss is sent back to its station. Those remaining times
 * decide both what Collides tests and what Draw shows. The emitters are datum objects in the
 * boss's mesh, opposite ones two places apart in the array, and the beams are used only if all
 * four were found.
 */
#include "world/CheesewireBoss.h"

#include "assets/ACUtility.h"
#include "assets/TextureManager.h"
#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "world/FaceNormal.h"
#include "world/GameState.h"
#include "world/Missiles.h"
#include "world/Ship.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace {

float Rand() {
    return platform::Rng().RandomFloat();
}
int32_t RandInt(int32_t n) {
    return platform::Rng().Random(n);
}

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Works in double to keep the squares and their sum accurate.
double Distance(const TVector3& a, const TVector3& b) {
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The state drawing routines of the game leave behind for the next object.
void RestoreShading() {
    // Lighting and the depth mask are not touched here, so callers put those back themselves.
    glShadeModel(GL_SMOOTH);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
}

} // namespace

// The sprite must be bound before the datums are looked up in its mesh. Without a game state or
// its textures the texture pointers are not assigned here, and the drawing routines skip a null
// one.
TCheesewireBoss::TCheesewireBoss(TGameState* gameState) : TBasicBoss(gameState) {
    StartMachine();
    BeamAngle = 0;
    BeamTimer = 0;
    RotationRate = 45;
    LaserSound = gameState ? gameState->GetSound("megalaser") : nullptr;
    if (gameState && gameState->Textures) {
        BeamTexture = gameState->Textures->FindTexture("cheesewire");
        GlowTexture = gameState->Textures->FindTexture("gaussianbomb");
    }
    SetSprite("bigcheese");
    FindDatums();
    BeamTimes = {0, 0, 0, 0};
}

// The pointers belong to the mesh, so they must be looked up again whenever the sprite is
// replaced. Entry 0 is "_DATUMlaser1" and entry 3 is "_DATUMlaser4".
void TCheesewireBoss::FindDatums() {
    Datums = {};
    if (!Sprite || !Sprite->Mesh) return;
    for (size_t i = 0; i < Datums.size(); ++i)
        Datums[i] = Sprite->Mesh->FindObject("_DATUMlaser" + std::to_string(i + 1));
}

// One missing emitter disables all beams, because a beam takes its direction from the opposite
// emitter.
bool TCheesewireBoss::HasBeams() const {
    return std::all_of(Datums.begin(), Datums.end(), [](const TACObject* d) { return d != nullptr; });
}

// The body's box is tested first and counts for any object; the beams hit only the ship.
bool TCheesewireBoss::Collides(TBasicOBject* Other) {
    if (TBasicOBject::Collides(Other)) return true;
    if (!Other || !Collidable || !Other->Collidable || !HasBeams()) return false;
    if (!dynamic_cast<TShip*>(Other)) return false;
    TVector3 lo, hi;
    Other->CollisionBox(lo, hi);
    const TVector3 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    // The ship is treated as a sphere whose radius is the mean of its box's three sides: 6 by 3 by
    // 3 gives 4.
    const float radius = ((hi.x - lo.x) + (hi.y - lo.y) + (hi.z - lo.z)) / 3;
    for (size_t i = 0; i < Datums.size(); ++i) {
        if (BeamTimes[i] <= 0) continue;
        TVector3 a, b;
        DatumPosition(Datums[i], a);
        // Emitters 0 and 2 are a pair, as are 1 and 3.
        DatumPosition(Datums[(i + 2) % 4], b);
        // The beam points away from the opposite datum; two datums at one
        // place give it no direction, and such a beam hits nothing.
        const double length = Distance(a, b);
        if (!(length > 0) || !std::isfinite(length)) continue;
        const TVector3 dir{float((a.x - b.x) / length), float((a.y - b.y) / length),
                           float((a.z - b.z) / length)};
        if (GameState->RayHitsSphere(a, dir, centre, radius)) return true;
    }
    return false;
}

// Starts from the emitter nearest the ship and adds others by BeamCount: the opposite one, then
// one at the side, then all four. Without a ship it starts at emitter 0 and the boss keeps turning
// as before. Callers check HasBeams first, since the datums are used without a test.
void TCheesewireBoss::FireBeams() {
    const TShip* ship = GameState->Ship;
    size_t nearest = 0;
    if (ship) {
        // Ties keep the lower index.
        double best = 1e9;
        for (size_t i = 0; i < Datums.size(); ++i) {
            TVector3 p;
            DatumPosition(Datums[i], p);
            const double d = Distance(p, ship->Position);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        TVector3 p;
        DatumPosition(Datums[nearest], p);
        // A positive yaw carries an emitter on the boss's -z side toward -x, so the beam there
        // sweeps toward the ship.
        RotationRate = p.x > ship->Position.x ? 45.0f : -45.0f;
    }
    const int32_t n = std::min(BeamCount, 4);
    // More beams burn for less time: one lasts 2.75 seconds, two 2.5, three 2.25 and four 2.
    const float duration = 3 - float(n) / 4;
    BeamTimes[nearest] = duration;
    if (n == 2) {
        BeamTimes[(nearest + 2) % 4] = duration;
    } else if (n == 3) {
        BeamTimes[(nearest + 2) % 4] = duration;
        // An odd step from the nearest emitter lands on one of its two neighbours. From emitter 3
        // a draw of 0 gives 4 % 4 = 0, and a draw of 1 gives 6 % 4 = 2.
        BeamTimes[(nearest + 1 + 2 * size_t(RandInt(2))) % 4] = duration;
    } else if (n >= 4) {
        BeamTimes = {duration, duration, duration, duration};
    }
    GameState->PlaySound(LaserSound, 0);
    // Back to the station while the beams sweep.
    NextBossState = BossReturn;
    BossState = BossPlan;
    BeamTimer = 0;
}

// The machine runs first because the beam charge and the sideways limit depend on the state that
// ran.
void TCheesewireBoss::Move(float dt) {
    BeamAngle += 720 * dt;
    TBurst burst;
    const int32_t ran = StepMachine(dt, burst);
    if (ran == BossCharge) {
        // A charge never carries the boss sideways beyond 40 % of the half-width.
        const auto& corners = GameState->PlayCorners;
        // These are local copies, so the call below can change them without moving the play area's
        // corners.
        float left = std::min(corners[0].x, corners[1].x), right = std::max(corners[0].x, corners[1].x);
        GameState->PlayfieldXRange(Position.z, left, right);
        // The charge sets its velocity anew at each step, so the sideways part has to be cleared
        // after the step, not before it.
        if (Position.x < 0.4f * left || Position.x > 0.4f * right) Velocity.x = 0;
        // Together with the general rate below, a charge fills the timer in 36/13, about 2.8
        // seconds, within its four. In other states it takes 9 seconds, and a return holds it near
        // zero.
        BeamTimer += dt / 4;
    } else if (ran == BossReturn) {
        BeamTimer = 0;
    }
    BeamTimer += dt / 9;
    if (BeamTimer > 1 && HasBeams()) FireBeams();
    if (GameState->State == RespawnWait)
        for (float& t : BeamTimes) t = std::min(t, 0.5f);
    // A time of exactly 0 means the beam is off, in the collision test and in drawing alike.
    for (float& t : BeamTimes) t = std::max(0.0f, t - dt);
    BurstStep(dt, burst, [this](int32_t k) { FireBolts(k + 1, 6, 3); });
    float& yaw = Sprite->Variables[0];
    yaw += RotationRate * dt;
    // Keeps the yaw within one turn: 359.5 plus 1 becomes 0.5. One correction is enough for any
    // step shorter than 8 seconds.
    if (yaw > 360)
        yaw -= 360;
    else if (yaw < 0)
        yaw += 360;
    RegenerateAndLeave(dt);
}

// Calls the plain damage routine rather than BossTakeDamage, because here a homing hit must bring
// no reaction: it does a tenth of the damage and leaves the beam charge and the state alone.
bool TCheesewireBoss::TakeDamage(TBasicOBject* Source, float Amount) {
    const bool homing = dynamic_cast<THomingMissile*>(Source) != nullptr;
    const bool result = TBasicNasty::TakeDamage(Source, homing ? Amount / 10 : Amount);
    if (dynamic_cast<TShip*>(Source)) {
        NextBossState = BossReturn;
        BossState = BossPlan;
    } else if (BossState < BossEnter && !homing) {
        // Hitting the boss holds its beams back.
        BeamTimer = 0;
        ReactToHit();
    }
    return result;
}

void TCheesewireBoss::Draw() {
    // ModelMatrix has to hold this frame's transform before the beams and glows below load it.
    TBasicNasty::Draw();
    if (!HasBeams()) return;
    bool anyBeam = false;
    for (size_t i = 0; i < Datums.size(); ++i) {
        if (BeamTimes[i] <= 0) continue;
        anyBeam = true;
        // DrawBeam leaves its own move and turn on the matrix, so each beam starts again from the
        // model's.
        glLoadMatrixf(ModelMatrix.data());
        const auto& c = Datums[i]->Centre;
        DrawBeam(int32_t(i), c[0], c[1], c[2]);
    }
    if (anyBeam) return;
    // Charging: the emitters glow red, larger as the charge builds.
    for (size_t i = 0; i < Datums.size(); ++i) {
        // The glow is drawn in the emitter's own space, again from a fresh matrix so that moves do
        // not add up.
        glLoadMatrixf(ModelMatrix.data());
        glDepthMask(GL_FALSE);
        glDisable(GL_LIGHTING);
        const auto& c = Datums[i]->Centre;
        glTranslatef(c[0], c[1], c[2]);
        glRotatef(-90.0f * float(i), 0, 1, 0);
        RestoreShading();
        glDepthMask(GL_TRUE);
        // The charge itself is the size, so the glow grows from nothing to about 1 as firing
        // nears, while its red flickers.
        DrawGlow({1 - 0.7f * Rand(), 0, 0, 0.7f}, BeamTimer);
        glEnable(GL_LIGHTING);
    }
}

// Draws from the emitter outward in model space. A missing texture returns before any drawing
// state has been changed, so nothing needs restoring.
void TCheesewireBoss::DrawBeam(int32_t Index, float X, float Y, float Z) {
    if (!BeamTexture) return;
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glTranslatef(X, Y, Z);
    // Beam 0 runs along -x of the model, 1 along -z, 2 along +x and 3 along +z.
    glRotatef(-90.0f * float(Index), 0, 1, 0);
    // A quarter of the visible width, in model units: the scale in the model's matrix stretches it
    // further.
    const float w = GameState->VisibleWidth / 4;
    // A flat strip at height y from the emitter to -w along x, twice half in width.
    auto quad = [w](float half, float y) {
        const TVector3 p0{0, y, -half}, p1{-w, y, -half}, p2{-w, y, half}, p3{0, y, half};
        TVector3 n;
        TriangleNormal(p0, p1, p2, n);
        glBegin(GL_QUADS);
        glNormal3f(n.x, n.y, n.z);
        glTexCoord2f(1, 1);
        glVertex3f(p0.x, p0.y, p0.z);
        glTexCoord2f(1, 0);
        glVertex3f(p1.x, p1.y, p1.z);
        glTexCoord2f(0, 0);
        glVertex3f(p2.x, p2.y, p2.z);
        glTexCoord2f(0, 1);
        glVertex3f(p3.x, p3.y, p3.z);
        glEnd();
    };
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    // The colour is added in full over a background dimmed by alpha. Where the texture's alpha is
    // 1, the beam's 0.7 leaves 30 % of what lies behind.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(1 - 0.7f * Rand(), 0.7f, 1, 0.7f);
    glBindTexture(GL_TEXTURE_2D, BeamTexture->GLTexture);
    quad(0.2f, 0);
    // The core pulses between yellow and orange twice a second.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Green runs from 1 when the sine is -1 down to 1 - 2/6, about 0.67, when it is 1.
    glColor4f(1, float(1 - (std::sin(BeamAngle * kDegToRad) + 1) / 6), 0, 1);
    // The core is a third as wide and lies 0.01 higher, so the two strips do not share a plane.
    quad(0.2f / 3, 0.01f);
    glPopMatrix();
    RestoreShading();
    glDepthMask(GL_TRUE);
    // The matrix is still at the emitter and turned along the beam, so this glow caps the beam's
    // start.
    DrawGlow({1 - 0.7f * Rand(), 0.7f, 1, 0.7f}, 0.4f + Rand() / 20);
    glEnable(GL_LIGHTING);
}

// Draws a square of side twice Size across the x axis, centred on the current origin. The caller
// must have moved to the emitter and switched lighting off.
void TCheesewireBoss::DrawGlow(const TVector4& Colour, float Size) {
    if (!GlowTexture) return;
    const float s = Size;
    const TVector3 p0{0, s, -s}, p1{0, -s, -s}, p2{0, -s, s}, p3{0, s, s};
    TVector3 n;
    TriangleNormal(p0, p1, p2, n);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Adds light to what is behind, so black parts of the texture leave no trace and need no mask.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(Colour.x, Colour.y, Colour.z, Colour.w);
    glBindTexture(GL_TEXTURE_2D, GlowTexture->GLTexture);
    glBegin(GL_QUADS);
    glNormal3f(n.x, n.y, n.z);
    glTexCoord2f(0, 1);
    glVertex3f(p0.x, p0.y, p0.z);
    glTexCoord2f(1, 1);
    glVertex3f(p1.x, p1.y, p1.z);
    glTexCoord2f(1, 0);
    glVertex3f(p2.x, p2.y, p2.z);
    glTexCoord2f(0, 0);
    glVertex3f(p3.x, p3.y, p3.z);
    glEnd();
    // Turns texturing off again, so the next untextured object is not drawn with the glow picture.
    RestoreShading();
}
