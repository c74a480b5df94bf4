// The four bosses drawn in play from the game's own data: each shows its
// model, the missile boss its docked missiles in their racks and the
// cheesewire boss its beams sweeping out across the play area.
#include "frame/DispMode.h"
#include "frame/DotUtils.h"
#include "platform/Clock.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "shell/Main.h"
#include "sprites/SpriteScripter.h"
#include "tests/gl/PaintFixture.h"
#include "tests/support/Complaints.h"
#include "world/Objects.h"

#include <GL/glu.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string Bin = std::string(MIRVOLAN_BINARY_DIR) + "/";

class BossPaint : public testsupport::PaintFixture {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Bin + "Meshes/sprites.txt"))
            GTEST_SKIP() << "the data folder is not built";
        Width = 640;
        Height = 480;
        DataFolder = Bin;
        PaintFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(Log.FatalCount(), 0) << testsupport::Complaints(Log, Notices);
    }
    void Frame() {
        Clock.Advance(1000.0 / 30);
        bool done = true;
        Form->AppEventsIdle(done);
    }
    // The pixel where a point of the world shows in the last painted frame, y from the top.
    std::array<int32_t, 2> PlayScreenOf(const TVector3& p) {
        GLdouble model[16], projection[16];
        for (int i = 0; i < 16; ++i) model[i] = World().ViewMatrix[size_t(i)];
        // The play view's projection; the frame ends in the overlay's.
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        gluPerspective(60, double(Width) / Height, 1, 700);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        GLint viewport[4] = {0, 0, Width, Height};
        GLdouble wx = 0, wy = 0, wz = 0;
        gluProject(p.x, p.y, p.z, model, projection, viewport, &wx, &wy, &wz);
        return {int32_t(std::lround(wx)), int32_t(std::lround(Height - 1 - wy))};
    }
    // How many pixels of the square of half side Half about the point differ between two frames.
    int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, std::array<int32_t, 2> at,
                int32_t half) const {
        int n = 0;
        for (int32_t y = std::max(0, at[1] - half); y < std::min(Height, at[1] + half); ++y)
            for (int32_t x = std::max(0, at[0] - half); x < std::min(Width, at[0] + half); ++x) {
                const size_t i = (size_t(Height - 1 - y) * size_t(Width) + size_t(x)) * 3;
                n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) >
                     30;
            }
        return n;
    }
};

} // namespace

TEST_F(BossPaint, EachBossShowsItsModelItsDockedMissilesAndItsBeams) {
    Form->NewGame();
    TGameState& g = World();
    g.SetState(Playing);
    g.Ship->Collidable = 0;
    Frame();
    for (const char* name : {"gunboss", "bigcheese", "hive", "warlord"}) {
        SCOPED_TRACE(name);
        for (auto& o : g.Nasties) o->Dead = 1;
        g.RemoveDeadObjects(0);
        TSpawnGameScriptEvent spawn;
        spawn.Prototype = g.SpriteDatabase->FindPrototype(name);
        ASSERT_NE(spawn.Prototype, nullptr);
        spawn.ShieldFactor = 1;
        spawn.Param = 4;
        g.ExecuteEvent(&spawn, 0.02f, 1.5f);
        ASSERT_EQ(g.Nasties.size(), 1u);
        auto* boss = dynamic_cast<TBasicBoss*>(g.Nasties[0].get());
        ASSERT_NE(boss, nullptr);
        // Held at its station in the middle of the screen.
        boss->BossState = 99;
        boss->Position = {0, 0, g.PlayCorners[0].z - g.VisibleHeight / 4};
        boss->Sprite->Variables[0] = 20;
        auto* cheese = dynamic_cast<TCheesewireBoss*>(boss);
        if (cheese) {
            ASSERT_TRUE(cheese->HasBeams()) << "the model has its four datums";
            cheese->BeamTimes = {2, 2, 2, 2};
        }
        for (int f = 0; f < 3; ++f) Frame();
        boss->Position = {0, 0, g.PlayCorners[0].z - g.VisibleHeight / 4};
        g.EnemyWeapons.clear();
        Form->FormPaint();
        const std::vector<uint8_t> with = ReadBackBuffer();
        const TVector3 at = boss->Position;
        const auto centre = PlayScreenOf(at);
        boss->Position.x += 10000;
        Form->FormPaint();
        const std::vector<uint8_t> without = ReadBackBuffer();
        EXPECT_GT(Changed(with, without, centre, 20), 400) << "the hull";
        if (dynamic_cast<TMissileBoss*>(boss)) {
            // The racks either side, with their missiles.
            for (float side : {-12.5f, 12.5f})
                EXPECT_GT(Changed(with, without, PlayScreenOf({at.x + side, at.y, at.z}), 6), 20) << side;
        }
        if (cheese) {
            // Far out along a beam, beyond the hull.
            TVector3 tip;
            boss->Position = at;
            cheese->DatumPosition(cheese->Datums[1], tip);
            const TVector3 out{at.x + 2 * (tip.x - at.x), at.y, at.z + 2 * (tip.z - at.z)};
            EXPECT_GT(Changed(with, without, PlayScreenOf(out), 4), 5) << "the beam";
        }
        boss->Position = at;
    }
    EXPECT_EQ(Log.WarningCount(), 0) << testsupport::Complaints(Log, Notices);
}
