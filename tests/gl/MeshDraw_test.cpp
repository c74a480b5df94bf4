// Models drawn into a real rendering context: materials, textures, shading,
// the attribute entries of the components, hidden parts and datums, and the
// exploding draw. Models stand in normalised device coordinates (identity
// matrices) so that a place on the model is a known pixel.
#include "assets/ACUtility.h"
#include "assets/TextureManager.h"
#include "platform/Random.h"
#include "tests/gl/TestModels.h"
#include "tests/support/GLTestWindow.h"

#include <GL/gl.h>

using testsupport::ColourNear;
using namespace testmodels;

namespace {

// Because the matrices are identity and the clear colour is pure blue, a test can place a quad by
// device coordinates and tell drawn from not drawn by reading one pixel. Each test builds its own
// model; the fixture owns only the window state and at most one texture.
class MeshDrawTest : public testsupport::GLTestWindow {
protected:
    // One white light from the viewer's side and no ambient light.
    static void LightFromTheViewer() {
        // GL transforms the light position by the modelview matrix current at the call, so this
        // must run while that matrix is still the identity SetUp leaves. The zero w makes the
        // light directional: a normal along +z is fully lit, and one along -z gets nothing and
        // comes out black.
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
        const GLfloat toViewer[4] = {0, 0, 1, 0}, white[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, toViewer);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    }
    void SetUp() override {
        GLTestWindow::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be checked here before any GL call is made.
        if (IsSkipped() || HasFatalFailure()) return;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The modelview matrix comes last so that it stays the current one: matrix calls made
        // later act on the model's place and not on the projection.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        // Without a depth test, later polygons paint over earlier ones. Without culling, winding
        // decides only the face normal and not whether a polygon appears; the lit quads below are
        // wound clockwise, which GL by default counts as back faces.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        Clear();
    }
    void TearDown() override {
        // The texture goes before the base class takes its window down, since deleting it needs
        // the context. TearDown also runs after a skipped SetUp; texture_ is still 0 then and
        // nothing is called.
        if (texture_) glDeleteTextures(1, &texture_);
        GLTestWindow::TearDown();
    }
    void Clear() {
        // Blue stands for "nothing was drawn here" in Background and litNear, so a test's expected
        // colour must differ clearly from it. Clearing the colour buffer is enough because the
        // depth test is off.
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The colour at a point given in device coordinates.
    std::array<uint8_t, 3> At(float x, float y) const {
        // Device y grows upward while pixel rows count from the top, hence 1 - y: the point (0, 0)
        // gives column Width / 2 and row Height / 2. Points must stay inside the range, as x = 1
        // or y = -1 would give a position one past the last pixel.
        return PixelAt(static_cast<int32_t>((x + 1) / 2 * Width), static_cast<int32_t>((1 - y) / 2 * Height));
    }
    bool Background(float x, float y) const { return ColourNear(At(x, y), 0, 0, 255); }
    GLint StackDepth() const {
        // Read before and after a draw to show that pushes and pops balance; a lone identity
        // matrix counts as depth 1.
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        return depth;
    }
    // A 2 x 2 texture of one colour, owned by the test.
    TGameTexture* SolidTexture(uint8_t r, uint8_t g, uint8_t b) {
        // texture_ holds a single name, so call this once in a test at most. All four texels are
        // alike, so the colour read back tells whether the texture was applied, whatever the
        // texture coordinates are. The returned pointer is to a member of the fixture and must not
        // be deleted.
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        const uint8_t texels[16] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        // Nothing stays bound, so a textured pixel later proves that the draw bound the texture
        // itself.
        glBindTexture(GL_TEXTURE_2D, 0);
        gameTexture_.GLTexture = texture_;
        gameTexture_.Width = gameTexture_.Height = 2;
        return &gameTexture_;
    }

    GLuint texture_ = 0;
    TGameTexture gameTexture_;
};

// Column i of n across the window, as device x coordinates.
float ColumnLeft(int i, int n) {
    // With n = 4 the left edges are -1, -0.5, 0 and 0.5.
    return -1 + 2.0f * i / n;
}
float ColumnRight(int i, int n) {
    // The right edge stops 0.02 short of the next column, which leaves a strip of background
    // between neighbours: column 0 of 4 ends at -0.52.
    return -1 + 2.0f * (i + 1) / n - 0.02f;
}
float ColumnCentre(int i, int n) {
    // The middle of the full column, before the gap is taken off: -0.75 for column 0 of 4. It
    // still lies well inside the quad.
    return -1 + 2.0f * (i + 0.5f) / n;
}

} // namespace

// Material numbers count from 1, so 1 is the first entry of the list and 0 means none. The order
// of the columns matters, as three of them show the colour left by the polygon drawn before.
TEST_F(MeshDrawTest, PolygonsTakeTheirMaterialsAndKeepTheCurrentOneOtherwise) {
    std::vector<std::unique_ptr<TACMaterial>> materials;
    materials.push_back(Material(1, 0, 0));
    materials.push_back(Material(0, 1, 0));
    materials.push_back(Material(1, 1, 0));
    auto mesh = EmptyModel(std::move(materials));
    TACObject& root = *mesh->Root;
    // Six columns belong to the root and the seventh to the kid.
    const int n = 7;
    struct Column {
        int16_t material;
        int corners;
        int r, g, b;
        const char* why;
    } columns[] = {
        {1, 4, 255, 0, 0, "material 1"},
        {0, 4, 255, 0, 0, "no material keeps the one before"},
        {2, 3, 0, 255, 0, "material 2, a triangle"},
        {9, 4, 0, 255, 0, "a position beyond the list keeps the one before"},
        {-3, 4, 0, 255, 0, "a negative position keeps the one before"},
        {3, 5, 255, 255, 0, "five corners are one polygon"},
    };
    for (int i = 0; i < 6; ++i) {
        const Column& c = columns[i];
        const float l = ColumnLeft(i, n), r = ColumnRight(i, n);
        // The triangle fills the lower left half of its column, so the upper right half must stay
        // blue; that is checked after the draw.
        if (c.corners == 3)
            AddPolygon(root, {{l, -0.5f, 0}, {r, -0.5f, 0}, {l, 0.5f, 0}}, c.material);
        else if (c.corners == 5)
            AddPolygon(root,
                       {{l, -0.5f, 0}, {r, -0.5f, 0}, {r, 0.5f, 0}, {(l + r) / 2, 0.7f, 0}, {l, 0.5f, 0}},
                       c.material);
        else
            AddRectXY(root, l, -0.5f, r, 0.5f, c.material);
    }
    // A kid's first polygon without a material takes the colour that was current.
    TACObject* kid = AddComponent(*mesh, "kid", -1);
    // The root's polygons are drawn before its kids, so the colour inherited here is the yellow of
    // the root's last column.
    AddRectXY(*kid, ColumnLeft(6, n), -0.5f, ColumnRight(6, n), 0.5f, 0);

    const GLint depth = StackDepth();
    mesh->Draw(0, nullptr, {});
    for (int i = 0; i < 6; ++i) {
        const Column& c = columns[i];
        const float x = c.corners == 3 ? ColumnLeft(i, n) + 0.05f : ColumnCentre(i, n);
        EXPECT_TRUE(ColourNear(At(x, -0.3f), c.r, c.g, c.b)) << c.why;
    }
    EXPECT_TRUE(ColourNear(At(ColumnCentre(6, n), 0), 255, 255, 0)) << "the kid keeps the colour last set";
    EXPECT_TRUE(Background(ColumnCentre(2, n), 0.4f)) << "the triangle covers only its half";
    EXPECT_EQ(StackDepth(), depth);
    // Part of what Draw leaves behind for its caller: colour material stays on, texturing is off.
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// With 1 as the first argument, Draw takes its colour from the given material alone and passes
// over the model's texture and colours. Both quads would differ from magenta if either were still
// used.
TEST_F(MeshDrawTest, OneColourSourceDrawsTheWholeModelUntextured) {
    std::vector<std::unique_ptr<TACMaterial>> materials;
    materials.push_back(Material(1, 1, 1));
    materials[0]->HasTexture = 1;
    materials[0]->Texture = SolidTexture(0, 255, 0);
    materials.push_back(Material(1, 1, 0));
    auto mesh = EmptyModel(std::move(materials));
    AddRectXY(*mesh->Root, -0.9f, -0.5f, -0.1f, 0.5f, 1);
    AddRectXY(*AddComponent(*mesh, "part", 1), 0.1f, -0.5f, 0.9f, 0.5f, 2);
    TACLocalAttributesArray attributes(2);

    TACMaterial source;
    source.DrawColour = {1, 0, 1, 1};
    mesh->Draw(1, &source, attributes);
    EXPECT_TRUE(ColourNear(At(-0.5f, 0), 255, 0, 255));
    EXPECT_TRUE(ColourNear(At(0.5f, 0), 255, 0, 255));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // Without the colour source the same model shows its texture and its material.
    Clear();
    // Drawing the same model again shows that the one-colour draw changed nothing in it. The white
    // material leaves the texture's green as it is.
    mesh->Draw(0, nullptr, attributes);
    EXPECT_TRUE(ColourNear(At(-0.5f, 0), 0, 255, 0));
    EXPECT_TRUE(ColourNear(At(0.5f, 0), 255, 255, 0));
}

// A component's slot is its index into the attribute array, and the flag is inherited: hiding a
// component hides its kids too, even those without an entry of their own.
TEST_F(MeshDrawTest, HiddenComponentsAndDatumsLeaveTheBackground) {
    std::vector<std::unique_ptr<TACMaterial>> materials;
    materials.push_back(Material(1, 0, 0));
    auto mesh = EmptyModel(std::move(materials));
    const int n = 4;
    TACObject* shown = AddComponent(*mesh, "shown", 1);
    AddRectXY(*shown, ColumnLeft(0, n), -0.5f, ColumnRight(0, n), 0.5f, 1);
    TACObject* hidden = AddComponent(*mesh, "hidden", 2);
    AddRectXY(*hidden, ColumnLeft(1, n), 0, ColumnRight(1, n), 0.5f, 1);
    // The kid fills the lower half of the column and its parent the upper, so the probes at 0.25
    // and -0.25 tell the two apart.
    auto below = std::make_unique<TACObject>(mesh.get());
    below->Slot = -1;
    AddRectXY(*below, ColumnLeft(1, n), -0.5f, ColumnRight(1, n), 0, 1);
    hidden->AddKid(std::move(below));
    TACObject* datum = AddComponent(*mesh, "Gun_DATUM", 3);
    // Entry 3 exists and is left at its defaults like the entry of the shown component, so it is
    // the datum flag that keeps this quad out of the picture.
    datum->IsDatum = 1;
    AddRectXY(*datum, ColumnLeft(2, n), -0.5f, ColumnRight(2, n), 0.5f, 1);
    // Slot 7 names no entry of a four-entry array: drawn as an object without one.
    TACObject* stray = AddComponent(*mesh, "stray", 7);
    AddRectXY(*stray, ColumnLeft(3, n), -0.5f, ColumnRight(3, n), 0.5f, 1);

    TACLocalAttributesArray attributes(4);
    attributes[2].Visible = 0;
    mesh->Draw(0, nullptr, attributes);
    EXPECT_TRUE(ColourNear(At(ColumnCentre(0, n), 0), 255, 0, 0));
    EXPECT_TRUE(Background(ColumnCentre(1, n), 0.25f)) << "hidden component";
    EXPECT_TRUE(Background(ColumnCentre(1, n), -0.25f)) << "kid of the hidden component";
    EXPECT_TRUE(Background(ColumnCentre(2, n), 0)) << "a datum is never drawn";
    EXPECT_TRUE(ColourNear(At(ColumnCentre(3, n), 0), 255, 0, 0)) << "a slot beyond the array";

    // Shown again, the subtree comes back; the datum stays away.
    Clear();
    // A value other than 1 counts as visible too.
    attributes[2].Visible = 5;
    mesh->Draw(0, nullptr, attributes);
    EXPECT_TRUE(ColourNear(At(ColumnCentre(1, n), 0.25f), 255, 0, 0));
    EXPECT_TRUE(ColourNear(At(ColumnCentre(1, n), -0.25f), 255, 0, 0));
    EXPECT_TRUE(Background(ColumnCentre(2, n), 0));

    // An instance with no attribute array at all draws every component unposed.
    Clear();
    mesh->Draw(0, nullptr, {});
    EXPECT_TRUE(ColourNear(At(ColumnCentre(1, n), 0.25f), 255, 0, 0));
    EXPECT_TRUE(Background(ColumnCentre(2, n), 0));
}

TEST_F(MeshDrawTest, AnAttributeEntryPosesItsComponent) {
    // The on point is where the square must land, the off point where it would be, or could be
    // taken to be, if a step were missing or in the wrong order. For a vertex the order is:
    // translation, scale, local rotation, centre, parent rotation. "Scaled then moved" gives 0.25
    // * 2 = 0.5 in x; "turned locally" turns the move (0.3, 0) into (0, 0.3) and adds the centre,
    // giving (0.5, 0.3).
    struct Case {
        const char* name;
        std::array<float, 3> centre, rotationParent, rotationLocal, scale, translation;
        std::array<float, 2> on, off;
    } cases[] = {
        {"unposed", {}, {}, {}, {1, 1, 1}, {}, {0, 0}, {0.5f, 0}},
        {"translated", {}, {}, {}, {1, 1, 1}, {0.5f, 0, 0}, {0.5f, 0}, {0, 0}},
        // The translation follows the scaling, so it is stretched too.
        {"scaled then moved", {}, {}, {}, {2, 1, 1}, {0.25f, 0.5f, 0}, {0.5f, 0.5f}, {0.25f, 0.5f}},
        // The parent rotation turns the component about its parent's origin.
        {"turned in the parent", {0.5f, 0, 0}, {0, 0, 90}, {}, {1, 1, 1}, {}, {0, 0.5f}, {0.5f, 0}},
        // The local rotation turns it about its centre: the move goes along the turned x.
        {"turned locally", {0.5f, 0, 0}, {}, {0, 0, 90}, {1, 1, 1}, {0.3f, 0, 0}, {0.5f, 0.3f}, {0.8f, 0}},
    };
    for (const Case& c : cases) {
        Clear();
        std::vector<std::unique_ptr<TACMaterial>> materials;
        materials.push_back(Material(1, 0, 0));
        auto mesh = EmptyModel(std::move(materials));
        TACObject* part = AddComponent(*mesh, "part", 1);
        part->Centre = c.centre;
        // The square is centred and symmetric, so a quarter turn leaves its outline alone and only
        // its place shows. Even stretched by 2 it reaches just 0.16 from its middle, short of the
        // off point 0.25 away.
        AddRectXY(*part, -0.08f, -0.08f, 0.08f, 0.08f, 1);
        TACLocalAttributesArray attributes(2);
        attributes[1].RotationParent = c.rotationParent;
        attributes[1].RotationLocal = c.rotationLocal;
        attributes[1].Scale = c.scale;
        attributes[1].Translation = c.translation;
        const GLint depth = StackDepth();
        mesh->Draw(0, nullptr, attributes);
        EXPECT_TRUE(ColourNear(At(c.on[0], c.on[1]), 255, 0, 0)) << c.name;
        EXPECT_TRUE(Background(c.off[0], c.off[1])) << c.name;
        EXPECT_EQ(StackDepth(), depth) << c.name;
    }
}

// Texturing is switched off at the end of a draw but blending and its function stay set. SetUp
// turned blending off, so the state found here comes from Draw, and whatever is drawn next has to
// allow for it.
TEST_F(MeshDrawTest, TexturedPolygonsModulateTheirTextureAndLeaveBlendingOn) {
    std::vector<std::unique_ptr<TACMaterial>> materials;
    materials.push_back(Material(1, 1, 1));
    materials[0]->HasTexture = 1;
    // White times (0, 200, 0) gives (0, 200, 0), so the expected colour is that of the texture
    // itself.
    materials[0]->Texture = SolidTexture(0, 200, 0);
    // A texture flag without a loaded texture draws the plain colour.
    materials.push_back(Material(1, 0, 0));
    materials[1]->HasTexture = 1;
    auto mesh = EmptyModel(std::move(materials));
    const int n = 4;
    TACObject& root = *mesh->Root;
    AddRectXY(root, ColumnLeft(0, n), -0.5f, ColumnRight(0, n), 0.5f, 1);
    root.TexCoords = std::make_shared<std::vector<TVertex3>>(4, TVertex3{0.5f, 0.5f, 0});
    AddRectXY(root, ColumnLeft(1, n), -0.5f, ColumnRight(1, n), 0.5f, 0); // keeps the texture
    AddRectXY(root, ColumnLeft(2, n), -0.5f, ColumnRight(2, n), 0.5f, 2);
    // An object without texture coordinates samples the texture's corner.
    TACObject* bare = AddComponent(*mesh, "bare", -1);
    AddRectXY(*bare, ColumnLeft(3, n), -0.5f, ColumnRight(3, n), 0.5f, 1);

    mesh->Draw(0, nullptr, {});
    EXPECT_TRUE(ColourNear(At(ColumnCentre(0, n), 0), 0, 200, 0));
    EXPECT_TRUE(ColourNear(At(ColumnCentre(1, n), 0), 0, 200, 0)) << "no material keeps the texture";
    EXPECT_TRUE(ColourNear(At(ColumnCentre(2, n), 0), 255, 0, 0)) << "flagged but not loaded";
    EXPECT_TRUE(ColourNear(At(ColumnCentre(3, n), 0), 0, 200, 0)) << "no texture coordinates";

    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint v = 0;
    glGetIntegerv(GL_BLEND_SRC, &v);
    EXPECT_EQ(v, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &v);
    EXPECT_EQ(v, GL_ONE_MINUS_SRC_ALPHA);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &v);
    EXPECT_EQ(v, GL_MODULATE);
}

// Brightness tells which normal was used: the corner normals point away from the light and give
// black, the face normal gives full white. Corner normals count only for a smooth, untextured
// polygon whose normal indices exist; in the other columns the face normal takes over.
TEST_F(MeshDrawTest, SmoothObjectsUseTheirCornerNormalsOrElseTheFaceNormal) {
    // A light from the viewer's side; every quad is wound so that its face
    // normal points toward it, while the vertex normals point away.
    LightFromTheViewer();

    std::vector<std::unique_ptr<TACMaterial>> materials;
    materials.push_back(Material(1, 1, 1));
    materials.push_back(Material(1, 1, 1));
    materials[1]->HasTexture = 1;
    // A white texture does not change the shade, so the textured column can be judged by the same
    // limits as the rest.
    materials[1]->Texture = SolidTexture(255, 255, 255);
    auto mesh = EmptyModel(std::move(materials));
    const int n = 5;
    struct Column {
        uint8_t smooth;
        bool normals;
        int16_t normalIndex; // -1: the corner's own
        int16_t material;
        bool lit;
        const char* why;
    } columns[] = {
        {1, true, -1, 1, false, "smooth: the corners' normals"},
        {1, false, -1, 1, true, "smooth without normals: the face"},
        {1, true, 100, 1, true, "smooth with a normal index beyond the array: the face"},
        {0, true, -1, 1, true, "flat: the face"},
        {1, true, -1, 2, true, "textured: the face"},
    };
    for (int i = 0; i < n; ++i) {
        const Column& c = columns[i];
        TACObject* part = AddComponent(*mesh, "part", -1);
        part->Smooth = c.smooth;
        const float l = ColumnLeft(i, n), r = ColumnRight(i, n);
        AddPolygon(*part, {{l, 0.5f, 0}, {r, 0.5f, 0}, {r, -0.5f, 0}, {l, -0.5f, 0}}, c.material);
        // Four normals, one for each corner of the quad, which puts index 100 out of range.
        if (c.normals) part->Normals = std::make_shared<std::vector<TVertex3>>(4, TVertex3{0, 0, -1});
        if (c.normalIndex >= 0)
            for (TACRef& ref : part->Surfaces[0].Refs) ref.Normal = c.normalIndex;
    }
    // The lit and dark expectations rest on this. If the winding gave a normal pointing away, the
    // columns that fall back to the face would be dark as well and prove nothing.
    ASSERT_GT(mesh->Root->Kids[0]->Surfaces[0].Normal[2], 0) << "the face normal points to the light";

    mesh->Draw(0, nullptr, {});
    for (int i = 0; i < n; ++i) {
        const auto colour = At(ColumnCentre(i, n), 0);
        if (columns[i].lit)
            EXPECT_GT(colour[0], 200) << columns[i].why;
        else
            EXPECT_LT(colour[0], 40) << columns[i].why;
    }
}

// One bad corner drops the whole polygon; the three good corners of the second quad are not drawn
// as a triangle. The last quad shows that drawing goes on after the dropped ones.
TEST_F(MeshDrawTest, APolygonWithACornerNamingNoVertexIsLeftOut) {
    std::vector<std::unique_ptr<TACMaterial>> materials;
    materials.push_back(Material(1, 0, 0));
    materials.push_back(Material(0, 1, 0));
    materials.push_back(Material(1, 1, 0));
    auto mesh = EmptyModel(std::move(materials));
    const int n = 4;
    TACObject& root = *mesh->Root;
    root.Smooth = 1; // the normal and texture indices of the bad corners are wild too
    for (int i = 0; i < n; ++i)
        AddRectXY(root, ColumnLeft(i, n), -0.5f, ColumnRight(i, n), 0.5f, i == 3 ? 3 : 1);
    // Green appears nowhere else in the model, so if this polygon were drawn it could not be
    // mistaken for a neighbour.
    root.Surfaces[1].Material = 2;
    // 500 lies beyond the vertices and the -1 below lies before them, so both ends of the range
    // are tried.
    root.Surfaces[1].Refs[2] = {500, 0, 500, 500};
    root.Surfaces[2].Refs[0] = {-1, 0, -1, -1};

    mesh->Draw(0, nullptr, {});
    EXPECT_TRUE(ColourNear(At(ColumnCentre(0, n), 0), 255, 0, 0));
    EXPECT_TRUE(Background(ColumnCentre(1, n), 0));
    EXPECT_TRUE(Background(ColumnCentre(2, n), 0));
    EXPECT_TRUE(ColourNear(At(ColumnCentre(3, n), 0), 255, 255, 0));

    Clear();
    // The burst leaves out the same polygons. Lighting is off here, so what it does draw is mid
    // grey whatever the material.
    mesh->DrawExploding(0);
    EXPECT_TRUE(ColourNear(At(ColumnCentre(0, n), 0), 128, 128, 128));
    EXPECT_TRUE(Background(ColumnCentre(1, n), 0));
    EXPECT_TRUE(Background(ColumnCentre(2, n), 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// One push for each level would overflow GL's matrix stack: the extra pushes are refused with an
// error, and the pops that follow no longer match. Place, stack depth and error state are checked
// to catch each of these effects.
TEST_F(MeshDrawTest, AModelNestedDeeperThanTheMatrixStackStillDrawsInPlace) {
    std::vector<std::unique_ptr<TACMaterial>> materials;
    materials.push_back(Material(1, 0, 0));
    auto mesh = EmptyModel(std::move(materials));
    GLint max = 0;
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &max);
    // The limit is read from the driver because it varies; eight more levels pass it on each one.
    // The offsets add up to 0.6 whatever the limit: with 32, forty levels move 0.015 each.
    const int levels = max + 8;
    const float step = 0.6f / levels;
    TACObject* parent = mesh->Root.get();
    for (int i = 0; i < levels; ++i) {
        auto kid = std::make_unique<TACObject>(mesh.get());
        kid->Slot = -1;
        kid->Centre = {step, 0, 0};
        // AddKid takes ownership and returns the kid, which becomes the next parent, so the chain
        // gets one level deeper each time round.
        parent = parent->AddKid(std::move(kid));
    }
    AddRectXY(*parent, -0.05f, -0.05f, 0.05f, 0.05f, 1);

    const GLint depth = StackDepth();
    mesh->Draw(0, nullptr, {});
    EXPECT_TRUE(ColourNear(At(0.6f, 0), 255, 0, 0));
    // The square's only offset is the sum of the centres, so it would show up nearer the middle if
    // levels were lost.
    EXPECT_TRUE(Background(0, 0));
    EXPECT_EQ(StackDepth(), depth);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    Clear();
    mesh->DrawExploding(0);
    EXPECT_TRUE(ColourNear(At(0.6f, 0), 128, 128, 128));
    EXPECT_EQ(StackDepth(), depth);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Velocity and spin are multiplied by the time since the burst: -1 for half a second gives -0.5.
// In the last case the flight of 0.5 along x is turned by 90 degrees and ends at (0, 0.5).
TEST_F(MeshDrawTest, ExplodingPolygonsFlyAndSpinByTheirOwnRates) {
    struct Case {
        const char* name;
        std::array<float, 3> velocity;
        std::array<int16_t, 3> spin;
        float t;
        std::array<float, 2> on, off;
    } cases[] = {
        {"at the burst", {0.5f, 0, 0}, {}, 0, {0, 0}, {0.5f, 0}},
        {"one second on", {0.5f, 0, 0}, {}, 1, {0.5f, 0}, {0, 0}},
        {"half a second on", {0, -1, 0}, {}, 0.5f, {0, -0.5f}, {0, 0}},
        // Spun 90 degrees about z first, so the flight goes along the turned x.
        {"spun", {0.5f, 0, 0}, {0, 0, 90}, 1, {0, 0.5f}, {0.5f, 0}},
    };
    for (const Case& c : cases) {
        Clear();
        auto mesh = EmptyModel();
        TACObject* part = AddComponent(*mesh, "Gun_DATUM", 1);
        part->IsDatum = 1; // the burst ignores datums, slots and entries
        AddRectXY(*part, -0.08f, -0.08f, 0.08f, 0.08f, 0);
        part->Surfaces[0].Velocity = c.velocity;
        part->Surfaces[0].Spin = c.spin;
        // Switched on beforehand so that the check after the draw means something: DrawExploding
        // turns colour material off, whereas Draw leaves it on.
        glEnable(GL_COLOR_MATERIAL);
        mesh->DrawExploding(c.t);
        EXPECT_TRUE(ColourNear(At(c.on[0], c.on[1]), 128, 128, 128)) << c.name;
        EXPECT_TRUE(Background(c.off[0], c.off[1])) << c.name;
        EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL)) << c.name;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << c.name;
    }
}

// Kind 255 marks a polygon as gone. The mark is stored in the model during a draw and takes effect
// from the next one, so the order of the draws below matters.
TEST_F(MeshDrawTest, ExplodingPolygonsVanishForGoodAsTimeGoesOn) {
    auto mesh = EmptyModel();
    TACObject& root = *mesh->Root;
    // All the polygons lie on the same spot, so the picture cannot tell how many are marked; that
    // is counted in the model.
    for (int i = 0; i < 200; ++i) AddRectXY(root, -0.5f, -0.5f, 0.5f, 0.5f, 0);
    // Which polygons vanish is a matter of chance; a fixed seed makes each run the same.
    platform::Rng().SetSeed(12345);

    // Repeated because a single draw at time 0 might spare them all by luck.
    for (int k = 0; k < 5; ++k) mesh->DrawExploding(0);
    int gone = 0;
    mesh->ForEachSurface([&](TACObject&, TACSurface& s) { gone += s.Kind == 255; });
    EXPECT_EQ(gone, 0) << "nothing vanishes at the burst";

    // At 40 seconds every polygon is marked, but drawn this once more.
    Clear();
    mesh->DrawExploding(40);
    EXPECT_TRUE(ColourNear(At(0, 0), 128, 128, 128));
    gone = 0;
    mesh->ForEachSurface([&](TACObject&, TACSurface& s) { gone += s.Kind == 255; });
    EXPECT_EQ(gone, 200);
    Clear();
    // The time is earlier than in the draw before, to show that the mark decides and not the
    // clock.
    mesh->DrawExploding(1);
    EXPECT_TRUE(Background(0, 0)) << "gone polygons stay gone";
}

// With lighting on, the burst shows each polygon's own material in place of the grey seen in the
// unlit tests. The light is white and falls straight on, so the colours come back at full
// strength.
TEST_F(MeshDrawTest, ExplodingPolygonsAreLitInTheirMaterialsColour) {
    LightFromTheViewer();
    std::vector<std::unique_ptr<TACMaterial>> materials;
    materials.push_back(Material(1, 0, 0));
    materials.push_back(Material(0, 1, 0));
    auto mesh = EmptyModel(std::move(materials));
    // Wound so that the face normals point to the light.
    AddPolygon(*mesh->Root, {{-0.9f, 0.5f, 0}, {-0.1f, 0.5f, 0}, {-0.1f, -0.5f, 0}, {-0.9f, -0.5f, 0}}, 1);
    AddPolygon(*mesh->Root, {{0.1f, 0.5f, 0}, {0.9f, 0.5f, 0}, {0.9f, -0.5f, 0}, {0.1f, -0.5f, 0}}, 2);

    mesh->DrawExploding(0);
    EXPECT_TRUE(ColourNear(At(-0.5f, 0), 255, 0, 0));
    EXPECT_TRUE(ColourNear(At(0.5f, 0), 0, 255, 0));
}

// The wireframe view outlines each polygon as the model gives it: the
// diagonals of the triangles it is drawn as stay dark, in the compiled lists
// as in the immediate draw, and later drawing keeps all its edges.
TEST_F(MeshDrawTest, InLineModeOnlyThePolygonsOwnSidesAreDrawn) {
    // The square is split into two triangles and the five-cornered shape into three, fanned out
    // from corner 0. The inner sides of those triangles must be hidden by GL's edge flag.
    std::vector<std::unique_ptr<TACMaterial>> materials;
    materials.push_back(Material(1, 0, 0));
    auto mesh = EmptyModel(std::move(materials));
    AddRectXY(*mesh->Root, -0.9f, -0.5f, -0.1f, 0.5f, 1);
    AddPolygon(*mesh->Root,
               {{0.1f, -0.5f, 0}, {0.9f, -0.5f, 0}, {0.9f, 0.5f, 0}, {0.5f, 0.7f, 0}, {0.1f, 0.5f, 0}}, 1);
    struct Point {
        float x, y;
        const char* what;
    };
    // Each point is the middle of a side: the right roof runs from (0.9, 0.5) to (0.5, 0.7), so
    // its middle is (0.7, 0.6).
    const Point sides[] = {
        {-0.5f, -0.5f, "square, bottom"}, {-0.1f, 0, "square, right"},     {-0.5f, 0.5f, "square, top"},
        {-0.9f, 0, "square, left"},       {0.5f, -0.5f, "five, bottom"},   {0.9f, 0, "five, right"},
        {0.7f, 0.6f, "five, right roof"}, {0.3f, 0.6f, "five, left roof"}, {0.1f, 0, "five, left"}};
    // These points lie on the lines a fan from corner 0 would add. In the square, three quarters
    // of the way from (-0.9, -0.5) to (-0.1, 0.5) is (-0.3, 0.25).
    const Point diagonals[] = {{-0.5f, 0, "square, corner 0 to 2"},
                               {-0.3f, 0.25f, "square, nearer corner 2"},
                               {0.5f, 0, "five, corner 0 to 2"},
                               {0.3f, 0.1f, "five, corner 0 to 3"}};
    // Some pixel within two of the point is lit: the line falls on one of the
    // pixels it runs between.
    auto litNear = [&](const Point& p) {
        const int32_t cx = static_cast<int32_t>((p.x + 1) / 2 * Width),
                      cy = static_cast<int32_t>((1 - p.y) / 2 * Height);
        // Five by five pixels are looked at, and one that is not blue is enough. For the diagonals
        // the same search is the stricter way round, since all 25 must be blue.
        for (int32_t y = cy - 2; y <= cy + 2; ++y)
            for (int32_t x = cx - 2; x <= cx + 2; ++x)
                if (!ColourNear(PixelAt(x, y), 0, 0, 255)) return true;
        return false;
    };

    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    for (const bool compiled : {false, true}) {
        SetCompiledDrawing(compiled);
        const char* way = compiled ? "compiled" : "immediate";
        // Twice: the compiled draw makes its list on the first and calls it on the second.
        for (int pass = 0; pass < 2; ++pass) {
            Clear();
            mesh->Draw(0, nullptr, {});
            for (const Point& p : sides) EXPECT_TRUE(litNear(p)) << way << " " << pass << ": " << p.what;
            for (const Point& p : diagonals) EXPECT_FALSE(litNear(p)) << way << " " << pass << ": " << p.what;
            GLboolean edge = GL_FALSE;
            // The edge flag is current GL state that outlives the draw. Left at false, it would
            // take the sides off whatever is outlined next.
            glGetBooleanv(GL_EDGE_FLAG, &edge);
            EXPECT_EQ(edge, GL_TRUE) << way << " " << pass;
        }
        // A triangle drawn after the model shows all three sides.
        Clear();
        // The long side runs from (0.5, -0.5) to (-0.5, 0.5) and so through the middle of the
        // window, where it is looked for. No colour is set, as litNear accepts whatever is not
        // blue.
        glBegin(GL_TRIANGLES);
        glVertex2f(-0.5f, -0.5f);
        glVertex2f(0.5f, -0.5f);
        glVertex2f(-0.5f, 0.5f);
        glEnd();
        EXPECT_TRUE(litNear({0, 0, "the long side"})) << way;
    }
    SetCompiledDrawing(true);
    // The polygon mode also stays until it is changed, so it goes back to GL's default of filled
    // polygons.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
