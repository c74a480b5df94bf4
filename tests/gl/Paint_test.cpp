// The paint pass of the game form in a real window: the sky, the camera and
// its shake, the landscape under fog, the play view's object lists, the screen
// chosen by each game state, and the on-screen message in the bitmap font.
#include "assets/FontManager.h"
#include "sprites/SpriteScripter.h"
#include "tests/gl/PaintFixture.h"
#include "tests/gl/TestModels.h"
#include "tests/support/ImageFiles.h"
#include "world/typedefs.h"

#include <GL/glu.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using testsupport::ColourNear;
using testsupport::TColour;
using namespace testmodels;

namespace {

// A flat square of the play plane drawn with whatever material is current,
// lit from below as the game's floor faces are.
class TTile : public TBasicOBject {
public:
    TTile(TGameState* world, float x, float z, float half) : TBasicOBject(world), half_(half) {
        Position = {x, 0, z};
    }
    void Draw() override {
        ApplyTransform();
        glBegin(GL_QUADS);
        glNormal3f(0, -1, 0);
        glVertex3f(half_, 0, -half_);
        glVertex3f(-half_, 0, -half_);
        glVertex3f(-half_, 0, half_);
        glVertex3f(half_, 0, half_);
        glEnd();
    }

private:
    float half_;
};

// A world object showing a model of its own.
class TModelObject : public TBasicSpriteObject {
public:
    TModelObject(TGameState* world, std::unique_ptr<TMesh> mesh, const TVector3& at)
        : TBasicSpriteObject(world), mesh_(std::move(mesh)) {
        Sprite->Mesh = mesh_.get();
        Sprite->InitAttributes();
        Position = at;
    }

private:
    std::unique_ptr<TMesh> mesh_;
};

// A red square model of side 2 × Half in the play plane.
std::unique_ptr<TMesh> RedSquare(float half) {
    std::vector<std::unique_ptr<TACMaterial>> materials;
    materials.push_back(Material(1, 0, 0));
    auto mesh = EmptyModel(std::move(materials));
    AddRectXZ(*mesh->Root, -half, -half, half, half, 1);
    return mesh;
}

// What an object finds when the play view calls its Draw; then it spoils
// everything it can for the next one.
struct TDrawRecord {
    std::string Name;
    std::array<float, 16> Matrix;
    bool Lighting, Fog;
    std::array<float, 4> Light0, Light1;
};

class TProbe : public TBasicSpriteObject {
public:
    TProbe(TGameState* world, std::string name, std::vector<TDrawRecord>& records)
        : TBasicSpriteObject(world), name_(std::move(name)), records_(records) {}
    void Draw() override {
        TDrawRecord r;
        r.Name = name_;
        glGetFloatv(GL_MODELVIEW_MATRIX, r.Matrix.data());
        r.Lighting = glIsEnabled(GL_LIGHTING);
        r.Fog = glIsEnabled(GL_FOG);
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, r.Light0.data());
        glGetLightfv(GL_LIGHT1, GL_DIFFUSE, r.Light1.data());
        records_.push_back(r);
        const GLfloat black[4] = {0, 0, 0, 1};
        glLightfv(GL_LIGHT0, GL_DIFFUSE, black);
        glLightfv(GL_LIGHT1, GL_DIFFUSE, black);
        glDisable(GL_LIGHTING);
        glEnable(GL_FOG);
        glTranslatef(500, 0, 0);
    }

private:
    std::string name_;
    std::vector<TDrawRecord>& records_;
};

bool MatricesNear(const std::array<float, 16>& a, const std::array<float, 16>& b) {
    for (size_t i = 0; i < 16; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-3f) return false;
    return true;
}

class PaintTest : public testsupport::PaintFixture {
protected:
    PaintTest() {
        Width = 320;
        Height = 240;
    }
    // Fills the colour buffer with red, to see what a frame leaves uncovered.
    void FillRed() {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A projection that reaches the sky box, which lies beyond the game's far plane.
    void FarProjection() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60, double(Width) / Height, 1, 5000);
    }
};

} // namespace

TEST_F(PaintTest, TheSkyHasItsTopColourAboveAndItsHorizonColourAtTheHorizon) {
    FarProjection();
    World().CameraPos = {0, 100, 0};
    World().CameraYaw = 180;

    // Looking up: the top cap.
    World().CameraPitch = 45;
    Form->SetupView();
    EXPECT_TRUE(ColourNear(PixelAt(Width / 2, 3), 41, 113, 176, 3));

    // Looking along the horizon with smooth shading: the wall's foot has the
    // horizon colour, and below it lies the black floor cap.
    World().CameraPitch = 0;
    Form->SetupView();
    glShadeModel(GL_SMOOTH);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    Form->RenderSky();
    EXPECT_TRUE(ColourNear(PixelAt(Width / 2, Height / 2 - 2), 131, 187, 218, 4));
    EXPECT_TRUE(ColourNear(PixelAt(Width / 2, Height * 3 / 4), 0, 0, 0, 2));
    // Higher up the wall turns toward the top colour.
    const auto high = PixelAt(Width / 2, 2);
    EXPECT_LT(high[0], 120);
    EXPECT_GT(high[0], 50);
}

TEST_F(PaintTest, WithTheGameCameraTheFloorCapCoversTheWholeWindow) {
    GameCamera();
    World().State = Loading;
    FillRed();
    Form->FormPaint();
    for (auto [x, y] : {std::array<int, 2>{0, 0}, {Width - 1, 0}, {Width / 2, Height / 2}, {0, Height - 1}})
        EXPECT_TRUE(ColourNear(PixelAt(x, y), 0, 0, 0, 2)) << x << ", " << y;
}

TEST_F(PaintTest, OnlyWireframeDisplayClearsTheColourBufferBeforeTheSky) {
    // Looking straight ahead, the upper half of the view shows nothing of the
    // sky (it lies beyond the far plane), so it keeps what the buffer held.
    World().CameraPos = {0, 100, 0};
    World().CameraPitch = 0;
    World().CameraYaw = 180;
    World().State = Loading;
    FillRed();
    Form->FormPaint();
    EXPECT_TRUE(ColourNear(PixelAt(Width / 2, 10), 255, 0, 0));

    Form->Wireframe = 1;
    FillRed();
    Form->FormPaint();
    EXPECT_TRUE(ColourNear(PixelAt(Width / 2, 10), 0, 0, 0));
}

TEST_F(PaintTest, TheStoredViewMatrixCarriesTheCameraShake) {
    GameCamera();
    Form->SetupView();
    const std::array<float, 16> still = World().ViewMatrix;
    World().CameraPos = {0, 100, 5};
    Form->SetupView();
    const std::array<float, 16> moved = World().ViewMatrix;
    ASSERT_FALSE(MatricesNear(still, moved));

    GameCamera();
    World().ShakeOffset = {0, 0, 5};
    World().ShakeTimer = 0.5f;
    Form->SetupView();
    EXPECT_TRUE(MatricesNear(World().ViewMatrix, moved));

    // A finished shake keeps its last offset, which no longer moves the view.
    World().ShakeTimer = 0;
    Form->SetupView();
    EXPECT_TRUE(MatricesNear(World().ViewMatrix, still));
}

TEST_F(PaintTest, FogDarkensDistantScenery) {
    GameCamera();
    TGameLevelConfiguration& config = *Form->Config;
    World().Scenery.push_back(std::make_unique<TTile>(&World(), 0, 20, 10));
    World().Scenery.push_back(std::make_unique<TTile>(&World(), 0, 150, 10));
    auto paint = [&] {
        Form->SetupView();
        Form->RenderScenery();
        EXPECT_FALSE(glIsEnabled(GL_FOG));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    };

    config.FogEnabled = 0;
    paint();
    const auto nearClear = PixelAt(ScreenOf(0, 0, 20)[0], ScreenOf(0, 0, 20)[1]);
    const auto farClear = PixelAt(ScreenOf(0, 0, 150)[0], ScreenOf(0, 0, 150)[1]);
    EXPECT_TRUE(ColourNear(nearClear, 0, 255, 0, 20)) << "the scenery's material is green";
    EXPECT_TRUE(ColourNear(farClear, 0, 255, 0, 20)) << "every tile is drawn from the camera's matrix";

    config.FogEnabled = 1;
    config.FogStart = 100;
    config.FogEnd = 250;
    paint();
    const auto nearFog = PixelAt(ScreenOf(0, 0, 20)[0], ScreenOf(0, 0, 20)[1]);
    const auto farFog = PixelAt(ScreenOf(0, 0, 150)[0], ScreenOf(0, 0, 150)[1]);
    EXPECT_TRUE(ColourNear(nearFog, 0, 255, 0, 20)) << "nearer than the fog's start";
    EXPECT_LT(farFog[1], 0.8 * nearFog[1]);
    EXPECT_GT(farFog[1], 40) << "inside the fog, not beyond it";
    EXPECT_LT(farFog[0] + farFog[2], 10) << "the fog is black";

    // Blended scenery too leaves blending off after the pass.
    config.FogEnabled = 0;
    config.BlendScenery = 1;
    paint();
}

TEST_F(PaintTest, ThePlayViewDrawsEachObjectFromTheCameraWithLightsAndSwitchesRestored) {
    GameCamera();
    World().State = Playing;
    std::vector<TDrawRecord> records;
    World().Others.push_back(std::make_unique<TProbe>(&World(), "other", records));
    World().EnemyWeapons.push_back(std::make_unique<TProbe>(&World(), "enemy weapon", records));
    World().Nasties.push_back(std::make_unique<TProbe>(&World(), "nasty 1", records));
    World().Nasties.push_back(std::make_unique<TProbe>(&World(), "nasty 2", records));
    World().PlayerWeapons.push_back(std::make_unique<TProbe>(&World(), "weapon", records));
    World().Others.push_back(std::make_unique<TModelObject>(&World(), RedSquare(8), TVector3{0, 0, 60}));

    Form->FormPaint();
    ASSERT_EQ(records.size(), 5u);
    const char* order[] = {"nasty 1", "nasty 2", "weapon", "enemy weapon", "other"};
    for (size_t i = 0; i < records.size(); ++i) {
        const TDrawRecord& r = records[i];
        EXPECT_EQ(r.Name, order[i]);
        EXPECT_TRUE(MatricesNear(r.Matrix, World().ViewMatrix)) << r.Name;
        EXPECT_TRUE(r.Lighting) << r.Name;
        EXPECT_FALSE(r.Fog) << r.Name;
        EXPECT_FLOAT_EQ(r.Light0[0], 1) << r.Name;
        EXPECT_FLOAT_EQ(r.Light1[0], 0.2f) << r.Name << ": the second light is dimmed for objects";
    }
    // The model after the probes stands where it must, in its material's colour.
    const auto [x, y] = ScreenOf(0, 0, 60);
    const auto red = PixelAt(x, y);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1] + red[2], 20);
    EXPECT_TRUE(ColourNear(PixelAt(x, 5), 0, 0, 0, 2)) << "around it, the floor cap";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_NEAR(Form->Overlay.Left, -66.6667f, 1e-3);
}

TEST_F(PaintTest, EveryStatePaintsItsScreenCountsTheFrameAndSwaps) {
    GameCamera();
    World().Nasties.push_back(std::make_unique<TModelObject>(&World(), RedSquare(30), TVector3{0, 0, 58}));
    for (int s = 0; s <= 20; ++s) {
        World().State = static_cast<uint8_t>(s);
        World().FramesInState = 0;
        const int32_t swaps = Proxy->Swaps;
        Form->FormPaint();
        EXPECT_EQ(World().FramesInState, 1) << "state " << s;
        EXPECT_EQ(Proxy->Swaps, swaps + 1) << "state " << s;
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "state " << s;
        const bool play = ScreenForState(static_cast<uint8_t>(s)) == TPaintScreen::PlayView;
        const auto centre = PixelAt(Width / 2, Height / 2);
        if (play)
            EXPECT_GT(centre[0], 200) << "state " << s << " shows the world";
        else
            EXPECT_TRUE(ColourNear(centre, 0, 0, 0, 2)) << "state " << s << " shows no object";
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

namespace {

// A 64 x 64 font of 16 x 16 cells, four to a row. 'A' is a white cell; 'B' is
// white in its upper half only. Cell 0 holds the header row.
platform::TPicture FontPicture() {
    platform::TPicture p = testsupport::MakePicture(64, 64, [](int32_t x, int32_t y) {
        if (y >= 16 && y < 32 && x >= 16 && x < 32) return TColour{255, 255, 255};
        if (y >= 16 && y < 24 && x >= 32 && x < 48) return TColour{255, 255, 255};
        return TColour{0, 0, 0};
    });
    const uint8_t header[5 + 7] = {7, 16, 16, 4, 0, '0', '1', '2', '3', '4', 'A', 'B'};
    for (int x = 0; x < 12; ++x) {
        p.Rgb[static_cast<size_t>(x) * 3] = header[x];
        p.Rgb[static_cast<size_t>(x) * 3 + 1] = 0;
        p.Rgb[static_cast<size_t>(x) * 3 + 2] = 0;
    }
    return p;
}

class MessageTest : public testsupport::PaintFixture {
protected:
    MessageTest() {
        Width = 640;
        Height = 480;
    }
    void SetUp() override {
        PaintFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::WriteBytes(folder.Path() / "Font.bmp", testsupport::Bitmap24(FontPicture()));
        font = std::make_unique<TFontLoader>(folder.Base() + "Font.bmp");
        ASSERT_EQ(font->LoadResult, FontLoaded);
        ASSERT_EQ(font->U['A'], 0.25);
        Shell().BitmapFont = font.get();
        GameCamera();
        World().State = Playing;
        Clock.Ticks = 100000;
    }
    // Shows the message and paints the frame Seconds after it began.
    void PaintAt(double seconds) {
        Clock.Ticks = World().MessageStart + static_cast<uint32_t>(seconds * 1000);
        Form->FormPaint();
    }
    // The pixel at a point of the overlay plane.
    std::array<uint8_t, 3> OverlayPixel(float x, float y) {
        const TOverlayRect& r = Form->Overlay;
        return PixelAt(static_cast<int32_t>((x - r.Left) / r.Width * Width),
                       static_cast<int32_t>((r.Top - y) / r.Height * Height));
    }
    bool Dark(const std::array<uint8_t, 3>& c) { return ColourNear(c, 0, 0, 0, 8); }

    testsupport::TTempFolder folder{"paintfont"};
    std::unique_ptr<TFontLoader> font;
};

} // namespace

TEST_F(MessageTest, AGlyphShowsInTheMessageColoursAndRestsInTheMiddle) {
    World().ShowMessage("a", 1, 3, 2); // upper-cased to "A"
    World().SetFlashColours({1, 0.5f, 0, 1}, {1, 0.5f, 0, 1});
    PaintAt(2);
    EXPECT_TRUE(ColourNear(OverlayPixel(0, 1.5f), 255, 128, 0, 6));
    EXPECT_TRUE(Dark(OverlayPixel(0, 5))) << "above the line";
    EXPECT_TRUE(Dark(OverlayPixel(3, 1.5f))) << "right of the one glyph";

    // Half-way through its drop it stands half-way up.
    PaintAt(0.5);
    EXPECT_TRUE(ColourNear(OverlayPixel(0, 26.5f), 255, 128, 0, 6));
    EXPECT_TRUE(Dark(OverlayPixel(0, 1.5f)));

    // A camera shake moves the world, not the message.
    World().ShakeTimer = 1;
    World().ShakeOffset = {0, 0, 30};
    PaintAt(2);
    EXPECT_TRUE(ColourNear(OverlayPixel(0, 1.5f), 255, 128, 0, 6));

    // Flying out it grows toward the viewer; once over, it is gone.
    PaintAt(5);
    EXPECT_TRUE(ColourNear(OverlayPixel(0, 2.5f), 255, 128, 0, 6));
    PaintAt(6);
    EXPECT_TRUE(Dark(OverlayPixel(0, 1.5f)));
}

TEST_F(MessageTest, TheLowerColourTintsTheGlyphsFootAndTheUpperItsHead) {
    // 'B' is drawn only in the upper half of its cell: the picture's top is the glyph's top.
    World().ShowMessage("B", 1, 3, 2);
    World().SetFlashColours({1, 0, 0, 1}, {0, 0, 1, 1});
    PaintAt(2);
    const auto head = OverlayPixel(0, 2.6f);
    EXPECT_GT(head[2], 150);
    EXPECT_LT(head[0], 100);
    EXPECT_TRUE(Dark(OverlayPixel(0, 0.6f))) << "the cell's lower half is clear";
}

TEST_F(MessageTest, LinesStackDownwardsAndSpacesAdvance) {
    World().ShowMessage("A", 1, 3, 2);
    World().MessageLines[1] = "A A";
    World().SetFlashColours({0, 1, 0, 1}, {0, 1, 0, 1});
    PaintAt(2);
    EXPECT_TRUE(ColourNear(OverlayPixel(0, 1.5f), 0, 255, 0, 6));
    EXPECT_TRUE(ColourNear(OverlayPixel(-2.5f, -1.5f), 0, 255, 0, 6)) << "second line, first glyph";
    EXPECT_TRUE(ColourNear(OverlayPixel(2.5f, -1.5f), 0, 255, 0, 6)) << "second line, last glyph";
    EXPECT_TRUE(Dark(OverlayPixel(0, -1.5f))) << "the space between";

    // An empty first line ends the message before it begins.
    World().MessageLines = {"", "A", "A"};
    PaintAt(2);
    EXPECT_TRUE(Dark(OverlayPixel(0, -1.5f)));
    EXPECT_TRUE(Dark(OverlayPixel(0, -4.5f)));
}

TEST_F(MessageTest, WithoutAFontTheMessageIsNotDrawn) {
    World().ShowMessage("A", 1, 3, 2);
    World().SetFlashColours({1, 1, 1, 1}, {1, 1, 1, 1});
    Shell().BitmapFont = nullptr;
    PaintAt(2);
    EXPECT_TRUE(Dark(OverlayPixel(0, 1.5f)));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
