#pragma once
// A world for tests: a game state on a temporary base folder, with the guard's
// memory log, recording notifier and fake clock, all restored afterwards.
#include "platform/Clock.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "world/Objects.h"
#include "tests/support/GlobalsGuard.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testsupport {

class WorldFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    testsupport::GlobalsGuard Globals; // before what is built on it, so it restores last
    platform::TMemoryLogSink& Log = Globals.Log;
    platform::TRecordingNotifier& Notices = Globals.Notices;
    platform::FakeClock& Clock = Globals.Clock;
    std::string BaseFolder; // ends in '/'
    std::unique_ptr<TGameState> World;
};

// An object that counts its moves and can run a callback from its update.
class ProbeObject : public TBasicSpriteObject {
public:
    using TBasicSpriteObject::TBasicSpriteObject;
    void Move(float dt) override {
        ++Moves;
        LastDt = dt;
        if (OnMove) OnMove(*this);
    }
    int Moves = 0;
    float LastDt = 0;
    std::function<void(ProbeObject&)> OnMove;
};

class ProbeWeapon : public TBasicWeapon {
public:
    using TBasicWeapon::TBasicWeapon;
    void Move(float dt) override { ++Moves; }
    int Moves = 0;
};

class ProbeNasty : public TBasicNasty {
public:
    using TBasicNasty::TBasicNasty;
    void Move(float dt) override { ++Moves; }
    int Moves = 0;
};

class ProbeBoss : public TBasicBoss {
public:
    using TBasicBoss::TBasicBoss;
};

} // namespace testsupport
