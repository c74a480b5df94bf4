/*
 * Draws the landscape's pieces, dropping those that cannot show as early as it can. Each Draw
 * first tests the piece's z against the visible floor; an unposed model then has its box tested
 * against the view volume before its mesh is drawn. Spikes skip the box test and are built from
 * their corners, with normals that must have been computed beforehand.
 */
#include "world/Scenery.h"

#include "sprites/SpriteScripter.h"
#include "world/FaceNormal.h"
#include "world/GameState.h"

#include <GL/gl.h>

bool TBasicSceneryObject::NearFloor(float NearMargin, float FarMargin) const {
    // With a floor from z 0 to 500, margins of -100 and 300 let through pieces from -100 to 800,
    // both ends included.
    const float nearZ = GameState->FloorCorners[2].z, farZ = GameState->FloorCorners[0].z;
    return nearZ + NearMargin <= Position.z && Position.z <= farZ + FarMargin;
}

void TBasicSceneryObject::Draw() {
    if (!NearFloor(-100, 300)) return;
    glPushMatrix();
    TBasicOBject::Draw();
    glPopMatrix();
}

TVector3 TScenerySpike1::BaseCorner(int32_t k) const {
    const TVector3& p = Position;
    // The mask wraps the index, so corner 4 is corner 0 again and the loops over the faces can ask
    // for k + 1 without a special case.
    switch (k & 3) {
    case 0:
        return {p.x - Size.x, p.y, p.z};
    case 1:
        return {p.x, p.y, p.z + Size.z};
    case 2:
        return {p.x + Size.x, p.y, p.z};
    default:
        return {p.x, p.y, p.z - Size.z};
    }
}

void TScenerySpike1::ComputeNormals() {
    for (int32_t k = 0; k < 4; ++k) TriangleNormal(Apex, BaseCorner(k + 1), BaseCorner(k), FaceNormals[k]);
}

void TScenerySpike1::Draw() {
    if (!NearFloor(-100, 300)) return;
    glShadeModel(GL_SMOOTH);
    // The tracked material property is chosen before tracking is enabled, or the current colour
    // would briefly overwrite the default one.
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    // Dark at the foot, the spike's colour at the tip.
    glBegin(GL_TRIANGLES);
    for (int32_t k = 0; k < 4; ++k) {
        const TVector3 a = BaseCorner(k), b = BaseCorner(k + 1);
        glNormal3f(FaceNormals[k].x, FaceNormals[k].y, FaceNormals[k].z);
        glColor4f(0, 0, 0, 1);
        glVertex3f(a.x, a.y, a.z);
        glVertex3f(b.x, b.y, b.z);
        glColor4f(Colour.x, Colour.y, Colour.z, 1);
        glVertex3f(Apex.x, Apex.y, Apex.z);
    }
    glEnd();
}

TSceneryMesh::TSceneryMesh(TGameState* gameState) : TBasicSceneryObject(gameState) {}

TACLocalAttributes& TSceneryMesh::WholeSprite() {
    // The model test comes first because it guards the use of Sprite. What is written to the
    // scratch entry never reaches the drawing.
    if (HasModel() && !Sprite->Attributes.empty()) return Sprite->Attributes[0];
    return scratch_;
}

bool BoxOutsideView(const std::array<float, 3>& Lo, const std::array<float, 3>& Hi,
                    const std::array<float, 16>& ModelView, const std::array<float, 16>& Projection) {
    // One bit for each plane of the view volume, kept only while every corner so far lies beyond
    // that plane. The loop stops once no bit is left, since the box can then no longer be ruled
    // out.
    uint32_t outsideAll = 0x3f;
    for (int32_t corner = 0; corner < 8 && outsideAll != 0; ++corner) {
        // The bits of the corner number choose low or high on each axis: corner 5 is high x, low
        // y, high z.
        const float p[3] = {corner & 1 ? Hi[0] : Lo[0], corner & 2 ? Hi[1] : Lo[1],
                            corner & 4 ? Hi[2] : Lo[2]};
        float eye[4], clip[4];
        for (int r = 0; r < 4; ++r)
            eye[r] =
                ModelView[r] * p[0] + ModelView[4 + r] * p[1] + ModelView[8 + r] * p[2] + ModelView[12 + r];
        for (int r = 0; r < 4; ++r)
            clip[r] = Projection[r] * eye[0] + Projection[4 + r] * eye[1] + Projection[8 + r] * eye[2] +
                      Projection[12 + r] * eye[3];
        const float w = clip[3];
        // Comparing with w instead of dividing by it also serves corners with w zero or negative.
        // With w = 10, an x of 12 sets bit 2; another corner at x = 8 clears it from the running
        // mask.
        const uint32_t outside = (clip[0] < -w ? 1u : 0u) | (clip[0] > w ? 2u : 0u) |
                                 (clip[1] < -w ? 4u : 0u) | (clip[1] > w ? 8u : 0u) |
                                 (clip[2] < -w ? 16u : 0u) | (clip[2] > w ? 32u : 0u);
        outsideAll &= outside;
    }
    return outsideAll != 0;
}

void TSceneryMesh::Draw() {
    if (!NearFloor(NearMargin, FarMargin)) return;
    ApplyTransform();
    if (!HasModel()) return;
    // The floor test lets through whole rows that the camera cannot see, beyond
    // the far plane or off to the sides, and every one of them would still cost
    // the drawer its calls. A piece whose script poses its parts may leave the
    // model's box, so only unposed pieces are passed over.
    const TSpritePrototype* prototype = Sprite->Prototype;
    const TMesh& mesh = *Sprite->Mesh;
    // Bounds with the minimum above the maximum describe no box, so such a mesh is drawn without
    // the test.
    if (prototype && prototype->Behaviours.empty() && mesh.MinX <= mesh.MaxX) {
        std::array<float, 16> projection{};
        glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
        if (BoxOutsideView({mesh.MinX, mesh.MinY, mesh.MinZ}, {mesh.MaxX, mesh.MaxY, mesh.MaxZ}, ModelMatrix,
                           projection))
            return;
    }
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    Sprite->Mesh->Draw(1, &Material, Sprite->Attributes);
}
