// The TrueType text, the attract and menu screens, the head-up display and the
// Payload Bay in a real window: one frame of each at a known time, read back
// from the buffer at the places where each draws.
#include "assets/FontManager.h"
#include "assets/TextureManager.h"
#include "assets/TrueType.h"
#include "platform/TextFace.h"
#include "sprites/SpriteScripter.h"
#include "tests/gl/PaintFixture.h"
#include "tests/gl/TestModels.h"
#include "tests/support/Complaints.h"
#include "world/Powerups.h"
#include "world/typedefs.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

using namespace testmodels;

namespace {

// The fixture fixes the window size, the clock and the frame time, then gives the tests two ways
// to draw: PaintAt runs a whole paint of a state, while Overlay only sets up the view so that a
// test can draw one part itself. Checks use overlay units, with y growing upwards, and PixelX and
// PixelY turn these into window pixels for At, Mean and LineNear. LinesOf bypasses the pixels and
// collects the text lines handed to the renderer. HudTest builds on this fixture by adding a ship.
class ScreensTest : public testsupport::PaintFixture {
protected:
    // The size is set in the constructor because GoogleTest constructs the fixture before it calls
    // SetUp, so Width and Height already hold these values when PaintFixture::SetUp runs.
    ScreensTest() {
        Width = 640;
        Height = 480;
    }
    void SetUp() override {
        PaintFixture::SetUp();
        // A skip or a fatal failure inside the base SetUp returns only from that function, so
        // control still arrives here. Without this check the lines below would use a form and a
        // world that may not have been set up.
        if (IsSkipped() || HasFatalFailure()) return;
        GameCamera();
        // The clock and the start of the state share one tick, so a state begins at age zero.
        // PaintAt adds to the start tick: 2500 ms puts the clock at 52500.
        Clock.Ticks = 50000;
        Form->StateStartTick = 50000;
        Form->FrameTime = 1.0f / 60;
        World().ComputeViewVolume(World().CameraPos, World().CameraPitch);
    }
    void LoadPictures() {
        for (const char* name : {"logo", "gameover"}) {
            const std::string file = std::string(name) + ".bmp", mask = std::string(name) + "_mask.bmp";
            Folder.CopyFromBuild("Textures/Game/" + file);
            Folder.CopyFromBuild("Textures/Game/" + mask);
            // A failed ASSERT leaves only this helper, not the test that called it; the test goes
            // on without the picture and its own brightness checks then fail as well.
            ASSERT_NE(World().Textures->LoadTexture(name, file, mask, 1, 0), nullptr) << name;
        }
    }
    // Paints the state's frame Ms milliseconds after its screen began.
    void PaintAt(uint8_t state, uint32_t ms, int32_t framesInState = 1) {
        World().State = state;
        // Zero frames marks the first paint of a state, in which the logo gets its starting
        // position. The default of 1 keeps a LogoPos that the test has set by hand, which is how
        // the tests place the logo at rest.
        World().FramesInState = framesInState;
        Clock.Ticks = Form->StateStartTick + ms;
        Form->FormPaint();
    }
    // The overlay view with the screens' switches, for drawing a part alone.
    void Overlay() {
        // Tests call this again before each new drawing and rely on a cleared buffer afterwards.
        // The shield bar cases, for example, expect darkness where the case before them left a lit
        // fill.
        Form->SetupView();
        Form->SetupOverlayView();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
    }
    int32_t PixelX(float x) const {
        // The cast cuts off the fraction. With Left at -66.67 and Width at 133.33, x = -50 gives
        // 16.67 / 133.33 * 640, which is column 80. The right edge itself gives 640, one past the
        // last column.
        return static_cast<int32_t>((x - Form->Overlay.Left) / Form->Overlay.Width * Width);
    }
    int32_t PixelY(float y) const {
        // Rows count downwards from the top of the window while y counts upwards, hence the
        // subtraction from Top. With Top at 50 and Height at 100, y = 25 becomes row 120 of 480.
        return static_cast<int32_t>((Form->Overlay.Top - y) / Form->Overlay.Height * Height);
    }
    std::array<uint8_t, 3> At(float x, float y) { return PixelAt(PixelX(x), PixelY(y)); }
    // The mean colour of an overlay rectangle.
    std::array<double, 3> Mean(float x0, float y0, float x1, float y1) {
        // The two y values change places because the upper edge, y1, has the smaller row number.
        // Callers pass the lower edge first.
        return MeanColour(PixelX(x0), PixelY(y1), PixelX(x1), PixelY(y0));
    }
    // The TrueType lines that a paint draws, with their places, as the renderer was handed them.
    template <typename Paint> std::vector<TTrueTypeFontRenderer::TDrawnLine> LinesOf(Paint paint) {
        std::vector<TTrueTypeFontRenderer::TDrawnLine> lines;
        // The renderer writes into a local vector through this pointer, so the pointer must be
        // cleared before the function returns; a later paint would otherwise append to a vector
        // that is gone.
        Form->Text().DrawnLines = &lines;
        paint();
        Form->Text().DrawnLines = nullptr;
        return lines;
    }
    // The sum of the three channels, so the scale runs from 0 to 765 and not to 255. Dark uses the
    // same sum and accepts up to 23, which leaves room for slight rounding in a black area.
    static double Brightness(const std::array<double, 3>& c) { return c[0] + c[1] + c[2]; }
    static bool Dark(const std::array<uint8_t, 3>& c) { return c[0] + c[1] + c[2] < 24; }
    // A one-pixel line of that colour passes within a pixel of the point.
    bool LineNear(float x, float y, int r, int g, int b) {
        // The conversion to pixels cuts off fractions and the rasteriser has its own rounding, so
        // a thin line may land one pixel beside the computed spot. The nine pixels around it are
        // tried, each with a tolerance of 40 per channel.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (testsupport::ColourNear(PixelAt(PixelX(x) + dx, PixelY(y) + dy), r, g, b, 40))
                    return true;
        return false;
    }
};

constexpr TTextColour Red{1, 0, 0, 1}, Blue{0, 0, 1, 1}, Green{0, 1, 0, 1};

} // namespace

TEST_F(ScreensTest, ALineShowsItsGlyphsInAGradientFromItsLowerToItsUpperColour) {
    Overlay();
    TTrueTypeFontRenderer& text = Form->Text();
    text.RenderText(64, "HHHH");
    const TTextTexture& t = text.TextTexture();
    EXPECT_EQ(t.TexWidth, 1024);
    EXPECT_EQ(t.TexHeight, 64) << "the first line at height 64 enlarges the texture once";
    EXPECT_EQ(text.FullUploads, 1);
    EXPECT_EQ(t.TextHeight, 64);
    ASSERT_GT(t.TextWidth, 100);
    text.DrawText(false, Red, -30, -10, 20, Blue);
    const float right = -30 + 20.0f * t.TextWidth / t.TextHeight;

    // H's stems and bar: glyph pixels inside the quad, red below, blue above.
    const auto low = Mean(-29, -6, right - 1, -4), high = Mean(-29, 4, right - 1, 6);
    // The band from -6 to -4 lies 20 to 30 percent up the quad, so about three quarters of its
    // colour is red and one quarter blue. That ratio of three leaves a margin over the factor of
    // two; the upper band mirrors it.
    EXPECT_GT(low[0], 30);
    EXPECT_GT(low[0], 2 * low[2]) << "the lower edge's colour";
    EXPECT_GT(high[2], 30);
    EXPECT_GT(high[2], 2 * high[0]) << "the upper edge's colour";
    EXPECT_LT(Brightness(Mean(right + 1, -10, right + 20, 10)), 3) << "right of the line";
    EXPECT_LT(Brightness(Mean(-29, 11, right, 20)), 3) << "above the line";
    EXPECT_LT(Brightness(Mean(-29, -9.5f, right, -8)), 3) << "under the baseline of capitals";
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // Texturing must be off again after the text, because the plain shapes drawn next would
    // otherwise be coloured by the text texture.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // A second line of the same height goes in row by row; its quad follows its width.
    text.RenderText(64, "HH");
    EXPECT_EQ(text.FullUploads, 1);
    EXPECT_EQ(text.RowUploads, 64);
    EXPECT_LT(t.TextWidth * 3, 1024);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ScreensTest, ALineStandsTheRightWayUpWholeAndRowByRow) {
    // A T is lit across its top and only at its stem below: turned upside
    // down, the bright bar would lie at the line's lower edge.
    Overlay();
    TTrueTypeFontRenderer& text = Form->Text();
    // The two lines take different upload paths, and either path could turn the picture over by
    // itself, so both are drawn and measured. The longer line has to come first to make the
    // texture.
    for (const char* line : {"TTTTTT", "TTT"}) {
        text.RenderText(64, line);
        Overlay();
        text.DrawText(false, Red, -30, -10, 20, Red);
        const float right = -30 + 20.0f * text.TextTexture().TextWidth / text.TextTexture().TextHeight;
        // The capitals stand from 3 to 16 units above the quad's lower edge at -10.
        const double bars = Brightness(Mean(-29.5f, 4, right - 0.5f, 6));
        const double stems = Brightness(Mean(-29.5f, -6.5f, right - 0.5f, -4.5f));
        // This floor keeps the ratio below meaningful: with nothing drawn in the lower band, even
        // a faint bar would be more than three times as bright.
        EXPECT_GT(stems, 10) << line << ": the stems are lit";
        EXPECT_GT(bars, 3 * stems) << line << ": the bars are at the top";
    }
    EXPECT_EQ(text.FullUploads, 1) << "the first line fills the texture, the second goes in row by row";
    EXPECT_EQ(text.RowUploads, 64);
}

TEST_F(ScreensTest, AMissingFontIsAWarningNotASilentlyBlankScreen) {
    // A font configuration that knows no fonts at all.
    const std::string conf = Folder.Path() + "fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const char* before = std::getenv("FONTCONFIG_FILE");
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // once setenv has changed the variable.
    const std::string saved = before ? before : "";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    const int32_t warnings = Log.WarningCount();
    // The renderer looks for its font while it is being constructed, so the variable has to point
    // to the empty configuration only for this line. It is put back before the first check, so
    // that a failure cannot leave later tests without fonts.
    auto text = std::make_unique<TTrueTypeFontRenderer>();
    if (before)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    EXPECT_FALSE(text->Font().Loaded());
    EXPECT_EQ(Log.WarningCount(), warnings + 1);
    EXPECT_TRUE(Log.Contains("No TrueType font for \"Arial\"")) << testsupport::Complaints(Log, Notices);
    // Rendering without a font must be harmless and yield a line of width zero, so that callers
    // need no check of their own.
    text->RenderText(64, "HH");
    EXPECT_EQ(text->TextTexture().TextWidth, 0);
    // The configuration of the machine finds its face again.
    EXPECT_TRUE(TTrueTypeFontRenderer().Font().Loaded());
}

TEST_F(ScreensTest, ALineJustUnderThePowerOfTwoGrowsTheTextureForItsBlackColumns) {
    Overlay();
    TTrueTypeFontRenderer& text = Form->Text();
    // Any short line brings the texture to its starting width of 1024, from which the growth to
    // 2048 is measured.
    text.RenderText(64, "x");
    ASSERT_EQ(text.TextTexture().TexWidth, 1024);
    // A line 1023 or 1024 pixels wide: its two black columns need 1025 or 1026.
    platform::TTextFace face("Arial");
    face.SetHeight(64);
    std::string line;
    for (const char* tail : {"", ".", "i", "l", "..", "i.", "ii", "il", "ll"})
        for (const char c : std::string("0123456789abdeghnopquAmMwW")) {
            // The search lengthens a run of one character until it passes 1024 pixels. A character
            // 40 pixels wide moves in steps of 40 and would mostly jump over the two wanted
            // widths; the narrow tails shift the whole series by a few pixels and give it more
            // chances.
            for (size_t n = 1; n < 120 && line.empty(); ++n) {
                const std::string s = std::string(n, c) + tail;
                int32_t w = 0, h = 0;
                face.Extent(s, w, h);
                if (w == 1023 || w == 1024) line = s;
                if (w > 1024) break;
            }
            // This leaves only the loop over the characters. The loop over the tails still goes
            // on, but the inner loop does not run once line is filled, so the first hit is kept.
            if (!line.empty()) break;
        }
    ASSERT_FALSE(line.empty()) << "no test line of that width in this font";
    // glGetError hands out one recorded error per call, so it is called until none is left. The
    // check after RenderText then speaks for that call alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    text.RenderText(64, line);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(text.TextTexture().TexWidth, 2048);
    // The line's last glyph is drawn.
    const float size = 5;
    text.DrawText(true, Red, 0, 0, size, Red);
    // The line is centred on x = 0, so half its width is the distance to its right end. For 1023
    // pixels that is 5 * 1023 / 64 / 2, or about 40 units, which still lies inside the window; the
    // last four units hold the end of the line.
    const float half = size * text.TextTexture().TextWidth / 64 / 2;
    EXPECT_GT(Mean(half - 4, 0.5f, half, 3.5f)[0], 20);

    // Wider than 2048 would need 4096; a shorter line after a wide one keeps
    // the wide texture and goes in row by row.
    const int32_t full = text.FullUploads;
    // The texture does not shrink for a short line. If it did, lines of alternating width would
    // cause a full upload again and again.
    text.RenderText(64, "short");
    EXPECT_EQ(text.FullUploads, full);
    EXPECT_EQ(text.TextTexture().TexWidth, 2048);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // A line wider than the largest texture is cut at its edge, not lost.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // The count relies on an m being wider than 40 pixels at height 64. With a limit of 16384 the
    // string has 409 letters, which then exceed the texture.
    const std::string huge(static_cast<size_t>(largest / 40), 'm');
    text.RenderText(64, huge);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Two columns of the texture are kept for the black columns, so the text itself may use the
    // largest width less two.
    EXPECT_EQ(text.TextTexture().TextWidth, largest - 2);
    EXPECT_EQ(text.TextTexture().TexWidth, largest);
}

TEST_F(ScreensTest, TitleFirstFrameHasTheLogoAboveTheWindowAndNothingElse) {
    LoadPictures();
    Form->RefreshRate = 0; // unknown, as under Xvfb
    PaintAt(Title, 0, 0);
    EXPECT_NEAR(Form->LogoStep, 32.0f / 60, 1e-6) << "an unknown refresh rate counts as 60";
    // The logo starts at 50 + 16.67 = 66.67, and the first paint already moves it by one step of
    // 0.53, to 66.13. At that height it is still outside the window, which is why the next check
    // finds a black picture.
    EXPECT_NEAR(Form->LogoPos, 50 + 100.0f / 6 - 32.0f / 60, 1e-4);
    EXPECT_LT(Brightness(MeanColour(0, 0, Width, Height)), 1);

    // A frame twice as long as the refresh period drops the logo twice as far.
    Form->RefreshRate = 60;
    // At 60 Hz a frame of 1/30 second spans two refresh periods, so the logo moves by 2 * 32 / 60,
    // about 1.07 units. The fall thus depends on time and not on the number of frames painted.
    Form->FrameTime = 1.0f / 30;
    const float before = Form->LogoPos;
    PaintAt(Title, 20, 1);
    EXPECT_NEAR(before - Form->LogoPos, 64.0f / 60, 1e-4);
}

TEST_F(ScreensTest, TitleAtRestShowsLogoInstructionsAndTheHud) {
    LoadPictures();
    Form->LogoPos = 0; // below its resting place: the logo rests
    PaintAt(Title, 2500);
    EXPECT_EQ(Form->LogoPos, 0) << "a logo at rest no longer moves";
    EXPECT_GT(Brightness(Mean(-30, 19, 30, 31)), 40) << "the logo at rest";
    // "Instructions" lies H/15 under the logo, 5 units high, yellow below and red above.
    const auto instructions = Mean(-10, 10.5f, 10, 14.5f);
    EXPECT_GT(instructions[0], 20);
    EXPECT_LT(instructions[2], 5);
    EXPECT_GT(Brightness(Mean(-10, 5.5f, 10, 9.5f)), 20) << "the fire line";
    EXPECT_LT(Brightness(Mean(-20, -4, 20, -1)), 3) << "the empty fourth line";
    EXPECT_GT(Brightness(Mean(-10, -19.5f, 10, -15.5f)), 20) << "\"Press Escape to exit\"";
    EXPECT_FALSE(Dark(At(-50, 44.5f))) << "the shield bar";

    // Half-way through the second second the HUD block is still 10 units above its place.
    PaintAt(Title, 1500);
    // At 1500 ms the bar normally found at 44.5 would be at 54.5, above the window's top edge at
    // 50, so its resting place is still black.
    EXPECT_TRUE(Dark(At(-50, 44.5f)));
    EXPECT_LT(Brightness(Mean(-10, 10.5f, 10, 14.5f)), 3) << "no text before two seconds";
}

TEST_F(ScreensTest, WithoutTheLogoPictureTheTitleStillShowsItsText) {
    // LoadPictures is left out on purpose here. The logo position is the same as in the test with
    // the picture, so only the missing texture makes the difference.
    Form->LogoPos = 0;
    PaintAt(Title, 2500);
    EXPECT_LT(Brightness(Mean(-30, 19, 30, 31)), 3);
    EXPECT_GT(Brightness(Mean(-10, 10.5f, 10, 14.5f)), 20);
}

TEST_F(ScreensTest, TheLeavingLogoFallsTowardTheViewer) {
    LoadPictures();
    PaintAt(LogoLeaving, 100);
    // At 100 ms: 5 units down and 20 units nearer, so a little larger.
    EXPECT_GT(Brightness(Mean(-30, 14, 30, 26)), 40);
    PaintAt(LogoLeaving, 1500);
    // The mean starts at y = 40, which is row 48, because the head-up display has its place in the
    // strip above and could light it.
    EXPECT_LT(Brightness(MeanColour(0, PixelY(40), Width, Height)), 1) << "behind the viewer by now";
}

TEST_F(ScreensTest, TheScrollerLaysItsLinesOnThePlayPlane) {
    PaintAt(TextScroller, 0);
    EXPECT_LT(Brightness(MeanColour(0, 0, Width, Height)), 1) << "no lines decoded";
    Form->Decode();
    Form->ScrollPos = 60;
    PaintAt(TextScroller, 0);
    const auto lower = MeanColour(0, Height / 2, Width, Height);
    EXPECT_GT(lower[0], 5);
    EXPECT_GT(lower[0], 4 * lower[2]) << "orange and red";
    EXPECT_LT(Brightness(MeanColour(0, 0, Width, Height / 4)), 1)
        << "the later lines are still behind the camera";
}

TEST_F(ScreensTest, KeyScreenMarksTheRowBeingRedefined) {
    Shell().RedefineRow = 2;
    PaintAt(KeyScreen, 0);
    const float w4 = -Form->Overlay.Width / 4, lh = 100.0f / 24;
    const float title = 50 - 4 - 100.0f / 35 - 0.5f - 10;
    EXPECT_GT(Brightness(Mean(-12, title + 0.5f, 12, title + lh - 0.5f)), 20) << "\"Keyboard Controls\"";
    // Samples the band from 60 to 80 percent of a row's height, where the upper colour of the
    // gradient outweighs the lower one. Rows count downwards from two line heights below the
    // title: row 0 starts at about y = 24.3 and row 2 at about 16.
    auto upper = [&](int row, float x0, float x1) {
        const float y = title - 2 * lh - row * lh;
        return Mean(x0, y + 0.6f * lh, x1, y + 0.8f * lh);
    };
    const auto redefined = upper(2, w4, w4 + 6), plain = upper(0, w4, w4 + 10);
    EXPECT_GT(redefined[1], 2 * redefined[0]) << "green above";
    EXPECT_GT(plain[0], 2 * plain[1]) << "red above";
    const auto key = upper(2, 0, 12);
    EXPECT_GT(key[1], 2 * key[0]) << "its key name too";
    EXPECT_FALSE(Dark(At(-50, 44.5f))) << "the HUD block";
}

TEST_F(ScreensTest, DifficultyMenuHighlightsTheChoice) {
    LoadPictures();
    Shell().Difficulty = 1;
    PaintAt(DifficultyChoice, 0);
    // The first level stands two line heights under y = 10, at about 1.67, and the next at -2.5.
    // Rows and difficulty values both count from zero, so a Difficulty of 1 marks the second
    // level.
    const float lh = 100.0f / 24, first = 10 - 2 * lh;
    auto upper = [&](int row) {
        const float y = first - row * lh;
        return Mean(-8, y + 0.6f * lh, 8, y + 0.8f * lh);
    };
    EXPECT_GT(upper(1)[1], 2 * upper(1)[0]) << "the chosen level is green above";
    EXPECT_GT(upper(0)[0], 2 * upper(0)[1]);
    EXPECT_GT(upper(2)[0], 2 * upper(2)[1]);
    EXPECT_GT(Brightness(Mean(-30, 19, 30, 31)), 40) << "the logo at rest";
}

TEST_F(ScreensTest, KeyScreenNamesEachKeyAndBracketsTheOneBeingRedefined) {
    const std::array<std::string, 8> names = {"Up Arrow key",    "Down Arrow key", "Left Arrow key",
                                              "Right Arrow key", "Ctrl key",       "Ctrl key",
                                              "Space bar",       "Shift key"};
    const float lh = 100.0f / 24, first = 50 - 4 - 100.0f / 35 - 0.5f - 10 - 2 * lh;
    // The value -1 equals no row, so that pass expects every key plain and red. Rows 0 and 7 cover
    // both ends of the list.
    for (int32_t redefining : {-1, 0, 2, 7}) {
        Shell().RedefineRow = redefining;
        const auto lines = LinesOf([&] { PaintAt(KeyScreen, 0); });
        // The key column: left-aligned from the middle of the window.
        std::vector<TTrueTypeFontRenderer::TDrawnLine> keys;
        // The names of the actions start further left, at a quarter of the window, so an uncentred
        // line at exactly x = 0 belongs to the key column. Two rows both read "Ctrl key"; they are
        // told apart by their order, not by their text.
        for (const auto& line : lines)
            if (!line.Centred && line.X == 0) keys.push_back(line);
        ASSERT_EQ(keys.size(), 9u) << "eight keys and the camera's F10";
        for (size_t row = 0; row < 8; ++row) {
            const bool marked = static_cast<int32_t>(row) == redefining;
            EXPECT_EQ(keys[row].Text, marked ? "<" + names[row] + ">" : names[row]) << redefining;
            EXPECT_NEAR(keys[row].Y, first - static_cast<float>(row) * lh, 1e-4) << row;
            EXPECT_EQ(keys[row].Upper, marked ? Green : Red) << redefining << " " << row;
        }
        EXPECT_EQ(keys[8].Text, "F10");
    }
}

TEST_F(ScreensTest, DifficultyMenuBracketsTheChosenLevel) {
    const std::array<std::string, 4> levels = {"I'm too scared", "I'm only human", "Bring it on",
                                               "I am INVINCIBLE!"};
    const float lh = 100.0f / 24;
    for (int32_t chosen = 0; chosen < 4; ++chosen) {
        Shell().Difficulty = chosen;
        const auto lines = LinesOf([&] { PaintAt(DifficultyChoice, 0); });
        std::vector<TTrueTypeFontRenderer::TDrawnLine> menu;
        for (const auto& line : lines)
            if (line.Centred && line.X == 0) menu.push_back(line);
        // The fixed indices below depend on this count: 0 is the question, 1 to 4 are the levels
        // and 5 to 7 the instructions. It has to be an ASSERT, since a shorter list would be read
        // past its end.
        ASSERT_EQ(menu.size(), 8u) << "the question, four levels, three instructions";
        EXPECT_EQ(menu[0].Text, "So, how good do you think you are?");
        for (int32_t i = 0; i < 4; ++i) {
            const auto& line = menu[static_cast<size_t>(i) + 1];
            const std::string& name = levels[static_cast<size_t>(i)];
            EXPECT_EQ(line.Text, i == chosen ? "< " + name + " >" : name) << chosen;
            EXPECT_NEAR(line.Y, 10 - 2 * lh - static_cast<float>(i) * lh, 1e-4) << i;
        }
        EXPECT_EQ(menu[7].Text, "Press Escape to for main menu");
    }
}

TEST_F(ScreensTest, NewGameFadesTheLightsWithinASecond) {
    PaintAt(NewGameScreen, 500);
    GLfloat diffuse[4], ambient[4];
    // The fade is read from the GL light state and not from the picture, so it needs no lit object
    // in view. After 500 of 1000 ms the diffuse light stands at half.
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EXPECT_NEAR(diffuse[0], 0.5f, 1e-3);
    EXPECT_NEAR(ambient[0], 0.1f, 1e-3);
    EXPECT_FALSE(Dark(At(-50, 44.5f))) << "the HUD block";
}

TEST_F(ScreensTest, GameOverPictureRisesRestsAndTheLightsFade) {
    LoadPictures();
    PaintAt(GameOver, 0, 0);
    EXPECT_NEAR(Form->LogoStep, 25.0f / 60, 1e-5);
    EXPECT_GT(Brightness(Mean(-20, -48, 20, -36)), 30) << "the picture starts at the bottom edge";
    Form->LogoPos = 2;
    PaintAt(GameOver, 3000);
    EXPECT_GT(Brightness(Mean(-20, 2, 20, 14)), 30) << "at rest in the middle";
    EXPECT_EQ(Form->LogoPos, 2);
    // The light stays full until 4000 ms and then falls in a straight line over one second: 4500
    // ms gives 1 - 500 / 1000 = 0.5. The entry at 5500 checks that it stops at zero and does not
    // go negative.
    const std::pair<uint32_t, float> fades[] = {{3999, 1}, {4500, 0.5f}, {5000, 0}, {5500, 0}};
    for (const auto& [ms, f] : fades) {
        PaintAt(GameOver, ms);
        GLfloat diffuse[4];
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        EXPECT_NEAR(diffuse[0], f, 1e-3) << ms;
    }
}

namespace {

// Adds a ship with three lives in the Playing state, so that the head-up display has shields,
// score, lives and payload to show. Its tests draw single parts with DrawHud, RenderScore or
// RenderInventory after Overlay, and some remove the ship to check what is shown without one.
class HudTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        World().SetNewShip(std::make_unique<TShip>(&World()));
        World().Ship->Lives = 3;
        World().State = Playing;
    }
    // A point of the shield bar's fill at a fraction of its length.
    std::array<uint8_t, 3> ShieldFill(float f) {
        const TOverlayRect& o = Form->Overlay;
        // The bar starts 1/25 of the width from the left edge and is 1/6 of the width long; 0.2
        // units are taken off at both ends to stay inside its frame. For a width of 133.33 the
        // fill runs from about -61.1 to -39.3.
        const float l = o.Left + o.Width / 25 + 0.2f, r = o.Left + o.Width / 25 + o.Width / 6 - 0.2f;
        return At(l + (r - l) * f, 44.57f);
    }
    std::array<uint8_t, 3> BossFill(float f) {
        const TOverlayRect& o = Form->Overlay;
        // Unlike the shield bar, this one has a fixed length of 30 units and is measured from the
        // right edge. The score uses the same span, which the boss bar test relies on when it
        // looks for the digits there.
        const float l = o.Right - o.Width / 25 - 30 + 0.2f, r = o.Right - o.Width / 25 - 0.2f;
        return At(l + (r - l) * f, 44.57f);
    }
};

} // namespace

TEST_F(HudTest, TheShieldBarFillsByTheShipsShields) {
    struct Case {
        float shields;
        float inside, outside; // fractions of the bar inside and beyond the fill
        int r, g, b;           // the fill's colour at inside, give or take
    };
    // A fraction of 2 lies off the bar and switches that check off: 100 and 250 fill the bar
    // completely, so nothing beyond is dark, and -5 leaves no fill to look at. Above 100 the bar
    // starts again in blue, so 150 is lit at 0.25 and dark at 0.6.
    const Case cases[] = {
        {25, 0.1f, 0.35f, 128, 26, 0},   {75, 0.55f, 0.85f, 128, 122, 0}, {100, 0.95f, 2, 13, 128, 0},
        {150, 0.25f, 0.6f, 32, 32, 128}, {250, 0.95f, 2, 125, 125, 128},  {-5, 2, 0.05f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        World().Ship->SetShields(c.shields);
        Overlay();
        Form->DrawHud(0, false);
        if (c.inside <= 1) {
            EXPECT_TRUE(testsupport::ColourNear(ShieldFill(c.inside), c.r, c.g, c.b, 20)) << c.shields;
        }
        if (c.outside <= 1) { EXPECT_TRUE(Dark(ShieldFill(c.outside))) << c.shields; }
    }
    // No ship: a full bar in the normal colours.
    World().FreeShip();
    Overlay();
    Form->DrawHud(0, false);
    EXPECT_TRUE(testsupport::ColourNear(ShieldFill(0.97f), 5, 128, 0, 20));
}

TEST_F(HudTest, TheBossBarStandsInForTheScore) {
    // Half the boss's shields fill half the bar, so a quarter of the way along is lit and three
    // quarters is dark. The later maximum of zero allows no such fraction and has to be handled
    // separately.
    World().BossShields = 50;
    World().BossMaxShields = 100;
    Overlay();
    Form->DrawHud(0, true);
    EXPECT_FALSE(Dark(BossFill(0.25f)));
    EXPECT_TRUE(Dark(BossFill(0.75f)));
    World().BossMaxShields = 0; // a full bar
    Overlay();
    Form->DrawHud(0, true);
    EXPECT_FALSE(Dark(BossFill(0.95f)));
    // Without the boss bar the score's digits stand there.
    Overlay();
    Form->DrawHud(0, false);
    EXPECT_GT(Brightness(Mean(Form->Overlay.Right - Form->Overlay.Width / 25 - 30, 42.7f,
                              Form->Overlay.Right - Form->Overlay.Width / 25, 46)),
              10);
}

TEST_F(HudTest, TheScoreReadsTwelveDigitsWithLeadingZeros) {
    const TFontLoader& font = *Shell().BitmapFont;
    // The score's glyphs, read from the texture corners of the quads it sends
    // (in feedback mode, which draws nothing): each quad's lower-left corner
    // takes its cell's left edge and lower row. The quads may come back as
    // triangles; of the left corners at one x the lowest is the quad's.
    auto drawn = [&] {
        std::vector<GLfloat> buffer(1 << 14);
        // GL requires the feedback buffer to be set before feedback mode is entered. Twelve quads
        // returned as triangles need 24 * (2 + 3 * 11) = 840 values, far below the 16384 provided.
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        Form->RenderScore(-10, 0, 0, 10);
        // Going back to normal rendering returns the number of values written. An overflow gives a
        // negative number; the loop then does not run and the empty text fails the comparison.
        const GLint used = glRenderMode(GL_RENDER);
        constexpr int kVertex = 11; // x, y, z, colour, texture coordinates
        std::map<long, const GLfloat*> corners;
        for (GLint i = 0; i < used;) {
            const GLint token = static_cast<GLint>(buffer[static_cast<size_t>(i++)]);
            EXPECT_EQ(token, GL_POLYGON_TOKEN);
            // Only polygon records have the layout read below, a vertex count followed by the
            // vertices. After another token the position of the next record would be unknown, so
            // reading stops.
            if (token != GL_POLYGON_TOKEN) break;
            const int n = static_cast<int>(buffer[static_cast<size_t>(i++)]);
            const GLfloat* left = nullptr;
            for (int k = 0; k < n; ++k) {
                const GLfloat* v = &buffer[static_cast<size_t>(i + k * kVertex)];
                // Picks the leftmost vertex, and among those within half a pixel of each other the
                // lowest. Window y grows upwards in feedback data, so the smaller value is the
                // lower corner.
                if (!left || v[0] < left[0] - 0.5f || (v[0] < left[0] + 0.5f && v[1] < left[1])) left = v;
            }
            i += n * kVertex;
            // The map sorts by rounded x, so the digits are read from left to right in whatever
            // order they were sent. Two triangles of one quad share a key, and the lower corner
            // replaces the upper one; a new key starts with a null pointer.
            const GLfloat*& corner = corners[std::lround(left[0])];
            if (!corner || left[1] < corner[1]) corner = left;
        }
        std::string text;
        for (const auto& [x, corner] : corners) {
            char found = '?';
            // Values 7 and 8 of a vertex are its first two texture coordinates, after three for
            // the position and four for the colour. A character matches when its cell's left edge
            // and lower row agree with them; a glyph without a match stays a question mark and
            // shows up in the failure.
            for (int c = 32; c < 127 && found == '?'; ++c)
                if (std::fabs(font.CharU0(static_cast<uint8_t>(c)) - corner[7]) < 1e-5 &&
                    std::fabs(font.CharV1(static_cast<uint8_t>(c)) - corner[8]) < 1e-5)
                    found = static_cast<char>(c);
            text += found;
        }
        return text;
    };
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "000000000000"}, {123, "000000000123"}, {4294967295u, "004294967295"}};
    for (const auto& [score, text] : cases) {
        World().Ship->Score = score;
        Overlay();
        EXPECT_EQ(drawn(), text) << score;
    }
    World().FreeShip();
    Overlay();
    EXPECT_EQ(drawn(), "000000000000") << "no ship";
}

TEST_F(HudTest, LivesShowTheShipsInReserveAndTheBlinkingLastOne) {
    const TOverlayRect& o = Form->Overlay;
    auto marker = [&](int i) {
        const float left = OverlayRectFor(Width, Height).Left;
        const float x =
            left + (OverlayRectFor(Width, Height).Width) * (1 / 25.0f + 1 / 6.0f) + 2 + 2.5f * i + 1;
        return At(x, 44);
    };
    (void)o;
    Overlay();
    Form->DrawHud(0, false);
    EXPECT_FALSE(Dark(marker(0)));
    EXPECT_FALSE(Dark(marker(1)));
    EXPECT_TRUE(Dark(marker(2))) << "the ship in play has no marker once the blink is over";
    World().BlinkTimer = 2.7f;
    Overlay();
    Form->DrawHud(0, false);
    EXPECT_FALSE(Dark(marker(2))) << "it blinks in the first half of each second";
    // Twelve lives would reach beyond index 9 if each had a marker, so index 10 shows whether the
    // row is cut at ten.
    World().Ship->Lives = 12;
    World().State = Title;
    Overlay();
    Form->DrawHud(0, false);
    EXPECT_FALSE(Dark(marker(9)));
    EXPECT_TRUE(Dark(marker(10))) << "ten markers at most";
}

TEST_F(HudTest, WarningsLoggedShowTheNoticeUnderTheShieldBar) {
    const float x = OverlayRectFor(Width, Height).Left + OverlayRectFor(Width, Height).Width / 25 + 0.2f;
    // A sink of its own gives the display a log without warnings to start from; the fixture's log
    // may already hold some. The levels passed to Log are 1 for a warning and 2 for a fatal line.
    platform::TMemoryLogSink fresh;
    platform::SetLogSink(&fresh);
    Overlay();
    Form->DrawHud(0, false);
    EXPECT_LT(Brightness(Mean(x, 41, x + 20, 42.8f)), 2);
    fresh.Log("a missing sound", 1);
    Overlay();
    Form->DrawHud(0, false);
    EXPECT_GT(Brightness(Mean(x, 41, x + 20, 42.8f)), 10);
    // Fatal lines alone show it too.
    platform::TMemoryLogSink fatal;
    fatal.Log("no font", 2);
    platform::SetLogSink(&fatal);
    Overlay();
    Form->DrawHud(0, false);
    EXPECT_GT(Brightness(Mean(x, 41, x + 20, 42.8f)), 10);
    // Both sinks above are locals, so the global pointer must go back to the fixture's log before
    // they are destroyed. Only EXPECT checks stand before this line, so a failed check does not
    // skip it; an ASSERT would.
    platform::SetLogSink(&Log);
}

namespace {

// Puts a power-up table row's display object back as it was.
struct TDisplayObjectGuard {
    // The table is global and the test stores pointers to its own local power-ups in it. Restoring
    // the row in a destructor also covers the early return of a failed ASSERT, after which the
    // table would otherwise keep a pointer to a dead object.
    explicit TDisplayObjectGuard(size_t row) : Row(row), Saved(TPowerUpData[row].DisplayObject) {}
    ~TDisplayObjectGuard() { TPowerUpData[Row].DisplayObject = Saved; }
    size_t Row;
    TPowerup* Saved;
};

} // namespace

TEST_F(HudTest, ThePayloadBayAtRestFramesItsItemsAndNamesTheSelectedOne) {
    const int32_t nukeRow = FindPowerUpRow(18), plasmaRow = FindPowerUpRow(16);
    // The rows are checked before they are cast to size_t, where a negative result would turn into
    // a huge index.
    ASSERT_GE(nukeRow, 0);
    ASSERT_GE(plasmaRow, 0);
    TDisplayObjectGuard nukeGuard(static_cast<size_t>(nukeRow)), plasmaGuard(static_cast<size_t>(plasmaRow));
    // One display object with a model, one without (its scale has nowhere to go).
    TPowerup withModel(&World(), 18), withoutModel(&World(), 16);
    std::vector<std::unique_ptr<TACMaterial>> materials;
    materials.push_back(Material(1, 1, 1));
    auto mesh = EmptyModel(std::move(materials));
    AddRectXY(*mesh->Root, -0.5f, -0.5f, 0.5f, 0.5f, 0);
    withModel.Sprite->Mesh = mesh.get();
    withModel.Sprite->InitAttributes();
    withoutModel.Sprite->InitAttributes();
    TPowerUpData[static_cast<size_t>(nukeRow)].DisplayObject = &withModel;
    TPowerUpData[static_cast<size_t>(plasmaRow)].DisplayObject = &withoutModel;

    TShip& ship = *World().Ship;
    ship.Inventory.push_back(std::make_unique<TInventoryItem>(18, 8, 0));
    ship.Inventory.push_back(std::make_unique<TInventoryItem>(16, 5, 3));
    ship.Inventory.push_back(std::make_unique<TInventoryItem>(200, 0, 2)); // a type the table lacks
    ship.SelectedPayload = 1;
    // State 3 is the bay at rest. It has only just been shown and has 5000 ms to stay, so the
    // drawing below must not move it on to another state.
    Form->BayState = 3;
    Form->BayShownAt = Clock.Ticks;
    Form->BayShowTime = 5000;
    Overlay();
    Form->RenderInventory();
    EXPECT_EQ(Form->BayState, 3);
    ASSERT_FALSE(withModel.Sprite->Attributes.empty());
    // The enlargement to twice the size is written to the sprite's own attributes and can still be
    // read there after the drawing.
    EXPECT_EQ(withModel.Sprite->Attributes[0].Scale, (std::array<float, 3>{2, 2, 2}));
    EXPECT_EQ(withoutModel.Sprite->Attributes[0].Scale, (std::array<float, 3>{1, 1, 1})) << "drawn unscaled";

    // The panel begins 5 units from the left edge and its items are 5 units wide, centred at y =
    // -40: the first at x + 2.5, the second at x + 7.5. The divider 5 units under the top edge
    // separates them from the label.
    const float x = Form->Overlay.Left + 5, top = -37.5f;
    EXPECT_TRUE(LineNear(x + 12, top, 255, 255, 255)) << "the panel's top edge";
    EXPECT_TRUE(LineNear(x + 25, -41, 255, 255, 255)) << "its right edge";
    EXPECT_TRUE(LineNear(x + 12, top - 5, 255, 255, 255)) << "the divider above the label";
    EXPECT_FALSE(Dark(At(x + 2.5f, -40))) << "the first item's model";
    // The frame lies at z = -1, a little further than the plane: it looks a little smaller.
    const float far = 86.6025f / 87.6025f;
    // The factor moves the frame's left edge from about -56.2 to -55.5, which is three pixels.
    // LineNear looks only one pixel to each side, so the uncorrected position would miss the line.
    EXPECT_TRUE(LineNear((x + 5.5f) * far, -40 * far, 255, 0, 0)) << "the selected item's red frame";
    EXPECT_TRUE(Dark(At(x + 7.5f, -40))) << "the item without a picture";
    EXPECT_GT(Brightness(Mean(x + 0.5f, -44.7f, x + 15, -43)), 10) << "the label";
    EXPECT_GT(Brightness(Mean(x + 0.5f, top + 0.5f, x + 15, top + 3)), 10) << "the title";

    // No selection: no red frame.
    ship.SelectedPayload = -1;
    Overlay();
    Form->RenderInventory();
    EXPECT_FALSE(LineNear((x + 5.5f) * far, -40 * far, 255, 0, 0));
}

TEST_F(HudTest, ThePayloadBayLabelsTheSelectedItemWithItsChargesOrSaysWhyNot) {
    struct Case {
        std::vector<std::array<int32_t, 2>> items; // type and charges
        int32_t selected;
        const char* label;
    };
    // An empty inventory and a missing selection have labels of their own. Otherwise the selected
    // index picks the item, and its charges follow in brackets unless they are zero.
    const Case cases[] = {
        {{}, -1, "<Empty>"},
        {{{18, 1}, {17, 20}}, -1, "<None Selected>"},
        {{{18, 1}, {17, 20}}, 1, "Area Mine [20]"},
        {{{16, 0}}, 0, "Plasma Charge"}, // unlimited: no count
    };
    TShip& ship = *World().Ship;
    for (const Case& c : cases) {
        // The cases share one ship, so the items of the case before must go first; they would
        // otherwise shift the index of the selected item.
        ship.ClearInventory();
        for (const auto& [type, count] : c.items)
            ship.Inventory.push_back(std::make_unique<TInventoryItem>(type, 0, count));
        ship.SelectedPayload = c.selected;
        Form->BayState = 3;
        Form->BayShownAt = Clock.Ticks;
        Form->BayShowTime = 5000;
        Overlay();
        const auto lines = LinesOf([&] { Form->RenderInventory(); });
        const float x = Form->Overlay.Left + 5;
        // Exactly two lines also means that unselected items are not named. The check must stop
        // the test, because both entries are read by index below.
        ASSERT_EQ(lines.size(), 2u) << c.label;
        EXPECT_EQ(lines[0].Text, "Payload Bay");
        EXPECT_FLOAT_EQ(lines[0].Y, -37.5f);
        EXPECT_FLOAT_EQ(lines[0].Size, 3.75f);
        EXPECT_EQ(lines[1].Text, c.label);
        EXPECT_FLOAT_EQ(lines[1].X, x);
        EXPECT_FALSE(lines[1].Centred);
        // A line's y is its lower edge: the label reaches from -45 up to the divider at -42.5, and
        // the title stands on the panel's top edge at -37.5.
        EXPECT_FLOAT_EQ(lines[1].Y, -45) << "under the item row";
        EXPECT_FLOAT_EQ(lines[1].Size, 2.5f);
    }
}

TEST_F(HudTest, TheBaysFirstSlideFrameLiesWhollyLeftOfTheWindow) {
    Form->BayState = 1;
    Overlay();
    Form->RenderInventory();
    // Drawing in state 1 moves the bay on to state 2, so the slide advances through the drawing
    // itself. The lower left quarter, where the panel will rest, must still be black in this
    // frame, and also in state 0, when the bay is closed.
    EXPECT_EQ(Form->BayState, 2);
    EXPECT_LT(Brightness(MeanColour(0, Height / 2, Width / 2, Height)), 1);
    Form->BayState = 0;
    Overlay();
    Form->RenderInventory();
    EXPECT_LT(Brightness(MeanColour(0, Height / 2, Width / 2, Height)), 1);
}
