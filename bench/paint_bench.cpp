// The paint pass of a playing frame at 1024 x 768: the sky, the view set-up and
// N lit two-part models of 128 triangles each, every one drawn through its
// object's Draw with the lighting and enable state saved around it; and the
// densest landscape, the sept field, with the game's own data. Needs a
// display (the test run's Xvfb); without one nothing is registered. The model
// benchmark starts the game from a scratch folder with the build's font, which
// it cannot start without; the landscape one from the build's data folder.
#include "assets/ACUtility.h"
#include "bench/GameStart.h"
#include "frame/DispMode.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Window.h"
#include "shell/Main.h"
#include "sprites/SpriteScripter.h"
#include "platform/Random.h"
#include "world/Objects.h"
#include "tests/support/GlobalsGuard.h"
#include "world/Terrain.h"
#include "world/typedefs.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// A model of two components, each an 8 x 4 grid of triangle pairs, in two materials.
std::unique_ptr<TMesh> GridModel() {
    auto mesh = std::make_unique<TMesh>(nullptr);
    for (int m = 0; m < 2; ++m) {
        auto material = std::make_unique<TACMaterial>();
        material->DrawColour = {m == 0 ? 0.8f : 0.2f, 0.5f, m == 0 ? 0.2f : 0.9f, 1};
        material->Alpha = 1;
        mesh->Materials.push_back(std::move(material));
    }
    mesh->Root = std::make_unique<TACObject>(mesh.get());
    mesh->Root->Slot = -1;
    for (int part = 0; part < 2; ++part) {
        auto kid = std::make_unique<TACObject>(mesh.get());
        kid->Slot = part + 1;
        kid->Smooth = 1;
        kid->Vertices = std::make_shared<std::vector<TVertex3>>();
        kid->Normals = std::make_shared<std::vector<TVertex3>>();
        for (int j = 0; j <= 4; ++j)
            for (int i = 0; i <= 8; ++i) {
                const float x = -1 + i / 4.0f, z = -1 + part + j / 4.0f;
                kid->Vertices->push_back({x, 0.2f * x * z, z});
                kid->Normals->push_back({0, -1, 0});
            }
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 8; ++i) {
                const int16_t a = static_cast<int16_t>(j * 9 + i), b = static_cast<int16_t>(a + 1),
                              c = static_cast<int16_t>(a + 9), d = static_cast<int16_t>(a + 10);
                for (const auto& tri : {std::array<int16_t, 3>{b, a, c}, std::array<int16_t, 3>{b, c, d}}) {
                    TACSurface s;
                    s.Material = static_cast<int16_t>(part + 1);
                    for (int16_t v : tri) s.Refs.push_back({v, 0, 0, v});
                    kid->Surfaces.push_back(s);
                }
            }
        mesh->Root->AddKid(std::move(kid));
    }
    mesh->ForEachSurface(SetSurfaceNormal);
    mesh->MinX = mesh->MinY = mesh->MinZ = -1;
    mesh->MaxX = mesh->MaxY = mesh->MaxZ = 1;
    mesh->DefaultScale = {5, 5, 5};
    return mesh;
}

class TShown : public TBasicSpriteObject {
public:
    TShown(TGameState* world, TMesh* mesh, const TVector3& at) : TBasicSpriteObject(world) {
        Sprite->Mesh = mesh;
        Sprite->InitAttributes();
        Position = at;
    }
};

// A game folder holding only the font and a sprite file with the ship.
struct TScratchGame {
    TScratchGame() {
        namespace fs = std::filesystem;
        folder = fs::temp_directory_path() / ("mirvolan_paint_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder / "Meshes");
        fs::create_directories(folder / "Textures" / "Fonts");
        std::ofstream(folder / "Meshes" / "sprites.txt") << "sprite raven3 { defaultshields 100; }\n";
        std::error_code ec;
        fs::copy_file(fs::path(MIRVOLAN_BINARY_DIR) / "Textures" / "Fonts" / "Font.bmp",
                      folder / "Textures" / "Fonts" / "Font.bmp", ec);
    }
    ~TScratchGame() { std::filesystem::remove_all(folder); }
    std::string Path() const { return folder.string() + "/"; }
    std::filesystem::path folder;
};

void PaintModels(benchmark::State& state) {
    TScratchGame game;
    benchsupport::WithStartedGame(
        state, game.Path(), "the game could not start: is the build's font made?", [&](TGameForm& form) {
            std::unique_ptr<TMesh> mesh = GridModel();
            TGameState& world = *form.GameState;
            world.CameraPos = {0, 100, 0};
            world.CameraPitch = -60;
            world.CameraYaw = 180;
            world.State = Playing;
            const int count = static_cast<int>(state.range(0));
            for (int k = 0; k < count; ++k) {
                const TVector3 at{-60 + 120.0f * ((k * 37) % 64) / 63, 0, 15 + 140.0f * ((k * 11) % 32) / 31};
                world.Nasties.push_back(std::make_unique<TShown>(&world, mesh.get(), at));
            }
            for (auto _ : state) form.FormPaint();
            state.counters["fps"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            state.counters["triangles"] = count * 128;
            world.Nasties.clear();
        });
}

// The sept field's ten thousand pieces and more under the play view, the
// camera flying along the level; the pieces near the visible floor are drawn.
void PaintSeptField(benchmark::State& state) {
    benchsupport::WithStartedGame(
        state, std::string(MIRVOLAN_BINARY_DIR) + "/",
        "the game could not start from the build's data folder", [&](TGameForm& form) {
            TGameState& world = *form.GameState;
            TGameLevelConfiguration& config = *world.Config;
            config.Level = 7;
            config.LevelLength = 7000;
            platform::Rng().SetSeed(7);
            GenerateSeptField(world, config);
            world.CameraPitch = -60;
            world.CameraYaw = 180;
            world.State = Playing;
            float z = 1000;
            for (auto _ : state) {
                world.CameraPos = {0, 100, z};
                world.ComputeViewVolume(world.CameraPos, world.CameraPitch);
                form.FormPaint();
                z = z < 5000 ? z + 2 : 1000;
            }
            state.counters["fps"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            state.counters["pieces"] = static_cast<double>(world.Scenery.size());
            world.ClearScenery();
        });
}

// Registered only where a window can be opened.
const bool registered = [] {
    if (!benchsupport::WindowsCanOpen("paint bench")) return false;
    benchmark::RegisterBenchmark("PaintModels", PaintModels)
        ->Arg(16)
        ->Arg(64)
        ->Arg(256)
        ->Arg(1024)
        ->Arg(4000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("PaintSeptField", PaintSeptField)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
