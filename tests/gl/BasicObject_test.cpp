// An object's transform as OpenGL builds it: where a point of its model lands
// once the position, the sprite's angles, the model's own turn and its scale
// are multiplied onto the view, and the matrix the object keeps of it.
#include "assets/ACUtility.h"
#include "frame/DotMath.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/AlienSprites.h"
#include "tests/support/GLTestWindow.h"
#include "world/BasicObject.h"

#include <GL/gl.h>
#include <array>

namespace {

class GLBasicObject : public testsupport::GLTestWindow {};

TEST_F(GLBasicObject, ApplyTransformTurnsTheModelBeforeTheSpriteAndKeepsTheWholeMatrix) {
    // Quarter turns make every step visible: each row sends a model point
    // through steps whose order or axis would change where it lands.
    struct Case {
        const char* name;
        std::array<float, 3> yawPitchRoll, parent, scale;
        TVector3 point, lands; // in the model; in the world, before the view
    } cases[] = {
        {"pitch acts before yaw", {90, 90, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 1}, {10, 19, 30}},
        {"roll acts before pitch", {0, 90, 90}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {10, 20, 31}},
        {"the model's first angle turns about y, before the roll",
         {0, 0, 90},
         {90, 0, 0},
         {1, 1, 1},
         {0, 0, 1},
         {10, 21, 30}},
        {"the model's second angle turns about x, before its first",
         {0, 0, 0},
         {90, 90, 0},
         {1, 1, 1},
         {0, 1, 0},
         {11, 20, 30}},
        {"the model's third angle turns about z, before its second",
         {0, 0, 0},
         {0, 90, 90},
         {1, 1, 1},
         {1, 0, 0},
         {10, 20, 31}},
        {"the scale acts before every turn", {0, 0, 0}, {90, 0, 0}, {2, 3, 4}, {1, 0, 0}, {10, 20, 28}},
        {"every step at once", {90, 90, 90}, {90, 90, 90}, {2, 3, 4}, {1, 2, 3}, {12, 14, 18}},
    };
    const TVector3 view{1, 2, -100}; // stands for the camera's matrix
    std::unique_ptr<TMesh> box = testsupport::BoxModel("BOX", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBasicOBject o(nullptr);
        o.Sprite->Mesh = box.get();
        o.Sprite->InitAttributes();
        o.Position = {10, 20, 30};
        for (size_t k = 0; k < 3; ++k) o.Sprite->Variables[k] = c.yawPitchRoll[k];
        o.Sprite->Attributes[0].RotationParent = c.parent;
        o.Sprite->Attributes[0].Scale = c.scale;

        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(view.x, view.y, view.z);
        o.ApplyTransform();

        std::array<float, 16> current{};
        glGetFloatv(GL_MODELVIEW_MATRIX, current.data());
        EXPECT_EQ(o.ModelMatrix, current) << "the matrix read back is the one left current";
        TVector4 p{c.point.x, c.point.y, c.point.z, 1};
        VectorTimesMatrix4(p, o.ModelMatrix);
        EXPECT_NEAR(p.x, c.lands.x + view.x, 1e-4f);
        EXPECT_NEAR(p.y, c.lands.y + view.y, 1e-4f);
        EXPECT_NEAR(p.z, c.lands.z + view.z, 1e-4f);
        EXPECT_NEAR(p.w, 1, 1e-6f);
    }
}

} // namespace
