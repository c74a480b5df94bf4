#pragma once
// The landscape's pieces: objects under the play plane that never move, take
// no part in collisions and are drawn by the scenery pass only when they lie
// near the visible floor.
#include "assets/ACUtility.h"
#include "world/BasicObject.h"

#include <array>

// True when the box Lo..Hi, carried by ModelView and Projection (column
// order), lies wholly outside one plane of the view volume, so that nothing
// inside it can reach the picture. A box across a plane counts as inside.
bool BoxOutsideView(const std::array<float, 3>& Lo, const std::array<float, 3>& Hi,
                    const std::array<float, 16>& ModelView, const std::array<float, 16>& Projection);

class TBasicSceneryObject : public TBasicOBject {
public:
    using TBasicOBject::TBasicOBject;
    void Draw() override;

    // True when Position.z lies between the near edge of the visible floor plus
    // NearMargin and its far edge plus FarMargin. The list holds a whole
    // level's worth of pieces, so this test comes before any drawing call.
    bool NearFloor(float NearMargin, float FarMargin) const;
};

// A four-sided spike drawn from its own corners in world coordinates: a diamond
// base of half diagonals Size.x and Size.z about Position, and a tip at Apex.
class TScenerySpike1 : public TBasicSceneryObject {
public:
    using TBasicSceneryObject::TBasicSceneryObject;
    void Draw() override;
    // The unit normals of the four faces; called once Position, Size and Apex are set.
    void ComputeNormals();
    // Base corner k (0..3): left, ahead, right, behind.
    TVector3 BaseCorner(int32_t k) const;

    TVector3 Apex;
    std::array<TVector3, 4> FaceNormals{};
};

// A sprite model drawn whole in one colour of its own.
class TSceneryMesh : public TBasicSceneryObject {
public:
    explicit TSceneryMesh(TGameState* gameState);
    void Draw() override;
    // The whole-sprite entry of the attribute array, which gives the piece its
    // size and turns; a scratch entry when the sprite has no model, so that a
    // piece whose sprite is missing is kept, draws nothing and writes nowhere.
    TACLocalAttributes& WholeSprite();

    TACMaterial Material; // its DrawColour is the colour of the whole model
    float NearMargin = -200;
    float FarMargin = 400;

private:
    TACLocalAttributes scratch_;
};
