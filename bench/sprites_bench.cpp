// Compiling a large sprite file, and interpreter steps of many instances.
#include "platform/LogSink.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/GlobalsGuard.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A sprite with a model and two behaviours of three threads each, the way the
// game's aliens and scenery are written.
std::string SpriteText(int n) {
    // The number keeps the sprite names apart within one file; BM_InterpreterSteps later looks up
    // "alien0", which is n = 0.
    std::string s = "sprite alien" + std::to_string(n) + " {\r\n  model hull;\r\n  defaultscale 1, 1, 1;\r\n";
    s += "  defaultshields 20;\r\n  aiclass squadron;\r\n  sound fire, L1_SingleLaser;\r\n";
    for (const char* b : {"cruise", "attack"}) {
        s += std::string("  behaviour ") + b + " {\r\n    var spin, bob, glow, t;\r\n";
        s += "    thread rotor { run { add spin, spin, 12; rotate local, Rotor, 0, spin, 0; } }\r\n";
        s += "    thread lights { start { set glow, 0; } run { ramp glow, 1, 2; ramp glow, 0, 2;"
             " visible Light, glow; } }\r\n";
        // The main thread starts both helper threads in its init and stops them in its stop, so an
        // instance with this behaviour runs three threads at each step.
        s += "    main {\r\n      init { set t, 0; start rotor; start lights; }\r\n";
        s += "      run { add t, t, 5; sin bob, t, 0.2; translate Body, 0, bob, 0; cos bob, t, 3;"
             " rotate parent, Fin, bob, 0, 0; random glow, 0, 1; scale Light, glow, glow, glow; }\r\n";
        s += "      stop { stop rotor; stop lights; }\r\n    }\r\n  }\r\n";
    }
    return s + "}\r\n";
}

// Holds the folder that Prepare gives to the database. The process id in its name keeps two
// benchmark runs at the same time out of each other's files.
struct Scratch {
    Scratch() {
        folder =
            std::filesystem::temp_directory_path() / ("mirvolan_sprites_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The sprite text names the model "hull". The file can be empty because the loader, Hull,
        // ignores its arguments and builds the mesh in memory.
        std::ofstream(folder / "hull.wrl") << "";
    }
    ~Scratch() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

// Builds a root with four children, named after the parts that the scripts in SpriteText move. A
// part added to those scripts needs its name in this list too.
std::unique_ptr<TMesh> Hull(TTextureManager*, uint8_t, const std::string&) {
    auto mesh = std::make_unique<TMesh>(nullptr);
    mesh->Root = std::make_unique<TACObject>(mesh.get());
    int32_t slot = 1;
    for (const char* name : {"Body", "Fin", "Rotor", "Light"}) {
        auto kid = std::make_unique<TACObject>(mesh.get());
        kid->Name = name;
        // Slots count from 1 in list order: Body 1, Fin 2, Rotor 3, Light 4.
        kid->Slot = slot++;
        mesh->Root->AddKid(std::move(kid));
    }
    return mesh;
}

// Comes before CompileScript for any text with a model statement. BM_CompileLongSection does
// without it because its sprite has no model.
void Prepare(TSpriteDatabase& db, const Scratch& scratch) {
    db.ModelFolder = scratch.folder.string() + "/";
    db.ModelLoader = Hull;
}

void BM_CompileSpriteFile(benchmark::State& state) {
    Scratch scratch;
    testsupport::GlobalsGuard globals;
    std::string text;
    // The text is put together once, before the timed loop, so only the compiling is measured and
    // not the string building.
    for (int n = 0; n < state.range(0); ++n) text += SpriteText(n);
    for (auto _ : state) {
        // Each pass gets a new database, so the names of the pass before are not there already.
        // Its construction and destruction are part of the measured time.
        TSpriteDatabase db(nullptr);
        Prepare(db, scratch);
        int32_t r = db.CompileScript(std::vector<uint8_t>(text.begin(), text.end()));
        if (r != 0) state.SkipWithError("the generated file did not compile");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    // The rate multiplies the argument by the number of iterations and divides by the time: with
    // 500 sprites a pass, ten passes a second show as 5000 sprites/s.
    state.counters["sprites/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CompileSpriteFile)->Arg(500)->Unit(benchmark::kMillisecond);

// One section of many statements: its word buffer must grow without copying
// the whole section at every step.
void BM_CompileLongSection(benchmark::State& state) {
    testsupport::GlobalsGuard globals;
    std::string text = "sprite s { behaviour B { main { run {\r\n";
    // Each statement line is 15 bytes with its line end, so the argument 100000 gives about 1.5 MB
    // of text, all in one run section.
    for (int64_t n = 0; n < state.range(0); ++n) text += "  set YAW, 1;\r\n";
    text += "} } } }\r\n";
    for (auto _ : state) {
        TSpriteDatabase db(nullptr);
        int32_t r = db.CompileScript(std::vector<uint8_t>(text.begin(), text.end()));
        if (r != 0) state.SkipWithError("the section did not compile");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CompileLongSection)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_InterpreterSteps(benchmark::State& state) {
    Scratch scratch;
    testsupport::GlobalsGuard globals;
    TSpriteDatabase db(nullptr);
    Prepare(db, scratch);
    std::string text = SpriteText(0);
    if (db.CompileScript(std::vector<uint8_t>(text.begin(), text.end())) != 0) {
        state.SkipWithError("the sprite did not compile");
        return;
    }
    // Declared after the database, so the instances are destroyed before the database that made
    // them and holds their prototype.
    std::vector<std::unique_ptr<TSpriteInstance>> instances;
    for (int64_t i = 0; i < state.range(0); ++i) {
        instances.push_back(db.CreateInstance(db.FindPrototype("alien0"), 0));
        instances.back()->SetBehaviour(0);
    }
    // One iteration steps every instance once by 16 ms. The instances are not reset, so their
    // scripts carry on from one iteration to the next.
    for (auto _ : state)
        for (auto& instance : instances) instance->Update(0.016f);
    // An item is one step of one instance: 10000 items for each iteration at the registered
    // argument.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_InterpreterSteps)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
