/*
 * Drives display-mode changes, the context's attribute lists and the temporary-window probe
 * against fakes from the platform layer. The mode tests install a fake display for the whole
 * process, then read back its current mode and recorded changes. The context tests build a
 * TDotContext over a window that refuses or agrees to open, and look at the attributes passed, the
 * log, the notices and whether the temporary window is still held.
 */
#include "frame/DotWindow.h"

#include "platform/Display.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "tests/support/GlobalsGuard.h"

#include <gtest/gtest.h>

namespace {

using platform::TDisplayMode;

class DisplayModeTest : public testing::Test {
protected:
    void SetUp() override {
        Display.Modes = {{800, 600, 16, 60}, {1024, 768, 32, 60}, {1024, 768, 32, 75}, {1280, 1024, 32, 60}};
        platform::SetDisplay(&Display);
    }
    // The platform layer was given the address of a member, so it must be cleared before the
    // fixture and its Display are destroyed.
    void TearDown() override { platform::SetDisplay(nullptr); }
    platform::TFakeDisplay Display;
};

TEST_F(DisplayModeTest, TheListComesInTheSystemsOrderUntilTheCallbackSaysStop) {
    std::vector<TDisplayMode> seen;
    EnumDisplayModes([&](int32_t w, int32_t h, int32_t b, int32_t r) {
        seen.push_back({w, h, b, r});
        // The third mode makes this false, so the fourth mode in the list must not reach the
        // callback.
        return seen.size() < 3;
    });
    EXPECT_EQ(seen, (std::vector<TDisplayMode>{Display.Modes[0], Display.Modes[1], Display.Modes[2]}));
}

TEST_F(DisplayModeTest, EachRequestEndsInTheModeAskedForOrReportsFailure) {
    const std::vector<TDisplayMode> usual = Display.Modes;
    const TDisplayMode desktop = Display.Desktop;
    struct Case {
        const char* Name;
        std::vector<TDisplayMode> Modes;
        // Field sets the fake display turns down, which lets a row block one kind of change while
        // leaving the others open.
        std::vector<uint8_t> Refused;
        TDisplayMode Asked;
        bool Result;
        TDisplayMode After;
    } cases[] = {
        {"a listed mode", usual, {}, {1024, 768, 32, 75}, true, {1024, 768, 32, 75}},
        {"a refresh no mode has, depth alone refused",
         usual,
         {platform::ModeBits},
         {1024, 768, 32, 85},
         false,
         desktop},
        {"a size no mode has", usual, {}, {1600, 1200, 32, 60}, false, desktop},
        // Depth alone and size alone are accepted, the four together are not:
        // the desktop comes back, and that is not the mode asked for.
        {"size and depth apart but not together",
         {{800, 600, 16, 50}, {1280, 1024, 32, 60}, {800, 600, 32, 50}},
         {platform::ModeAll},
         {800, 600, 32, 60},
         false,
         desktop},
        {"the desktop's own mode back", usual, {}, {0, 0, 0, 0}, true, desktop},
    };
    for (const Case& c : cases) {
        Display.Modes = c.Modes;
        Display.RefusedFields = c.Refused;
        Display.Current = {1024, 768, 32, 60};
        // Only the all-zero request starts from 1024x768, so that going back to the desktop is a
        // visible change. The other rows start on the desktop, where a failed request must also
        // end.
        if (c.Asked.Width != 0) Display.Current = desktop;
        EXPECT_EQ(SetDisplayMode(c.Asked.Width, c.Asked.Height, c.Asked.Bits, c.Asked.Refresh), c.Result)
            << c.Name;
        EXPECT_EQ(Display.Current, c.After) << c.Name;
    }
}

TEST_F(DisplayModeTest, TheFourFieldChangeComesBeforeTheFallbacks) {
    Display.RefusedFields = {platform::ModeAll};
    // Both fallbacks settle at 60 Hz, not the 85 asked for, so the call reports failure and puts
    // the desktop back as its last change.
    EXPECT_FALSE(SetDisplayMode(1024, 768, 32, 85));
    // Bits alone matched the desktop's size; size alone then found 1024x768 at 32 bits.
    EXPECT_EQ(Display.Changes, (std::vector<std::string>{"1280x1024x32@60", "1024x768x32@60", "desktop"}));
}

// Keeps the attributes it was asked for and then refuses to open. Probe is separate from Open:
// left at its default it reports no failure, so a context can still be constructed over this
// window.
struct FailingWindow : platform::TNullWindow {
    bool Open(const std::string&, int32_t, int32_t, platform::TWindowKind,
              const platform::TGLAttributes& a) override {
        Asked = a;
        return false;
    }
    std::string LastError() const override { return "Couldn't find matching GLX visual"; }
    platform::TGLProbe ProbeGL() override { return Probe; }
    platform::TGLAttributes Asked;
    platform::TGLProbe Probe;
};

TEST(DotContext, AttributesKeepTheOrderOfFirstSettingAndTheTerminatorLast) {
    platform::TNullWindow window;
    TDotContext context(window, true);
    // The arguments run colour, alpha, depth, stencil, while the list below holds them as colour,
    // depth, stencil, alpha.
    context.SetBufferBits(24, 8, 16, 0);
    context.SetIntAttrib(WGL_SAMPLE_BUFFERS_ARB, 1);
    context.SetIntAttrib(WGL_SAMPLES_ARB, 4);
    const std::vector<TDotIntAttrib> expected = {
        {WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB},
        {WGL_DRAW_TO_WINDOW_ARB, 1},
        {WGL_SUPPORT_OPENGL_ARB, 1},
        {WGL_DOUBLE_BUFFER_ARB, 1},
        {WGL_COLOR_BITS_ARB, 24},
        {WGL_DEPTH_BITS_ARB, 16},
        {WGL_STENCIL_BITS_ARB, 0},
        {WGL_ALPHA_BITS_ARB, 8},
        {WGL_SAMPLE_BUFFERS_ARB, 1},
        {WGL_SAMPLES_ARB, 4},
        {0, 0},
    };
    EXPECT_EQ(context.IntAttribs, expected);
    context.SetIntAttrib(WGL_SAMPLES_ARB, 2);
    EXPECT_EQ(context.IntAttribs.size(), expected.size()) << "a listed attribute keeps the length";
    // Setting the samples again changes the pair at index 9 in place, from 4 to 2, and the
    // terminator stays at index 10.
    EXPECT_EQ(context.GetIntAttrib(9), (TDotIntAttrib{WGL_SAMPLES_ARB, 2}));
    EXPECT_EQ(context.GetIntAttrib(10), (TDotIntAttrib{0, 0}));
    context.SetFloatAttrib(1.5f, 2);
    EXPECT_EQ(context.FloatAttribs, (std::vector<TDotFloatAttrib>{{1.5f, 2}, {0, 0}}));

    // The list is turned into the platform's named fields, so Samples must show the later value 2.
    platform::TGLAttributes a = context.Attributes();
    EXPECT_EQ(a.ColourBits, 24);
    EXPECT_EQ(a.AlphaBits, 8);
    EXPECT_EQ(a.DepthBits, 16);
    EXPECT_EQ(a.StencilBits, 0);
    EXPECT_EQ(a.DoubleBuffer, 1);
    EXPECT_EQ(a.SampleBuffers, 1);
    EXPECT_EQ(a.Samples, 2);
}

TEST(DotContext, NoWindowWithThoseBitsGivesFalseAndLogsWhy) {
    testsupport::GlobalsGuard globals;
    const platform::TMemoryLogSink& log = globals.Log;
    FailingWindow window;
    TDotContext context(window);
    ASSERT_NE(context.TempWindow, nullptr);
    EXPECT_FALSE(context.InitGL());
    EXPECT_EQ(window.Asked.StencilBits, 8) << "the defaults ask for a stencil";
    EXPECT_TRUE(log.Contains("Couldn't find matching GLX visual"));
    // The reason for the failure is logged without raising the warning or fatal count.
    EXPECT_EQ(log.WarningCount() + log.FatalCount(), 0);
    EXPECT_NE(context.TempWindow, nullptr) << "still there after a failure";

    platform::TNullWindow good;
    TDotContext working(good);
    EXPECT_TRUE(working.InitGL());
    // A successful InitGL releases the temporary window that the constructor made; the failed one
    // above keeps it.
    EXPECT_EQ(working.TempWindow, nullptr);
}

TEST(DotTempWindow, NoOpenGLShowsTheRequirementsAndEndsWithCodeOne) {
    testsupport::GlobalsGuard globals;
    const platform::TRecordingNotifier& notices = globals.Notices;
    auto previous = TDotTempWindow::ExitProgram;
    std::vector<int> exits;
    // Recording the code instead of ending the process lets the constructor return, so the test
    // can look at the notice afterwards.
    TDotTempWindow::ExitProgram = [&](int code) { exits.push_back(code); };
    FailingWindow window;
    window.Probe = {platform::GLProbeNoContext, "GLXBadContext"};
    TDotContext context(window);
    // Constructing the context is enough to run the probe; InitGL is not called in this test.
    ASSERT_EQ(notices.Notices.size(), 1u);
    EXPECT_EQ(notices.Notices[0].Caption, "Couldn't create temporary context.\n0: GLXBadContext");
    EXPECT_EQ(notices.Notices[0].Text, TDotTempWindow::RequirementsText);
    EXPECT_EQ(exits, std::vector<int>{1});

    window.Probe = {};
    // With nothing wrong in the probe, the count of notices stays at the one from the first
    // context.
    TDotContext fine(window);
    EXPECT_EQ(notices.Notices.size(), 1u);
    // The hook is static and the lambda refers to the local exits, so left in place it would write
    // to a destroyed vector.
    TDotTempWindow::ExitProgram = previous;
}

} // namespace
