/*
 * Compiles short sprite scripts held in string literals and checks the prototypes, thread code and
 * log lines that come out. The fixture gives each test its own database, temporary folder and
 * in-memory log; a model file must be written there before the compile that names it, because a
 * model line looks for the file. A compile returns 0 on success, while a script error returns a
 * negative code, logs a three-line report and leaves the sprites filed so far in the database. The
 * first and larger group builds its models through the fixture's replacement reader. The last
 * group puts the real model reader back and runs some of the compiled sprites through Update to
 * see their components turn.
 */
#include "sprites/SpriteScripter.h"
#include "tests/sprites/SpriteFixture.h"

#include "platform/Notifier.h"
#include "platform/Text.h"

#include <cstring>
#include <new>

using Lines = std::vector<std::pair<std::string, uint8_t>>;

namespace {
// Keeps the text and level of each log entry and drops the file recorded with it, so whole logs
// can be compared without knowing the script's path.
Lines LogLines(const platform::TMemoryLogSink& log) {
    Lines lines;
    for (const auto& e : log.Lines) lines.push_back({e.Text, e.Level});
    return lines;
}
Lines Report(int32_t code, int32_t line, const std::string& source, const std::string& message) {
    return {{"Sprite Script Error " + std::to_string(code) + " (Line " + std::to_string(line) + "):", 2},
            {"       \"" + source + "\"", 0},
            {"       " + message, 0}};
}
} // namespace

using SpriteLoader = SpriteFixture;

// Outside a definition, words, punctuation and quoted text are passed over until the whole word
// sprite turns up. "spritely" merely starts with it and opens nothing.
TEST_F(SpriteLoader, FilesWithoutDefinitionsLoadEmpty) {
    for (const char* text : {"", "# only a comment", "hello world ; { } \"quoted\" # trailing comment",
                             "spritely things\r\n# comment at the end without a line end"}) {
        // A new database for each text keeps a sprite filed by one from being blamed on another.
        TSpriteDatabase fresh(nullptr);
        // strlen leaves out the terminating zero. That matters because a zero byte in the data is
        // reported as an error, as AZeroByteEndsTheLoadWithAnErrorReport shows.
        EXPECT_EQ(fresh.CompileScript(std::vector<uint8_t>(text, text + strlen(text))), 0) << text;
        for (const auto& bucket : fresh.Buckets) EXPECT_TRUE(bucket.empty()) << text;
    }
    // The log is shared by the four databases, so one check at the end covers every text.
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(SpriteLoader, ItemsFillThePrototype) {
    AddModel("hull", {"Body"});
    ASSERT_EQ(Compile("# a ship\r\n"
                      "sprite Raven3 {\r\n"
                      "  model hull;\r\n"
                      "  defaultrotation 10, 20.5, -30;\r\n"
                      "  defaultscale 1.5,2,3;\r\n"
                      "  defaultshields 55;\r\n"
                      "  firstappearance 0;\r\n"
                      "  aiclass HOMER;\r\n"
                      "  primaryweapon big_missile;\r\n"
                      "  sound fire, L1_SingleLaser;\r\n"
                      "  sound \"die\" , crunch;\r\n"
                      "  defaultshields 60;\r\n"
                      "}\r\n"),
              0);
    // Sprite names are stored in upper case and looked up without regard to case: written Raven3,
    // kept as RAVEN3, found as raven3. Model, weapon and sound names keep the case they were
    // written in.
    TSpritePrototype* p = Find("raven3");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Name, "RAVEN3");
    EXPECT_EQ(p->ModelName, "hull");
    EXPECT_EQ(p->DefaultRotation, (std::array<float, 3>{10, 20.5f, -30}));
    EXPECT_EQ(p->DefaultScale, (std::array<float, 3>{1.5f, 2, 3}));
    EXPECT_EQ(p->DefaultShields, 60) << "a later item overwrites";
    EXPECT_EQ(p->FirstAppearance, 0);
    EXPECT_EQ(p->AIClass, 3);
    EXPECT_EQ(p->PrimaryWeapon, "big_missile");
    // Sound items add up where other items overwrite: two sound lines leave two entries, but the
    // two defaultshields lines leave just the later 60.
    ASSERT_EQ(p->Sounds.size(), 2u);
    EXPECT_EQ(p->Sounds[0]->Label, "fire");
    EXPECT_EQ(p->Sounds[0]->SoundName, "L1_SingleLaser");
    // The quotes are not part of the label, and a blank before the comma does no harm.
    EXPECT_EQ(p->Sounds[1]->Label, "die");
    ASSERT_TRUE(p->Mesh);
    EXPECT_EQ(p->Mesh->DefaultRotation, p->DefaultRotation) << "copied into the model at the closing brace";
    EXPECT_EQ(p->Mesh->DefaultScale, p->DefaultScale);
    // A sprite without behaviours has no index to store, and -1 stands for that.
    EXPECT_EQ(p->DefaultBehaviour, -1);
}

TEST_F(SpriteLoader, DefaultsStandWithoutItems) {
    ASSERT_EQ(Compile("sprite _under {} sprite 9lives {}"), 0);
    for (const char* name : {"_UNDER", "9Lives"}) {
        TSpritePrototype* p = Find(name);
        ASSERT_TRUE(p) << name;
        // An omitted defaultscale is stored as zeros and not as 1, so code reading the prototype
        // has to tell "not given" from a real scale.
        EXPECT_EQ(p->DefaultScale, (std::array<float, 3>{0, 0, 0}));
        EXPECT_EQ(p->DefaultShields, 10);
        EXPECT_EQ(p->FirstAppearance, 1);
        // A sprite needs no model line. Mesh stays null, and the compile still succeeds as long as
        // no script names a component.
        EXPECT_FALSE(p->Mesh);
    }
    EXPECT_EQ(db.Buckets[0].size(), 2u) << "names not starting with a letter go to bucket 0";
}

TEST_F(SpriteLoader, AIClassMatchesWithoutRegardToCase) {
    ASSERT_EQ(
        Compile("sprite a { aiclass ERRATICS; } sprite b { aiclass LeViAtHaN; } sprite c { aiclass boss2; }"),
        0);
    // The class name is turned into a number when the item is read; the script's spelling plays no
    // part in the result.
    EXPECT_EQ(Find("a")->AIClass, 5);
    EXPECT_EQ(Find("b")->AIClass, 4);
    EXPECT_EQ(Find("c")->AIClass, 11);
}

TEST_F(SpriteLoader, ModelFilePrefersVRMLOverAC3D) {
    AddModel("both", {"X"}, ".wrl");
    AddModel("both", {"X"}, ".ac");
    AddModel("onlyac", {"X"}, ".ac");
    ASSERT_EQ(Compile("sprite a { model both; } sprite b { model onlyac; }"), 0);
    // Three files but two loads: the reader is called once for each model line, and the .ac twin
    // is not tried once the .wrl has been found.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].IsVRML, 1);
    EXPECT_EQ(loads[0].FileName, db.ModelFolder + "both.wrl");
    EXPECT_EQ(loads[1].IsVRML, 0);
    EXPECT_EQ(loads[1].FileName, db.ModelFolder + "onlyac.ac");
}

// DefaultBehaviour is an index into Behaviours. A lone behaviour is chosen without being named;
// with two and no defaultbehaviour item the answer is -1. The item may come before the behaviours
// it refers to, so the name can be resolved only after they have been read. A name that matches
// nothing gives -1 even when there is a single behaviour to fall back on.
TEST_F(SpriteLoader, DefaultBehaviourChoice) {
    ASSERT_EQ(Compile("sprite one { behaviour only { } }"
                      "sprite two { behaviour a { } behaviour b { } }"
                      "sprite named { defaultbehaviour b; behaviour a { } behaviour b { } }"
                      "sprite missing { defaultbehaviour zzz; behaviour a { } }"),
              0);
    EXPECT_EQ(Find("one")->DefaultBehaviour, 0);
    EXPECT_EQ(Find("two")->DefaultBehaviour, -1);
    EXPECT_EQ(Find("named")->DefaultBehaviour, 1);
    EXPECT_EQ(Find("missing")->DefaultBehaviour, -1) << "a name that matches nothing is no error";
}

TEST_F(SpriteLoader, VariablesFollowTheBuiltInOnesInDeclarationOrder) {
    ASSERT_EQ(Compile("sprite s { behaviour A { var x; } behaviour B { var a, b; var c; } }"), 0);
    TSpritePrototype* p = Find("s");
    std::vector<std::string> names;
    for (const auto& v : p->Variables) {
        // A variable's index equals its position in the list. The four built-in ones take 0 to 3,
        // so A.x is 4 and B's variables are 5, 6 and 7.
        EXPECT_EQ(v->Index, static_cast<int32_t>(names.size()));
        names.push_back(v->Name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"YAW", "PITCH", "ROLL", "SHIELDS", "A.x", "B.a", "B.b", "B.c"}));
    // A lookup takes the behaviour it is made from. From B, the plain "a" finds B.a, a built-in is
    // found by its bare name, and another behaviour's variable is reached by its full name A.x.
    EXPECT_EQ(p->FindVariable("B", "SHIELDS")->Index, 3);
    EXPECT_EQ(p->FindVariable("B", "a")->Index, 5);
    EXPECT_EQ(p->FindVariable("B", "A.x")->Index, 4);
}

TEST_F(SpriteLoader, BehaviourOfTheSameNameIsReplacedInPlace) {
    ASSERT_EQ(Compile("sprite s { behaviour A { var x; thread t { } thread u { } } behaviour B { }"
                      " behaviour A { var y; thread v { } } }"),
              0);
    TSpritePrototype* p = Find("s");
    // The second A takes the slot of the first, so B keeps index 1. The two are not merged:
    // threads t and u are gone and only v is left.
    ASSERT_EQ(p->Behaviours.size(), 2u);
    EXPECT_EQ(p->Behaviours[0]->Name, "A");
    ASSERT_EQ(p->Behaviours[0]->Threads.size(), 1u);
    EXPECT_EQ(p->Behaviours[0]->Threads[0]->Name, "v");
    EXPECT_TRUE(p->FindVariable("A", "x")) << "variables of the replaced behaviour stay";
}

TEST_F(SpriteLoader, ThreadsAndTheMainThread) {
    ASSERT_EQ(Compile("sprite s { behaviour A { thread t { } main { } thread t { } } }"), 0);
    TBehaviour& b = *Find("s")->Behaviours[0];
    ASSERT_EQ(b.Threads.size(), 3u);
    // MainThread is the position of the main block among the threads, here second and so 1. It
    // need not be written first.
    EXPECT_EQ(b.MainThread, 1);
    // Unlike behaviours, threads of the same name do not replace each other; both t threads stay,
    // each with its own index.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(b.Threads[static_cast<size_t>(i)]->Index, i);
    EXPECT_EQ(b.FindThread("t"), b.Threads[0].get()) << "lookups find the first of a name";
}

TEST_F(SpriteLoader, InheritedThreadsResolveAgainstTheNewModel) {
    AddModel("first", {"Body", "Fin"});
    AddModel("second", {"Fin"});
    AddModel("third", {"Body"});
    ASSERT_EQ(Compile("sprite Base { model first; defaultscale 2,2,2; sound a, b;"
                      "  behaviour spin { var w; main { run { rotate local, Fin, w, 0, 0; } } } }"
                      "sprite Same inherit base { }"
                      "sprite Other inherit BASE { model second; }"),
              0);
    // Word 1 of this run section (kind 2) is the index of the component that rotate names. Fin
    // comes second in model first, which gives 1. Same has no model line and keeps that index,
    // while in model second Fin comes first, which gives 0.
    EXPECT_EQ(Words("base", 0, 0, 2)[1], 1u);
    EXPECT_EQ(Words("same", 0, 0, 2)[1], 1u);
    EXPECT_EQ(Words("other", 0, 0, 2)[1], 0u) << "re-resolved against the inheriting sprite's model";
    TSpritePrototype* other = Find("other");
    EXPECT_EQ(other->DefaultScale, (std::array<float, 3>{2, 2, 2}));
    EXPECT_EQ(other->Mesh->DefaultScale, (std::array<float, 3>{2, 2, 2}));
    ASSERT_EQ(other->Sounds.size(), 1u);
    // The inherited variable keeps the slot it had in Base, right after the four built-in ones.
    EXPECT_EQ(other->FindVariable("spin", "w")->Index, 4);
    // Behaviours are copied, not shared. With a shared one, resolving Fin for Other would also
    // change the word in Base, which must still be 1.
    EXPECT_NE(other->Behaviours[0].get(), Find("base")->Behaviours[0].get());

    // Base is still in the database from the compile before. Model third has no Fin, so the
    // inherited rotate cannot be resolved, although Third itself names no component.
    EXPECT_EQ(Compile("sprite Third inherit base { model third; }"), SPERROR_ComponentNotFound);
}

// Nowhere is not a component of the model, so this script compiles only because the second run
// section discards the reference recorded by the first.
TEST_F(SpriteLoader, ASectionWrittenTwiceDropsTheEarlierReferences) {
    AddModel("m", {"Body"});
    ASSERT_EQ(
        Compile(
            "sprite s { model m; behaviour B { main { run { visible Nowhere, 0; } run { visible Body, 0; } "
            "init { scale Body, 1, 1, 1; } } } }"),
        0);
    TScriptThread& t = *Find("s")->Behaviours[0]->Threads[0];
    // One reference from the remaining run section (kind 2) and one from init (kind 0), in the
    // order they were written. CodeIndex 1 is the word in the section that receives the component
    // index.
    ASSERT_EQ(t.Fixups.size(), 2u);
    EXPECT_EQ(t.Fixups[0]->ComponentName, "Body");
    EXPECT_EQ(t.Fixups[0]->SectionKind, 2);
    EXPECT_EQ(t.Fixups[1]->SectionKind, 0);
    EXPECT_EQ(t.Fixups[1]->CodeIndex, 1);
}

// One error of each code, the line it is reported on and the source line shown.
struct ErrorCase {
    const char* Text;
    int32_t Code;
    int32_t Line;
    // The reported line without its leading blanks: "  bogus 1;" is shown as "bogus 1;".
    const char* Source;
};

class SpriteLoaderErrors : public SpriteFixture, public testing::WithParamInterface<ErrorCase> {};

TEST_P(SpriteLoaderErrors, ReportsTheCodeTheLineAndTheMessage) {
    // The models are there for every case, though few name them. The file of "bad" has to exist
    // too, or the case would end as a missing model (-1014) before the reader could throw (-1016).
    AddModel("m", {"Body"});
    AddModel("bad", {});
    throwing["bad"] = [] { throw platform::EConvertError("'x' is not a valid floating point value"); };
    const ErrorCase& c = GetParam();
    EXPECT_EQ(Compile(c.Text), c.Code);
    // Compares the whole log, so a second report or a stray line fails the case as well.
    EXPECT_EQ(LogLines(log), Report(c.Code, c.Line, c.Source, SpriteErrorMessage(c.Code)));
}

// Some neighbouring codes differ by a detail. Naming a component in a sprite without a model is
// -1009, and one its model lacks is -1010. Starting a thread that is written further down is
// -1008, because threads must be defined before they are started. Twin and tWIN clash with -1015,
// since names ignore case. Data that ends inside a definition is -1002.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, SpriteLoaderErrors,
    testing::Values(
        ErrorCase{"sprite", -1001, 0, "sprite"}, ErrorCase{"\r\n\r\n\r\nsprite", -1001, 3, "sprite"},
        ErrorCase{"sprite a\r\n inherit b {}", -1013, 1, "inherit b {}"},
        ErrorCase{"sprite a { behaviour b x }", -1001, 0, "sprite a { behaviour b x }"},
        ErrorCase{"sprite a { behaviour b { thread t x } }", -1001, 0,
                  "sprite a { behaviour b { thread t x } }"},
        ErrorCase{"sprite a { behaviour b { main { run x } } }", -1001, 0,
                  "sprite a { behaviour b { main { run x } } }"},
        ErrorCase{"sprite a {\r\n  bogus 1;\r\n}", -1002, 1, "bogus 1;"},
        ErrorCase{"sprite a {\r\n  behaviour b { bogus }\r\n}", -1002, 1, "behaviour b { bogus }"},
        ErrorCase{"sprite a { behaviour b { main { going { } } } }", -1002, 0,
                  "sprite a { behaviour b { main { going { } } } }"},
        ErrorCase{"sprite a { behaviour b { main { run { jump; } } } }", -1002, 0,
                  "sprite a { behaviour b { main { run { jump; } } } }"},
        ErrorCase{"sprite a { behaviour b { main { run { rotate sideways, *, 1, 2, 3; } } } }", -1002, 0,
                  "sprite a { behaviour b { main { run { rotate sideways, *, 1, 2, 3; } } } }"},
        ErrorCase{"sprite a {", -1002, 0, "sprite a {"},
        ErrorCase{"sprite a {\n  defaultshields ten;\n}\n", -1003, 1, "defaultshields ten;"},
        ErrorCase{"sprite a { defaultscale 1, 2,; }", -1003, 0, "sprite a { defaultscale 1, 2,; }"},
        ErrorCase{"sprite a { behaviour b { main { run { set YAW, 1.2.3; } } } }", -1003, 0,
                  "sprite a { behaviour b { main { run { set YAW, 1.2.3; } } } }"},
        ErrorCase{"sprite a { defaultrotation 1 2 3; }", -1004, 0, "sprite a { defaultrotation 1 2 3; }"},
        ErrorCase{"sprite a { sound x y; }", -1004, 0, "sprite a { sound x y; }"},
        ErrorCase{"sprite a { behaviour b { main { run { add YAW, 1 2; } } } }", -1004, 0,
                  "sprite a { behaviour b { main { run { add YAW, 1 2; } } } }"},
        ErrorCase{"sprite a { model m }", -1005, 0, "sprite a { model m }"},
        ErrorCase{"sprite a { defaultshields 1 }", -1005, 0, "sprite a { defaultshields 1 }"},
        ErrorCase{"sprite a { behaviour b { var x y; } }", -1005, 0, "sprite a { behaviour b { var x y; } }"},
        ErrorCase{"sprite a { behaviour b { main { run { set YAW, 1 } } } }", -1005, 0,
                  "sprite a { behaviour b { main { run { set YAW, 1 } } } }"},
        ErrorCase{"sprite a { behaviour b { main { run { set speed, 1; } } } }", -1006, 0,
                  "sprite a { behaviour b { main { run { set speed, 1; } } } }"},
        ErrorCase{"sprite a { behaviour b { main { run { start later; } } thread later { } } }", -1008, 0,
                  "sprite a { behaviour b { main { run { start later; } } thread later { } } }"},
        ErrorCase{"sprite a { behaviour b { main { run { visible Body, 0; } } } }", -1009, 0,
                  "sprite a { behaviour b { main { run { visible Body, 0; } } } }"},
        ErrorCase{"sprite a { model m; behaviour b { main { run { scale Hull, 1, 1, 1; } } } }", -1010, 0,
                  "sprite a { model m; behaviour b { main { run { scale Hull, 1, 1, 1; } } } }"},
        ErrorCase{"sprite a { aiclass pacifist; }", -1011, 0, "sprite a { aiclass pacifist; }"},
        ErrorCase{"sprite a { model nosuchfile; }", -1014, 0, "sprite a { model nosuchfile; }"},
        ErrorCase{"sprite Twin { }\r\nsprite tWIN { }", -1015, 1, "sprite tWIN { }"},
        ErrorCase{"sprite a { model bad; }", -1016, 0, "sprite a { model bad; }"},
        // A quoted "" is no end of the data.
        ErrorCase{"sprite a { }\r\n\"\" sprite b { }", -1002, 1, "\"\" sprite b { }"},
        // The source line ends at a bare line feed as well as at CR.
        ErrorCase{"sprite a {\n bogus;\n}\nsprite b {}\n", -1002, 1, "bogus;"}));

// An error stops the compile but undoes nothing: a is complete, b is filed though unfinished, and
// c is never reached.
TEST_F(SpriteLoader, PrototypesBeforeAnErrorStay) {
    EXPECT_EQ(Compile("sprite a { } sprite b { bogus } sprite c { }"), SPERROR_SyntaxError);
    EXPECT_TRUE(Find("a"));
    EXPECT_TRUE(Find("b")) << "filed as soon as its opening brace is read";
    EXPECT_FALSE(Find("c"));
}

TEST_F(SpriteLoader, EmptyQuotedTokenNoLongerHidesTheRestOfTheFile) {
    // The empty quoted token is an error in itself and not the end of the data, so the compile
    // fails visibly instead of returning 0 with b left out.
    EXPECT_EQ(Compile("sprite a { } \"\"\r\nsprite b { }"), SPERROR_SyntaxError);
    EXPECT_TRUE(Find("a"));
    EXPECT_FALSE(Find("b"));
    // Other quoted tokens are still passed over.
    EXPECT_EQ(Compile("\"x\" \"#dropped\" sprite q { }"), 0);
    // A # inside quotes opens no comment. If it did, the rest of the line, with sprite q on it,
    // would be skipped.
    EXPECT_TRUE(Find("q"));
}

TEST_F(SpriteLoader, AZeroByteEndsTheLoadWithAnErrorReport) {
    struct Case {
        std::string Text;
        int32_t Code;
        int32_t Line;
        const char* Source;
        const char* Defined; // the last sprite filed
    };
    using namespace std::string_literals;
    // The s suffix makes std::string literals, which keep the bytes after \0; built from a plain
    // character pointer, each text would end there.
    const Case cases[] = {
        // Between definitions: success here would leave every later sprite out.
        {"sprite r { }\r\nsprite s { }\0sprite t { }\r\n"s, -1002, 1, "sprite s { }", "s"},
        {"sprite r { }\r\n\0"s, -1002, 1, "", "r"},
        // Inside one the rules reject it as they reject the end of the data; the
        // source line shown stops at it.
        {"sprite r {\0 } sprite s { }"s, -1002, 0, "sprite r {", "r"},
    };
    for (const Case& c : cases) {
        // Every case defines r, so a shared database would report the second one as already
        // defined.
        TSpriteDatabase fresh(nullptr);
        // The fixture's log outlives each database and has to be emptied before whole logs are
        // compared.
        log.Lines.clear();
        EXPECT_EQ(fresh.CompileScript(std::vector<uint8_t>(c.Text.begin(), c.Text.end())), c.Code)
            << c.Source;
        EXPECT_EQ(LogLines(log), Report(c.Code, c.Line, c.Source, SpriteErrorMessage(c.Code))) << c.Source;
        EXPECT_TRUE(fresh.FindPrototype(c.Defined)) << c.Source;
        EXPECT_FALSE(fresh.FindPrototype("t")) << c.Source;
        // Sprite s may exist only in the case that names it as the last one filed. In the third
        // case it follows the zero byte and must be absent.
        EXPECT_FALSE(fresh.FindPrototype("s") && c.Defined != std::string("s")) << c.Source;
    }
}

// Whatever the reader throws, be it a conversion error, a runtime error or a failed allocation,
// comes back as the same return code and report and does not leave the compile as an exception.
TEST_F(SpriteLoader, ModelReaderExceptionsAreLoadErrors) {
    AddModel("convert", {});
    AddModel("runtime", {});
    AddModel("memory", {});
    throwing["convert"] = [] { throw platform::EConvertError("bad number"); };
    throwing["runtime"] = [] { throw std::runtime_error("cannot read"); };
    throwing["memory"] = [] { throw std::bad_alloc(); };
    for (const char* name : {"convert", "runtime", "memory"}) {
        log.Lines.clear();
        std::string text = std::string("sprite ") + name + " { model " + name + "; }";
        EXPECT_EQ(Compile(text), SPERROR_ModelUnreadable) << name;
        EXPECT_EQ(LogLines(log), Report(-1016, 0, text, "SPERROR Named 3D model cannot be read")) << name;
        // The sprite was filed at its opening brace, before the model line was read. The reader
        // threw without returning a mesh, so the pointer is still null.
        ASSERT_TRUE(Find(name));
        EXPECT_FALSE(Find(name)->Mesh);
    }
}

TEST_F(SpriteLoader, LoadScriptLogsTheFileAndReadsIt) {
    std::string path = WriteFile("sprites.txt", "sprite x { }\r\n");
    EXPECT_EQ(db.LoadScript(path), 0);
    // A successful load logs just the script's path, at level 0.
    EXPECT_EQ(LogLines(log), (Lines{{"Script: \"" + path + "\"", 0}}));
    EXPECT_TRUE(Find("x"));
    EXPECT_TRUE(db.Buffer.empty()) << "released when the compilation ends";
}

TEST_F(SpriteLoader, AScriptErrorIsLoggedWithTheScriptsFileInScope) {
    std::string path = WriteFile("sprites.txt", "sprite x { nonsense }\r\n");
    EXPECT_NE(db.LoadScript(path), 0);
    // Stops the test when there is no level 2 line, since the loop below would then check nothing
    // and pass.
    ASSERT_EQ(log.CountAtLevel(2), 1);
    for (const auto& line : log.Lines) {
        if (line.Level == 2) {
            EXPECT_EQ(line.File, path) << line.Text;
        }
    }
    // The file scope has to be closed on the error path too, or later log lines would carry this
    // script's path.
    EXPECT_EQ(platform::LogFileInScope(), "");
}

// A file that cannot be opened has no source line to show, so the plain message at level 0 takes
// the place of the three-line report. The path is logged before the file is opened and therefore
// still appears.
TEST_F(SpriteLoader, LoadScriptOfAMissingFileLogsOneLine) {
    std::string path = (folder / "none.txt").string();
    EXPECT_EQ(db.LoadScript(path), SPERROR_FileError);
    EXPECT_EQ(LogLines(log),
              (Lines{{"Script: \"" + path + "\"", 0}, {"SPERROR Error Opening or Reading file", 0}}));
}

TEST_F(SpriteLoader, MessageTableHasOneEntryPerCode) {
    EXPECT_EQ(SpriteErrorMessage(-1001), "SPERROR Open Bracket Expected");
    EXPECT_EQ(SpriteErrorMessage(-1011), "SPERROR Unrecognised Indentifier");
    EXPECT_EQ(SpriteErrorMessage(-1012), "SPERROR Invalid Integer");
    EXPECT_EQ(SpriteErrorMessage(-1015), "SPERROR Sprite already defined");
    EXPECT_EQ(SpriteErrorMessage(-1016), "SPERROR Named 3D model cannot be read");
    // The table runs from -1001 to -1016. The codes just outside either end, and 0 for success,
    // give an empty string, so the lookup must check its range before it indexes.
    EXPECT_EQ(SpriteErrorMessage(-1000), "");
    EXPECT_EQ(SpriteErrorMessage(-1017), "");
    EXPECT_EQ(SpriteErrorMessage(0), "");
}

TEST_F(SpriteLoader, TokensAreSplitByTheWordRules) {
    // ";" ends a word and is read again; "*" starts a word it cannot continue;
    // an open quote or comment at the end of the data ends there.
    ASSERT_EQ(Compile("sprite\ta{defaultshields 3;primaryweapon \"two words\";sound *x,y;}\r\n\"open"), 0);
    TSpritePrototype* p = Find("A");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->DefaultShields, 3);
    EXPECT_EQ(p->PrimaryWeapon, "two words");
    ASSERT_EQ(p->Sounds.size(), 1u);
    EXPECT_EQ(p->Sounds[0]->Label, "*x");
    // The brace inside the comment does not close the sprite. The comment ends with its line, and
    // defaultshields on the next one still belongs to b.
    EXPECT_EQ(Compile("sprite b { # comment } still comment\r\n defaultshields 4; }#end"), 0);
    EXPECT_EQ(Find("b")->DefaultShields, 4);
}

// The game's own road: "model" lines read by the real model readers.
class SpriteLoaderRealModels : public SpriteFixture {
protected:
    // The base SetUp has to run first: it creates the folder and installs the replacement reader,
    // which is then overwritten here. In the other order the replacement would win.
    void SetUp() override {
        SpriteFixture::SetUp();
        db.ModelLoader = &TMesh::Create;
    }
    platform::TRecordingNotifier& notices = Globals.Notices;
};

TEST_F(SpriteLoaderRealModels, ComponentsOfAVRMLModelAreAnimated) {
    WriteFile("Rotor.wrl", "#VRML V2.0 utf8\n"
                           "DEF Body Transform { children [ Shape {\n"
                           "  appearance Appearance { material Material { diffuseColor 0.5 0.5 0.5 } }\n"
                           "  geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 2 0 0, 2 2 0 ] }\n"
                           "    coordIndex [ 0 1 2 -1 ] } } ] }\n"
                           "DEF Blade Transform { children [ Shape {\n"
                           "  appearance Appearance { material Material { diffuseColor 1 0 0 } }\n"
                           "  geometry IndexedFaceSet { coord Coordinate { point [ 0 0 1, 1 0 1, 1 1 1 ] }\n"
                           "    coordIndex [ 0 1 2 -1 ] } } ] }\n");
    ASSERT_EQ(Compile("sprite heli { model rotor; defaultscale 2, 2, 2;"
                      " behaviour spin { var a; main { init { } run { add a, a, 10; rotate local, Blade, 0, "
                      "a, 0; } } } }"),
              0);
    // The script says rotor and the file is Rotor.wrl; the model is found although the case
    // differs.
    TSpritePrototype* p = Find("heli");
    ASSERT_TRUE(p->Mesh);
    EXPECT_EQ(p->FindComponent("Blade"), 1);
    // The add instruction fills words 0 to 5 and rotate starts at 6, so its component index is
    // word 7. Blade is the second component, hence 1.
    EXPECT_EQ(Words("heli", 0, 0, 2)[7], 1u);
    auto x = db.CreateInstance(p, 1);
    // One entry for the whole sprite, which takes the default scale, followed by one for each
    // component. Component index 1, Blade, is therefore Attributes[2].
    ASSERT_EQ(x->Attributes.size(), 3u);
    EXPECT_EQ(x->Attributes[0].Scale, (std::array<float, 3>{2, 2, 2}));
    x->Update(0.02f);
    x->Update(0.02f);
    x->Update(0.02f);
    // The script adds 10 on each pass, yet three updates give 20: one update goes by without
    // adding to the angle. The variable is the second of the three angles, so it lands in the
    // middle element.
    EXPECT_EQ(x->Attributes[2].RotationLocal, (std::array<float, 3>{0, 20, 0}));
    EXPECT_EQ(x->Attributes[1].RotationLocal, (std::array<float, 3>{0, 0, 0}));
}

// The word "zero" stands where a coordinate belongs, and the reader gives up. The report points at
// the model line of the script, not at a line of the model file, and sprite b after it is not
// read.
TEST_F(SpriteLoaderRealModels, AModelTheReaderRefusesIsReported) {
    WriteFile("broken.wrl", "#VRML V2.0 utf8\n"
                            "DEF Body Transform { children [ Shape { geometry IndexedFaceSet {\n"
                            "  coord Coordinate { point [ 0 zero 0 ] } coordIndex [ 0 -1 ] } } ] }\n");
    std::string text = "sprite a {\r\n  model broken;\r\n}\r\nsprite b { }";
    EXPECT_EQ(Compile(text), SPERROR_ModelUnreadable);
    EXPECT_EQ(LogLines(log), Report(-1016, 1, "model broken;", "SPERROR Named 3D model cannot be read"));
    EXPECT_FALSE(Find("b"));
}

TEST_F(SpriteLoaderRealModels, ASpriteWithOnlyAnAC3DModelLoadsAndAnimatesIt) {
    WriteFile("Crate.ac", "AC3Db\n"
                          "MATERIAL \"wood\" rgb 0.6 0.4 0.2  amb 0.6 0.4 0.2  emis 0 0 0  spec 0 0 0  shi 0  trans 0\n"
                          "OBJECT world\nkids 2\n"
                          "OBJECT poly\nname \"Box\"\nnumvert 3\n0 0 0\n2 0 0\n2 2 0\nnumsurf 1\nSURF 0x10\nmat 0\n"
                          "refs 3\n0 0 0\n1 1 0\n2 1 1\nkids 0\n"
                          "OBJECT poly\nname Lid\nnumvert 3\n0 0 1\n1 0 1\n1 1 1\nnumsurf 1\nSURF 0x10\nmat 0\n"
                          "refs 3\n0 0 0\n1 1 0\n2 1 1\nkids 0\n");
    ASSERT_EQ(Compile("sprite crate { model crate; defaultscale 1, 1, 1;"
                      " behaviour open { var a; main { init { } run { add a, a, 10; rotate local, Lid, a, 0, 0; "
                      "} } } }"),
              0);
    TSpritePrototype* p = Find("crate");
    ASSERT_TRUE(p->Mesh);
    // The mesh is named after its file, in upper case and without the extension.
    EXPECT_EQ(p->Mesh->Name, "CRATE");
    // A name written without quotes is one scripts can address.
    EXPECT_EQ(p->FindComponent("Lid"), 1);
    auto x = db.CreateInstance(p, 1);
    ASSERT_EQ(x->Attributes.size(), 3u);
    x->Update(0.02f);
    x->Update(0.02f);
    // Two updates give 10, one step fewer than the updates, as in the VRML test. Here the variable
    // is the first angle, and Box in Attributes[1] stays still.
    EXPECT_EQ(x->Attributes[2].RotationLocal[0], 10);
    EXPECT_EQ(x->Attributes[1].RotationLocal[0], 0);
    EXPECT_TRUE(notices.Notices.empty());
}

// The object announces three vertices and the data ends after two. A model cut short is refused
// whole and gets the same code as one that is malformed.
TEST_F(SpriteLoaderRealModels, AnAC3DModelCutShortIsReported) {
    WriteFile("cut.ac", "AC3Db\nOBJECT world\nkids 1\nOBJECT poly\nnumvert 3\n0 0 0\n1 0 0\n");
    EXPECT_EQ(Compile("sprite a { model cut; }"), SPERROR_ModelUnreadable);
    EXPECT_EQ(LogLines(log), Report(-1016, 0, "sprite a { model cut; }", "SPERROR Named 3D model cannot be read"));
}
