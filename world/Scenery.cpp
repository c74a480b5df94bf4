#include "world/Scenery.h"

#include "sprites/SpriteScripter.h"
#include "world/FaceNormal.h"
#include "world/GameState.h"

#include <GL/gl.h>

bool TBasicSceneryObject::NearFloor(float NearMargin, float FarMargin) const {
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
    switch (k & 3) {
    case 0: return {p.x - Size.x, p.y, p.z};
    case 1: return {p.x, p.y, p.z + Size.z};
    case 2: return {p.x + Size.x, p.y, p.z};
    default: return {p.x, p.y, p.z - Size.z};
    }
}

void TScenerySpike1::ComputeNormals() {
    for (int32_t k = 0; k < 4; ++k) TriangleNormal(Apex, BaseCorner(k + 1), BaseCorner(k), FaceNormals[k]);
}

void TScenerySpike1::Draw() {
    if (!NearFloor(-100, 300)) return;
    glShadeModel(GL_SMOOTH);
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
    if (HasModel() && !Sprite->Attributes.empty()) return Sprite->Attributes[0];
    return scratch_;
}

void TSceneryMesh::Draw() {
    if (!NearFloor(NearMargin, FarMargin)) return;
    ApplyTransform();
    if (!HasModel()) return;
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    Sprite->Mesh->Draw(1, &Material, Sprite->Attributes);
}
