/*
 * Compiles short sprite scripts and compares the 32-bit words that come out of the thread
 * sections. The parameterised suite wraps one statement in a fixed sprite and checks its encoding;
 * the single tests cover what goes beyond one statement, such as the code that makes the main
 * thread start itself, component indexes filled in from the model, name lookup and what stays
 * after an error. AddModel has to come before Compile, because a model line looks for its file
 * while the script is read.
 */
#include "sprites/SpriteScripter.h"
#include "tests/sprites/SpriteFixture.h"

namespace {

// Variables: a = 4, b = 5, and "7" (a name that reads as a number) = 6.
// Threads: first = 0, the thread holding the statement = 1, last = 2.
// Components of the model: Body = 0, Fin = 1.
std::string SpriteWith(const std::string& statement) {
    return "sprite s { model m; behaviour B { var a, b, 7;"
           " thread first { } thread here { run { " +
           statement + " } } thread last { } } }";
}

const uint32_t C = 1; // tag of a constant value
const uint32_t V = 0; // tag of a variable value

struct WordsCase {
    const char* Statement;
    std::vector<uint32_t> Words;
};

class CompiledWords : public SpriteFixture, public testing::WithParamInterface<WordsCase> {};

} // namespace

TEST_P(CompiledWords, OfEachStatementKind) {
    // The wrapper's model line names m, so its file must exist even for statements that use no
    // component.
    AddModel("m", {"Body", "Fin"});
    const WordsCase& c = GetParam();
    ASSERT_EQ(Compile(SpriteWith(c.Statement)), 0) << c.Statement;
    // Behaviour 0, thread 1, section kind 2: the run section of the thread called here.
    EXPECT_EQ(Words("s", 0, 1, 2), c.Words) << c.Statement;
}

// A statement becomes its opcode, then a plain index for the target variable, component or thread
// if it has one, then a tag and a word for each value. So add a, 1, b is opcode 2, target 4, the
// constant 1 as C with its float bits, and b as V with index 5. A rotate of * has an opcode of its
// own and no component word, and waitfor leaves no words at all.
INSTANTIATE_TEST_SUITE_P(
    Statements, CompiledWords,
    testing::Values(WordsCase{"set YAW, 90;", {1, 0, C, Bits(90)}},
                    WordsCase{"set SHIELDS, YAW;", {1, 3, V, 0}}, WordsCase{"set B.a, b;", {1, 4, V, 5}},
                    WordsCase{"set a, 7;", {1, 4, V, 6}}, WordsCase{"set a, -1.5e1;", {1, 4, C, Bits(-15)}},
                    WordsCase{"add a, 1, b;", {2, 4, C, Bits(1), V, 5}},
                    WordsCase{"sub b, a, 0.25;", {3, 5, V, 4, C, Bits(0.25f)}},
                    WordsCase{"mult ROLL, PITCH, 2;", {4, 2, V, 1, C, Bits(2)}},
                    WordsCase{"div a, a, 0;", {5, 4, V, 4, C, Bits(0)}},
                    WordsCase{"ramp a, 90, 45;", {6, 4, C, Bits(90), C, Bits(45)}},
                    WordsCase{"rotate local, Fin, 1, 2, 3;", {9, 1, C, Bits(1), C, Bits(2), C, Bits(3)}},
                    WordsCase{"rotate parent, Body, a, 0, b;", {10, 0, V, 4, C, Bits(0), V, 5}},
                    WordsCase{"rotate parent, *, 1, 2, 3;", {11, C, Bits(1), C, Bits(2), C, Bits(3)}},
                    WordsCase{"rotate local, *, a, a, a;", {11, V, 4, V, 4, V, 4}},
                    WordsCase{"translate Fin, 1, 2, 3;", {12, 1, C, Bits(1), C, Bits(2), C, Bits(3)}},
                    WordsCase{"scale Body, 2, 2, 2;", {13, 0, C, Bits(2), C, Bits(2), C, Bits(2)}},
                    WordsCase{"start first;", {14, 0}}, WordsCase{"start here;", {14, 1}},
                    WordsCase{"stop first;", {15, 0}},
                    WordsCase{"sin a, 30, 2;", {16, 4, C, Bits(30), C, Bits(2)}},
                    WordsCase{"cos a, b, 1;", {17, 4, V, 5, C, Bits(1)}},
                    WordsCase{"visible Fin, 0.5;", {18, 1, C, Bits(0.5f)}},
                    WordsCase{"random a, -1, 1;", {19, 4, C, Bits(-1), C, Bits(1)}},
                    WordsCase{"wait, 2;", {opWait, C, Bits(2)}}, WordsCase{"wait, a;", {opWait, V, 4}},
                    WordsCase{"waitfor", {}}, WordsCase{"", {}},
                    WordsCase{"set a, 1; waitfor set b, 2;", {1, 4, C, Bits(1), 1, 5, C, Bits(2)}}));

using SpriteCompiler = SpriteFixture;

TEST_F(SpriteCompiler, MainInitStartsItsOwnThread) {
    ASSERT_EQ(Compile("sprite s { behaviour B { thread t { init { } }"
                      " main { init { } run { } }"
                      " thread main { init { set YAW, 1; } } } }"
                      "sprite u { behaviour B { main { run { } } } }"),
              0);
    EXPECT_TRUE(Words("s", 0, 0, 0).empty()) << "only a thread named main starts itself";
    // The empty init gets just the start of its own index, 1.
    EXPECT_EQ(Words("s", 0, 1, 0), (std::vector<uint32_t>{14, 1}));
    EXPECT_TRUE(Words("s", 0, 1, 2).empty());
    // The thread's index is 2, and the added start follows the section's own four words.
    EXPECT_EQ(Words("s", 0, 2, 0), (std::vector<uint32_t>{1, 0, C, Bits(1), 14, 2}));
    EXPECT_TRUE(Words("u", 0, 0, 0).empty()) << "no init section, no start";
}

TEST_F(SpriteCompiler, ComponentReferencesAreRecordedAndPatched) {
    AddModel("m", {"Body", "Fin", "Tail"});
    ASSERT_EQ(Compile("sprite s { model m; behaviour B { main { run { set YAW, 1; visible Tail, 1; "
                      "rotate parent, *, 0, 0, 0; } stop { translate Fin, 0, 0, 0; } } } }"),
              0);
    TScriptThread& t = *Find("s")->Behaviours[0]->Threads[0];
    ASSERT_EQ(t.Fixups.size(), 2u) << "a rotate of * refers to no component";
    EXPECT_EQ(t.Fixups[0]->ComponentName, "Tail");
    EXPECT_EQ(t.Fixups[0]->SectionKind, 2);
    // set YAW, 1 fills words 0 to 3 and the opcode of visible is word 4, so the component is word
    // 5. Tail is the third child, hence the 2 stored there.
    EXPECT_EQ(t.Fixups[0]->CodeIndex, 5);
    EXPECT_EQ(t.Run.Code[5], 2u);
    EXPECT_EQ(t.Fixups[1]->SectionKind, 3);
    EXPECT_EQ(t.Fixups[1]->CodeIndex, 1);
    EXPECT_EQ(t.Stop.Code[1], 1u);
}

TEST_F(SpriteCompiler, ComponentNamesAreMatchedExactlyAmongTheRootsChildren) {
    auto mesh = MakeMesh({"Body"});
    auto deep = std::make_unique<TACObject>(mesh.get());
    deep->Name = "Deep";
    // Deep hangs below Body instead of directly below the root, so a search that went down the
    // tree would find it.
    mesh->Root->Kids[0]->AddKid(std::move(deep));
    // Needed for the file on disk; the component list goes unused, since the loader set next
    // returns a copy of mesh.
    AddModel("m", {"Body"});
    db.ModelLoader = [&](TTextureManager*, uint8_t, const std::string&) {
        return TMesh::CreateCopy(nullptr, mesh.get());
    };
    EXPECT_EQ(Compile("sprite s { model m; behaviour B { main { run { visible Deep, 1; } } } }"),
              SPERROR_ComponentNotFound);
    EXPECT_EQ(Compile("sprite t { model m; behaviour B { main { run { visible body, 1; } } } }"),
              SPERROR_ComponentNotFound);
    EXPECT_EQ(Compile("sprite u { model m; behaviour B { main { run { visible Body, 1; } } } }"), 0);
}

TEST_F(SpriteCompiler, LongSectionsCompileWhole) {
    std::string body;
    for (int i = 0; i < 300; ++i) body += "add a, a, " + std::to_string(i) + ";\r\n";
    ASSERT_EQ(Compile("sprite s { behaviour B { var a; main { run {\r\n" + body + "} } } }"), 0);
    const auto& words = Words("s", 0, 0, 2);
    // 300 statements of six words each; the last one begins at word 1794.
    ASSERT_EQ(words.size(), 1800u);
    EXPECT_EQ(words[1794], 2u);
    EXPECT_EQ(words[1799], Bits(299));
}

TEST_F(SpriteCompiler, AFailedSectionKeepsItsEarlierCode) {
    EXPECT_EQ(Compile("sprite s { behaviour B { main { run { set YAW, 1; } run { set YAW, 2; bogus } } } }"),
              SPERROR_SyntaxError);
    // The second run section fails before it can replace the first, whose four words are still
    // there.
    EXPECT_EQ(Words("s", 0, 0, 2), (std::vector<uint32_t>{1, 0, C, Bits(1)}));
}

TEST_F(SpriteCompiler, ThreadNamesOfOtherBehavioursAreNotVisible) {
    EXPECT_EQ(Compile("sprite s { behaviour A { thread t { } } behaviour B { main { run { stop t; } } } }"),
              SPERROR_UndefinedThreadname);
}

TEST_F(SpriteCompiler, BareNamesFindTheirOwnBehavioursVariableFirst) {
    // The two x get indexes 4 and 5 in order of declaration, so the bare x inside B is 5 and A.x
    // is 4.
    ASSERT_EQ(Compile("sprite s { behaviour A { var x; } behaviour B { var x;"
                      " main { run { set x, A.x; set A.x, SHIELDS; } } } }"),
              0);
    EXPECT_EQ(Words("s", 1, 0, 2), (std::vector<uint32_t>{1, 5, V, 4, 1, 4, V, 3}));
    EXPECT_EQ(Compile("sprite t { behaviour A { var x; } behaviour B { main { run { set x, 1; } } } }"),
              SPERROR_VariableExpected)
        << "another behaviour's variable needs its behaviour's name";
}
