/*
 * Flies projectiles and draws them with immediate-mode OpenGL. Both Move methods go through
 * FlyStep, which needs a sprite for the yaw and counts Lifetime down, and then set Dead when the
 * shot is finished. Lifetime starts at 0, so whoever creates a shot must set it before the first
 * Move. Drawing multiplies into the current matrix and leaves blending and material state changed,
 * so the caller has to isolate one object's drawing from the next.
 */
#include "world/Weapons.h"

#include "assets/ACUtility.h"
#include "assets/TextureManager.h"
#include "sprites/SpriteScripter.h"
#include "world/FaceNormal.h"
#include "world/GameState.h"

#include <GL/gl.h>
#include <cmath>

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Velocity is in the projectile's own frame: its YAW turns the step.
void FlyStep(TBasicSpriteObject& p, float dt, float& lifetime) {
    TVector3 step{p.Velocity.x * dt, p.Velocity.y * dt, p.Velocity.z * dt};
    // Only the copied step is turned. Velocity stays in the projectile's frame, so changing the
    // yaw in flight bends the path without touching the speed.
    RotateVectorY(step, p.Sprite->Variables[0] * kDegToRad);
    VectorAdd(p.Position, step, p.Position);
    lifetime -= dt;
}

struct TCorner {
    TVector3 P;
    float R, G, B, A;
};

// One quadrilateral with one normal, given before every corner.
void SendQuad(const TVector3& normal, const TCorner* corners) {
    // Must run between glBegin(GL_QUADS) and glEnd. The order of the corners decides which side
    // OpenGL takes as the front.
    for (int i = 0; i < 4; ++i) {
        const TCorner& c = corners[i];
        glColor4f(c.R, c.G, c.B, c.A);
        glNormal3f(normal.x, normal.y, normal.z);
        glVertex3f(c.P.x, c.P.y, c.P.z);
    }
}

} // namespace

TLaser::TLaser(TGameState* gameState, uint8_t kind) : TBasicWeapon(gameState), Kind(kind) {
    const bool textured = kind == 4 || kind == 5 || kind == 6 || kind == 8;
    // Without a game state, a texture store or the texture itself, Texture stays null and
    // DrawTextured falls back to its untextured star.
    if (textured && gameState && gameState->Textures)
        Texture = gameState->Textures->FindTexture("gaussianbomb");
    // The drawing code reads Size in two ways: for plain bolts x is half the core's width, so kind
    // 0 is 0.4 wide and 5 long, while for the textured kinds x and z are the full sides of the
    // square.
    switch (kind) {
    case 0:
        Size = {0.2f, 0, 5};
        break;
    case 1:
        Size = {0.4f, 0, 5};
        break;
    case 2:
        Size = {0.6f, 0, 5};
        break;
    case 3:
        Size = {0.8f, 0, 5};
        break;
    case 4:
        // The fallback star is built from crossed strips, so without the texture this kind has to
        // be narrow; 2 by 2 squares would merge into a disc.
        Size = Texture ? TVector3{2, 0, 2} : TVector3{0.2f, 0, 2};
        break;
    case 5:
        Size = {1, 1, 1};
        break;
    case 6:
        Size = {2, 2, 2};
        break;
    case 7:
        Size = {0.3f, 0, 2};
        break;
    case 8:
        Size = {2, 2, 2};
        break;
    default:
        break;
    }
}

void TLaser::Move(float dt) {
    FlyStep(*this, dt, Lifetime);
    // Either condition ends a bolt, unlike a bomb, which needs both. The spin below makes four
    // turns a second.
    if (Lifetime < 0 || IsOffScreen(GameState->VisibleWidth / 2)) Dead = 1;
    Spin += 1440 * dt;
}

void TLaser::Draw() {
    // A kind above 8 draws nothing, which also keeps the tint lookup in DrawTextured within its
    // nine rows.
    if (Kind <= 3 || Kind == 7)
        DrawPlain();
    else if (Kind <= 8)
        DrawTextured();
}

void TLaser::DrawPlain() {
    // Position is the front of the core, which trails back along -z. For kind 0 the core spans x
    // -0.2 to 0.2 and z 0 to -5, the glow x -0.4 to 0.4 and z 0.2 to -5.2.
    const float w = Size.x, l = Size.z;
    glTranslatef(Position.x, Position.y, Position.z);
    glRotatef(Sprite->Variables[0], 0, 1, 0);
    // The colours differ from corner to corner; flat shading would give each quad a single colour
    // and lose the fades.
    glShadeModel(GL_SMOOTH);
    // Under lighting, glColor reaches the material only through GL_COLOR_MATERIAL. Choosing face
    // and property before enabling it keeps the current colour out of other material properties.
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);

    const bool green = Kind == 7;
    // The glow under the bolt, a little wider and longer than its core.
    const TVector3 g0{-2 * w, -0.1f, w}, g1{-2 * w, -0.1f, -l - w}, g2{2 * w, -0.1f, -l - w},
        g3{2 * w, -0.1f, w};
    TVector3 n;
    TriangleNormal(g0, g1, g2, n);
    // Kind 7 glows white; the others run from red at the front to orange at the tail.
    const TCorner glow[4] = {{g3, 1, green ? 1.0f : 0.0f, green ? 1.0f : 0.0f, 0.2f},
                             {g2, 1, green ? 1.0f : 0.5f, green ? 1.0f : 0.0f, 0.2f},
                             {g1, 1, green ? 1.0f : 0.5f, green ? 1.0f : 0.0f, 0.2f},
                             {g0, 1, green ? 1.0f : 0.0f, green ? 1.0f : 0.0f, 0.2f}};
    glBegin(GL_QUADS);
    SendQuad(n, glow);
    glEnd();

    // The core: two halves meeting at a bright centre line.
    const TVector3 a0{-w, 0, 0}, a1{-w, 0, -l}, a2{0, 0, -l}, a3{0, 0, 0};
    const TVector3 b0{0, 0, 0}, b1{0, 0, -l}, b2{w, 0, -l}, b3{w, 0, 0};
    TVector3 na, nb;
    TriangleNormal(a0, a1, a2, na);
    TriangleNormal(b1, b2, b0, nb);
    TCorner left[4], right[4];
    if (green) {
        left[0] = {a3, 0, 1, 0, 0.75f};
        left[1] = {a2, 0, 1, 0, 0.75f};
        left[2] = {a1, 0, 1, 0.2f, 0.75f};
        left[3] = {a0, 0, 1, 0, 0.75f};
        for (int i = 0; i < 4; ++i) right[i] = {i == 0 ? b3 : i == 1 ? b2 : i == 2 ? b1 : b0, 0, 1, 0, 0.75f};
    } else {
        // Both halves have the same yellow along the centre line, so no seam shows where they
        // meet, and fade to red at the outer edges.
        left[0] = {a3, 1, 1, 0, 0.75f};
        left[1] = {a2, 1, 1, 0, 0.75f};
        left[2] = {a1, 1, 0.2f, 0, 0.75f};
        left[3] = {a0, 1, 0, 0, 0.75f};
        right[0] = {b3, 1, 0, 0, 0.75f};
        right[1] = {b2, 1, 0, 0, 0.75f};
        right[2] = {b1, 1, 1, 0, 0.75f};
        right[3] = {b0, 1, 1, 0, 0.75f};
    }
    glBegin(GL_QUADS);
    SendQuad(na, left);
    SendQuad(nb, right);
    glEnd();
}

void TLaser::DrawTextured() {
    const float w = Size.x, l = Size.z;
    glEnable(GL_COLOR_MATERIAL);
    glTranslatef(Position.x, Position.y - 1, Position.z);
    // Spin is added for drawing only. FlyStep uses the yaw alone, so the glow can whirl without
    // its path curving.
    glRotatef(Sprite->Variables[0] + Spin, 0, 1, 0);
    const TVector3 q0{-w / 2, 0, -l / 2}, q1{-w / 2, 0, l / 2}, q2{w / 2, 0, l / 2}, q3{w / 2, 0, -l / 2};
    TVector3 n;
    TriangleNormal(q2, q1, q0, n);

    if (!Texture) {
        // A flat star of four untextured squares.
        const TCorner square[4] = {{q3, 0.5f, 0.5f, 1, 0.75f},
                                   {q2, 1, 1, 1, 0.75f},
                                   {q1, 1, 1, 1, 0.75f},
                                   {q0, 0.5f, 0.5f, 1, 0.75f}};
        for (int i = 0; i < 4; ++i) {
            // The turns accumulate, putting the strips at 45, 90, 135 and 180 degrees, which gives
            // eight evenly spaced points.
            glRotatef(45, 0, 1, 0);
            glBegin(GL_QUADS);
            SendQuad(n, square);
            glEnd();
        }
        return;
    }

    struct TTint {
        float Outer[4], Inner[4];
    };
    // Indexed directly by Kind; the empty rows stand for the plain kinds, which Draw sends to
    // DrawPlain.
    static constexpr TTint tints[9] = {{},
                                       {},
                                       {},
                                       {},
                                       {{0, 0, 1, 0.5f}, {0.5f, 0.5f, 1, 1}},
                                       {{0, 1, 0, 0.5f}, {0.5f, 0.5f, 1, 1}},
                                       {{1, 0.4f, 0, 0.5f}, {1, 1, 0, 0.5f}},
                                       {},
                                       {{0, 1, 0, 0.5f}, {0, 1, 0, 0.5f}}};
    const TTint& tint = tints[Kind];
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Additive blending: black texels leave the background as it is, and the alpha in the tints
    // does not weight the colour.
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, Texture->GLTexture);
    auto square = [&]() {
        glBegin(GL_QUADS);
        glNormal3f(n.x, n.y, n.z);
        glTexCoord2f(0, 1);
        glVertex3f(q0.x, q0.y, q0.z);
        glNormal3f(n.x, n.y, n.z);
        glTexCoord2f(1, 1);
        glVertex3f(q1.x, q1.y, q1.z);
        glNormal3f(n.x, n.y, n.z);
        glTexCoord2f(1, 0);
        glVertex3f(q2.x, q2.y, q2.z);
        glNormal3f(n.x, n.y, n.z);
        glTexCoord2f(0, 0);
        glVertex3f(q3.x, q3.y, q3.z);
        glEnd();
    };
    glColor4fv(tint.Outer);
    glScalef(2, 2, 2);
    square();
    // Undoes the doubling used for the outer glow. For kind 5 the glow is 2 by 2 and the core is
    // then sized from the 1 by 1 square. The small lift that follows keeps the two from lying in
    // the same plane.
    glScalef(0.5f, 0.5f, 0.5f);
    glTranslatef(0, 0.1f, 0);
    glColor4fv(tint.Inner);
    // The core pulses four times a second between 0.45 and 0.95 of the square.
    const float p = 0.7f + 0.25f * static_cast<float>(std::sin(Spin / 360.0 * 2 * 3.1415926));
    glScalef(p, p, p);
    square();
    glShadeModel(GL_SMOOTH);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

TBomb1::TBomb1(TGameState* gameState, const std::string& spriteName) : TBasicWeapon(gameState) {
    if (spriteName.empty() || SetSprite(spriteName) == -1) SetSprite("bomb1");
}

void TBomb1::Move(float dt) {
    FlyStep(*this, dt, Lifetime);
    // A bomb outlives its time while it is still on screen.
    if (Lifetime < 0 && IsOffScreen(GameState->VisibleWidth / 2)) Dead = 1;
    // One turn in two seconds. This is a different variable from the yaw in slot 0, so turning the
    // model doesn't steer the bomb.
    Sprite->Variables[2] += 180 * dt;
}

void TBomb1::Draw() {
    ApplyTransform();
    SetModelShading();
    TMesh* mesh = Sprite->Mesh;
    if (!mesh) return;
    mesh->Draw(0, nullptr, Sprite->Attributes);
    // The glow shell, a third larger: tinted red and translucent, so the bomb
    // shows through it whatever its own materials are.
    TACMaterial shell;
    shell.DrawColour = {1, 0, 0, 0.2f};
    // Scaling works about the model's origin, so the shell is even all round only for a model
    // centred there.
    glScalef(1.33f, 1.33f, 1.33f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    // The shell has to follow the body: blending mixes with what is already drawn, and with depth
    // testing a shell drawn first would hide the bomb inside it.
    mesh->Draw(1, &shell, Sprite->Attributes);
}
