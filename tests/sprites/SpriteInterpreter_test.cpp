/*
 * Runs thread code in sprite instances and checks variables, component attributes and thread
 * states turn by turn. When a prototype has a default behaviour, CreateInstance already gives its
 * threads a turn at dt 0, so init has run before the first Update. Update then gives turns in
 * index order, and a main thread goes through start before run. The RawWords tests skip the
 * compiler and put words into a prototype directly, to check bad indexes, cut-off instructions and
 * starts of higher threads.
 */
#include "sprites/SpriteScripter.h"
#include "tests/sprites/SpriteFixture.h"

#include "platform/Random.h"

#include <cmath>

using SpriteInterpreter = SpriteFixture;

namespace {
// Variable indexes of the fixtures' first declared variables.
constexpr size_t A = 4, B = 5, C = 6;
} // namespace

TEST_F(SpriteInterpreter, RampMovesByRateTimesDtAndWaitsUntilItArrives) {
    ASSERT_EQ(Compile("sprite s { behaviour go { var a, done;"
                      " thread t { init { ramp a, 90, 45; set done, 1; } } } }"),
              0);
    auto half = db.CreateInstance(Find("s"), 0);
    EXPECT_EQ(half->Variables[A], 0) << "dt 0 while the behaviour is set: the ramp waits unchanged";
    // 45 a second at dt 0.5 is 22.5 a turn.
    const float expected[] = {22.5f, 45, 67.5f, 90};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(half->Variables[B], 0) << "still waiting before turn " << i;
        half->Update(0.5f);
        EXPECT_FLOAT_EQ(half->Variables[A], expected[i]);
    }
    EXPECT_EQ(half->Variables[B], 1) << "done at the fourth turn, and the thread went on";

    auto odd = db.CreateInstance(Find("s"), 0);
    // Each turn adds 45 * 0.3 = 13.5: six turns give 81, still short of 90, and the seventh gives
    // 94.5.
    for (int i = 0; i < 6; ++i) odd->Update(0.3f);
    EXPECT_EQ(odd->Variables[B], 0);
    odd->Update(0.3f);
    EXPECT_NEAR(odd->Variables[A], 94.5f, 1e-3f) << "no clamping: the last step passes the target";
    EXPECT_EQ(odd->Variables[B], 1);
}

TEST_F(SpriteInterpreter, RampDownwardsAndFromTheTarget) {
    ASSERT_EQ(Compile("sprite s { behaviour go { var a, n;"
                      " thread t { init { ramp a, -10, 4; add n, n, 1; ramp n, 1, 8; add n, n, 1; } } } }"),
              0);
    auto i = db.CreateInstance(Find("s"), 0);
    i->Update(1);
    i->Update(1);
    EXPECT_EQ(i->Variables[A], -8);
    EXPECT_EQ(i->Variables[B], 0);
    i->Update(1);
    // -12 is past -10: done; n becomes 1, which equals the next ramp's target:
    // that ramp takes one step down and is done in the same turn.
    EXPECT_EQ(i->Variables[A], -12);
    // The first add makes 1, the step of 8 * 1 makes -7 and the last add makes -6. A ramp that
    // starts on its target therefore still moves by one step.
    EXPECT_EQ(i->Variables[B], 1 - 8 + 1);
}

TEST_F(SpriteInterpreter, ArithmeticAndValueOperands) {
    platform::Rng().SetSeed(99);
    // z is still 0 when it divides a, because random fills it in the last statement. h is used
    // twice, so the sine is saved in ROLL before the cosine overwrites it.
    ASSERT_EQ(Compile("sprite s { behaviour go { var a, b, c, d, e, f, g, h, z;"
                      " thread t { init { set a, 6; add b, a, 0.5; sub c, a, 10; mult d, a, a;"
                      " div e, a, 4; set f, 3; div f, a, 0; set g, 5; div g, a, z;"
                      " sin h, 30, 2; set ROLL, h; cos h, 60, 4; random z, 10, 12; } } } }"),
              0);
    auto i = db.CreateInstance(Find("s"), 0);
    const auto& v = i->Variables;
    EXPECT_EQ(v[4], 6);
    EXPECT_EQ(v[5], 6.5f);
    EXPECT_EQ(v[6], -4);
    EXPECT_EQ(v[7], 36);
    EXPECT_EQ(v[8], 1.5f);
    EXPECT_EQ(v[9], 3) << "division by the constant 0 keeps the value";
    EXPECT_EQ(v[10], 5) << "division by a variable holding 0 keeps the value";
    // 2 * sin 30 = 1, read back from ROLL. The other half of the pair, 4 * cos 60 = 2, is what h
    // holds at the end.
    EXPECT_NEAR(v[2], 1.0f, 1e-5f) << "sine of degrees times B";
    EXPECT_NEAR(v[11], 2.0f, 1e-5f);
    EXPECT_GE(v[12], 10);
    EXPECT_LT(v[12], 12);
}

TEST_F(SpriteInterpreter, CreateRunsTheDefaultInitBeforeTheModelAndShieldsAreSet) {
    AddModel("m", {"Body", "Fin"});
    // init writes to the shields, an ordinary variable and two components. What survives shows the
    // order in which creation does its work.
    ASSERT_EQ(
        Compile("sprite s { model m; defaultshields 25; defaultscale 3,3,3; defaultrotation 0,180,0;"
                " behaviour go { var a;"
                " thread t { init { set SHIELDS, 99; set a, 7; visible Fin, 0; scale Body, 9, 9, 9; } } } }"),
        0);
    auto i = db.CreateInstance(Find("s"), 0);
    EXPECT_EQ(i->Variables[3], 25) << "the default shields replace what init wrote";
    EXPECT_EQ(i->Variables[A], 7);
    // Entry 0 stands for the whole sprite, followed by one for each of the two components.
    ASSERT_EQ(i->Attributes.size(), 3u);
    EXPECT_EQ(i->Attributes[2].Visible, 1) << "no attribute entry existed while init ran";
    EXPECT_EQ(i->Attributes[1].Scale, (std::array<float, 3>{1, 1, 1}));
    EXPECT_EQ(i->Attributes[0].Scale, (std::array<float, 3>{3, 3, 3}));
    EXPECT_EQ(i->Attributes[0].RotationParent, (std::array<float, 3>{0, 180, 0}));
}

TEST_F(SpriteInterpreter, ComponentStatementsWriteTheEntryOfTheComponentsSlot) {
    AddModel("m", {"Body", "Fin"});
    ASSERT_EQ(
        Compile("sprite s { model m; behaviour go { var a; main { init { }"
                " run { set a, 0.5; visible Fin, a; rotate local, Fin, 1, 2, 3; rotate parent, Body, 4, 5, 6;"
                " translate Body, 7, 8, 9; scale Fin, 2, 2, 2; rotate parent, *, 10, 20, 30; } } } }"),
        0);
    // With 1 the instance has a mesh of its own, so renumbering the slots below leaves the
    // prototype's mesh as it is.
    auto own = db.CreateInstance(Find("s"), 1);
    ASSERT_EQ(own->OwnsMesh, 1);
    // Slots need not follow the order of the components.
    own->Mesh->Root->Kids[0]->Slot = 2;
    // The slots are now swapped. The code still holds component indexes 0 and 1, and the
    // interpreter must go through the slot to reach entries 2 and 1.
    own->Mesh->Root->Kids[1]->Slot = 1;
    own->Update(0.1f); // start
    own->Update(0.1f); // run
    const auto& fin = own->Attributes[1];
    const auto& body = own->Attributes[2];
    EXPECT_EQ(fin.Visible, 0) << "0.5 truncates to 0: hidden";
    EXPECT_EQ(fin.RotationLocal, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(fin.Scale, (std::array<float, 3>{2, 2, 2}));
    EXPECT_EQ(body.RotationParent, (std::array<float, 3>{4, 5, 6}));
    EXPECT_EQ(body.Translation, (std::array<float, 3>{7, 8, 9}));
    EXPECT_EQ(body.Visible, 1);
    // A parent rotation of * lands in YAW, PITCH and ROLL instead of an attribute entry.
    EXPECT_EQ(own->Variables[0], 10);
    EXPECT_EQ(own->Variables[1], 20);
    EXPECT_EQ(own->Variables[2], 30);
}

TEST_F(SpriteInterpreter, VisibilityTruncatesTowardZero) {
    AddModel("m", {"Body"});
    ASSERT_EQ(
        Compile("sprite s { model m; behaviour go { var a; main { init { } run { visible Body, a; } } } }"),
        0);
    auto i = db.CreateInstance(Find("s"), 0);
    // Spends the start turn, so that each Update in the loop executes run.
    i->Update(0);
    // Values outside the 32-bit range and NaN have to come out as INT32_MIN. A bare C++ cast of
    // them is undefined, so the conversion must handle them itself.
    for (auto [value, visible] : std::vector<std::pair<float, int32_t>>{
             {0.9f, 0}, {1.5f, 1}, {-0.5f, 0}, {-2.7f, -2}, {3e9f, INT32_MIN}, {NAN, INT32_MIN}}) {
        i->Variables[A] = value;
        i->Update(0);
        EXPECT_EQ(i->Attributes[1].Visible, visible) << value;
    }
}

TEST_F(SpriteInterpreter, MainThreadRunsInitThenStartThenRun) {
    ASSERT_EQ(Compile("sprite s { behaviour go { var i, s, r;"
                      " main { init { add i, i, 1; } start { add s, s, 1; } run { add r, r, 1; } } } }"),
              0);
    auto x = db.CreateInstance(Find("s"), 0);
    auto counts = [&] { return std::vector<float>{x->Variables[A], x->Variables[B], x->Variables[C]}; };
    EXPECT_EQ(counts(), (std::vector<float>{1, 0, 0}));
    x->Update(0.1f);
    EXPECT_EQ(counts(), (std::vector<float>{1, 1, 0}));
    x->Update(0.1f);
    x->Update(0.1f);
    EXPECT_EQ(counts(), (std::vector<float>{1, 1, 2}));
}

TEST_F(SpriteInterpreter, StartsTakeEffectAtTheTargetsTurnInIndexOrder) {
    // Threads can only name threads declared before them, so main (index 2)
    // starts lower threads: they take up their start sections at the next
    // Update, in index order whatever the order of the starts; a start issued
    // twice before the target's turn counts once.
    ASSERT_EQ(Compile("sprite s { behaviour go { var lo, hi, log;"
                      " thread low { start { add lo, lo, 1; mult log, log, 10; add log, log, 1; } }"
                      " thread high { start { add hi, hi, 1; mult log, log, 10; add log, log, 2; } }"
                      " main { init { } start { start high; start low; start high; } } } }"),
              0);
    auto x = db.CreateInstance(Find("s"), 0);
    x->Update(0.1f); // main's start
    // low and high had their turns before main issued the starts, so nothing shows yet.
    EXPECT_EQ(x->Variables[A], 0);
    EXPECT_EQ(x->Variables[B], 0);
    x->Update(0.1f);
    EXPECT_EQ(x->Variables[A], 1);
    EXPECT_EQ(x->Variables[B], 1);
    // log gathers the order as decimal digits: 1 for low, then times 10 plus 2 for high. The
    // reverse order would give 21, and running high twice would add a third digit.
    EXPECT_EQ(x->Variables[C], 12) << "low, then high";
    for (int k = 0; k < 3; ++k) x->Update(0.1f);
    EXPECT_EQ(x->Variables[A], 1) << "empty run sections: nothing more happens";
    EXPECT_EQ(x->Variables[B], 1);
}

TEST_F(SpriteInterpreter, StopReplacesTheRunningSectionAndEndsIdle) {
    ASSERT_EQ(Compile("sprite s { behaviour go { var r, st;"
                      " thread spin { start { } run { add r, r, 1; } stop { add st, st, 1; } }"
                      " main { init { start spin; } run { ramp SHIELDS, 1000, 1; } } } }"),
              0);
    auto x = db.CreateInstance(Find("s"), 0);
    x->Update(0.1f); // spin: start; main: start
    x->Update(0.1f); // spin: run 1
    x->Update(0.1f); // spin: run 2
    EXPECT_EQ(x->Variables[A], 2);
    TThreadState& spin = x->ThreadStates[0].Threads[0];
    // Queues the stop section by hand, where a script would use a stop statement. The next turn
    // takes it up in place of run.
    spin.Pending = &spin.Thread->Stop;
    x->Update(0.1f);
    x->Update(0.1f);
    EXPECT_EQ(x->Variables[A], 2);
    EXPECT_EQ(x->Variables[B], 1);
    EXPECT_EQ(spin.Current, nullptr) << "stop ends in idle";
}

TEST_F(SpriteInterpreter, SetBehaviourSwitchesWithoutRestartingRunningThreads) {
    // n, m and k are the variables 4, 5 and 6. Two behaviours and no defaultbehaviour line leave
    // the sprite without a default, so creation starts no thread.
    ASSERT_EQ(Compile("sprite s { behaviour a { var n, m;"
                      " main { init { add n, n, 1; } run { add m, m, 1; } } }"
                      " behaviour b { var k; thread t { init { add k, k, 1; } } } }"),
              0);
    TSpritePrototype* p = Find("s");
    EXPECT_EQ(p->DefaultBehaviour, -1);
    auto x = db.CreateInstance(p, 0);
    EXPECT_EQ(x->CurrentBehaviour, 0);
    x->Update(1);
    EXPECT_EQ(x->Variables[A], 0) << "no default behaviour: every thread idle";
    // This runs init at once. The first Update then spends the start turn, and the second executes
    // run for the first time.
    x->SetBehaviour(0);
    x->Update(1);
    x->Update(1);
    EXPECT_EQ(x->Variables[A], 1);
    EXPECT_EQ(x->Variables[B], 1);
    // Runs the init of b within the call, so k is 1 before the next Update. The thread is not
    // named main, so it falls idle afterwards.
    x->SetBehaviour(1);
    EXPECT_EQ(x->Variables[6], 1);
    x->Update(1);
    EXPECT_EQ(x->Variables[B], 1) << "the other behaviour's threads keep still";
    // SetBehaviour gives the threads a turn: main still has its run section, so m rises to 2 while
    // n stays.
    x->SetBehaviour(0);
    EXPECT_EQ(x->Variables[A], 1) << "still running: not restarted";
    EXPECT_EQ(x->Variables[B], 2) << "but it had its turn";
    x->SetBehaviour(1);
    EXPECT_EQ(x->Variables[6], 2) << "idle threads begin again with init";

    // Behaviours 0 and 1 exist, so 2 is the first index past the end. A refused switch must not
    // give the threads a turn either, or k would rise to 3.
    for (int32_t bad : {5, 2, -1}) {
        x->SetBehaviour(bad);
        EXPECT_EQ(x->CurrentBehaviour, 1) << bad;
        EXPECT_EQ(x->Variables[6], 2) << bad;
    }
}

TEST_F(SpriteInterpreter, TimedWaitHoldsTheThreadForItsSeconds) {
    ASSERT_EQ(Compile("sprite s { behaviour go { var n, t;"
                      " main { init { } run { wait, t; add n, n, 1; } } } }"),
              0);
    auto x = db.CreateInstance(Find("s"), 0);
    x->Variables[B] = 1;
    x->Update(0.5f); // start
    std::vector<float> seen;
    for (int k = 0; k < 6; ++k) {
        x->Update(0.5f);
        seen.push_back(x->Variables[A]);
    }
    // The turn that begins a wait counts towards it: 0.5 + 0.5 reaches 1 in the second turn, which
    // also performs the add.
    EXPECT_EQ(seen, (std::vector<float>{0, 1, 1, 2, 2, 3})) << "one count a second";
    x->Variables[B] = 0;
    x->Update(0.5f);
    x->Update(0);
    EXPECT_EQ(x->Variables[A], 5) << "a wait of 0 holds nothing, even at dt 0";
}

TEST_F(SpriteInterpreter, WithoutBehavioursNothingRuns) {
    ASSERT_EQ(Compile("sprite s { }"), 0);
    auto x = db.CreateInstance(Find("s"), 0);
    EXPECT_EQ(x->CurrentBehaviour, -1);
    EXPECT_TRUE(x->ThreadStates.empty());
    x->SetBehaviour(0);
    x->Update(1);
    EXPECT_EQ(x->CurrentBehaviour, -1);

    // An instance without a prototype has just the four built-in variables, all 0, and both calls
    // must leave them alone.
    TSpriteInstance bare;
    ASSERT_EQ(bare.Attributes.size(), 1u) << "entry 0 exists for the game object to write";
    bare.Update(1);
    bare.SetBehaviour(0);
    EXPECT_EQ(bare.Variables, (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(SpriteInterpreter, CopyVariablesLengthensButNeverShortens) {
    ASSERT_EQ(Compile("sprite big { behaviour b { var x, y; } } sprite small { }"), 0);
    auto big = db.CreateInstance(Find("big"), 0);
    auto small = db.CreateInstance(Find("small"), 0);
    big->Variables = {1, 2, 3, 4, 5, 6};
    small->Variables = {9, 9, 9, 9};
    small->CopyVariables(*big);
    EXPECT_EQ(small->Variables, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    big->Variables = {7, 7, 7, 7, 7, 8};
    small->Variables = {0, 0, 0, 0};
    big->CopyVariables(*small);
    // Four values replace the first four; 7 and 8 have no counterpart and stay.
    EXPECT_EQ(big->Variables, (std::vector<float>{0, 0, 0, 0, 7, 8}));
}

// Word code straight into a thread, as a damaged data file could give it.
class RawWords : public testing::Test {
protected:
    void SetUp() override {
        prototype.Mesh = MakeMesh({"Body", "Fin"});
        prototype.Mesh->Root->Kids[1]->Slot = -1; // a component with no entry
        prototype.Behaviours.push_back(std::make_unique<TBehaviour>());
        // Thread 0 carries the words under test, and thread 1 shows whether a start reached it.
        for (int k = 0; k < 2; ++k) {
            prototype.Behaviours[0]->Threads.push_back(std::make_unique<TScriptThread>());
            prototype.Behaviours[0]->Threads.back()->Index = k;
        }
        prototype.Variables.push_back(std::make_unique<TVariablePrototype>(4, "B.a"));
    }
    // The code is put in place before SetBehaviour, which gives both threads a turn at once and so
    // runs the given words as thread 0's init. The instance works on the fixture's prototype,
    // which has to outlive it.
    std::unique_ptr<TSpriteInstance> Run(std::vector<uint32_t> init) {
        prototype.Behaviours[0]->Threads[0]->Init.Code = std::move(init);
        prototype.Behaviours[0]->Threads[1]->Start.Code = {2, 4, 0, 4, 1, Bits(100)}; // a := a + 100
        auto instance = std::make_unique<TSpriteInstance>(&prototype);
        instance->SetBehaviour(0);
        return instance;
    }
    TSpritePrototype prototype;
};

TEST_F(RawWords, BadIndexesPassTheInstructionOverWhole) {
    // If the interpreter misjudged the length of a bad instruction, it would go on reading in the
    // wrong place and this assignment would be lost or misread.
    const std::vector<uint32_t> lastSet = {1, 4, 1, Bits(5)}; // a := 5, after the bad one
    // Each case with a known opcode spoils an index or tag but keeps the length that opcode calls
    // for. In the thread case, 2 is the first index past the two threads. The unknown opcodes
    // count as one word apiece.
    struct Case {
        const char* What;
        std::vector<uint32_t> Words;
    } cases[] = {
        {"target variable", {1, 99, 1, Bits(1)}},
        {"value variable", {2, 0, 0, 1000000, 1, Bits(1)}},
        {"value tag", {1, 0, 7, Bits(1)}},
        {"ramp variable", {6, 12345, 1, Bits(1), 1, Bits(1)}},
        {"wait value", {opWait, 0, 77}},
        {"component index", {13, 7, 1, Bits(9), 1, Bits(9), 1, Bits(9)}},
        {"component placeholder", {18, 0xFFFFFFFFu, 1, Bits(0)}},
        {"component without entry", {18, 1, 1, Bits(0)}},
        {"thread index", {14, 2}},
        {"opcodes never made", {0, 7, 8, 21, 0xFFFFFFFFu}},
        {"sprite rotation value", {11, 1, Bits(1), 1, Bits(2), 0, 4000}},
    };
    for (const auto& c : cases) {
        auto words = c.Words;
        words.insert(words.end(), lastSet.begin(), lastSet.end());
        auto x = Run(words);
        // Shields start at the default of 10. A bad operand leaves the target unwritten, so YAW
        // stays 0 even where the other operand was good.
        EXPECT_EQ(x->Variables, (std::vector<float>{0, 0, 0, 10, 5})) << c.What;
        for (const auto& e : x->Attributes) {
            EXPECT_EQ(e.Visible, 1) << c.What;
            EXPECT_EQ(e.Scale[0], e.Scale[1]) << c.What;
        }
        EXPECT_EQ(x->ThreadStates[0].Threads[1].Pending, nullptr) << c.What;
        EXPECT_EQ(x->ThreadStates[0].Threads[0].Current, nullptr) << c.What << ": the section ran to its end";
    }
}

TEST_F(RawWords, ACutOffInstructionEndsTheSection) {
    // A whole scale instruction has eight words: opcode, component and three pairs of tag and
    // value. The cuts leave one to seven of them after the complete set.
    for (size_t cut = 1; cut < 8; ++cut) {
        std::vector<uint32_t> words = {1, 4, 1, Bits(5), 13, 0, 1, Bits(3), 1, Bits(3), 1, Bits(3)};
        words.resize(4 + cut);
        auto x = Run(words);
        EXPECT_EQ(x->Variables[4], 5) << cut;
        // Not even the factors that were still readable may be applied.
        EXPECT_EQ(x->Attributes[1].Scale, (std::array<float, 3>{1, 1, 1})) << cut;
        EXPECT_EQ(x->ThreadStates[0].Threads[0].Current, nullptr) << cut;
    }
}

TEST_F(RawWords, StartOfAHigherThreadTakesEffectInTheSameUpdate) {
    // Thread 1 comes after thread 0 in index order, so its start section is taken up in the same
    // turn. Thread 0 also goes on after the start and scales Body, whose slot is 1.
    auto x = Run({14, 1, 13, 0, 1, Bits(3), 1, Bits(3), 1, Bits(3)});
    EXPECT_EQ(x->Variables[4], 100) << "thread 1 started within the same Update";
    EXPECT_EQ(x->Attributes[1].Scale, (std::array<float, 3>{3, 3, 3}));
}

TEST_F(RawWords, StartOfALowerThreadOrItselfWaitsForTheNextUpdate) {
    // Set up without Run, which would overwrite thread 1's start code.
    prototype.Behaviours[0]->Threads[0]->Start.Code = {2, 4, 0, 4, 1, Bits(1)}; // a := a + 1
    prototype.Behaviours[0]->Threads[1]->Init.Code = {14, 0, 14, 1};
    prototype.Behaviours[0]->Threads[1]->Start.Code = {2, 4, 0, 4, 1, Bits(100)};
    TSpriteInstance x(&prototype);
    x.SetBehaviour(0);
    // Thread 0's turn has passed and thread 1 is in the middle of its own, so both starts wait.
    EXPECT_EQ(x.Variables[4], 0);
    x.Update(0);
    EXPECT_EQ(x.Variables[4], 101);
}

TEST_F(RawWords, SlotZeroIsTheWholeSprite) {
    prototype.Mesh->Root->Kids[0]->Slot = 0; // as AC3D models have it
    auto x = Run({});
    prototype.Behaviours[0]->Threads[0]->Run.Code = {9, 0, 1, Bits(1), 1, Bits(2), 1, Bits(3)};
    // The empty init has already finished, so run is queued by hand for the next turn.
    x->ThreadStates[0].Threads[0].Pending = &prototype.Behaviours[0]->Threads[0]->Run;
    x->Update(0);
    EXPECT_EQ(x->Attributes[0].RotationLocal, (std::array<float, 3>{1, 2, 3}));
}
