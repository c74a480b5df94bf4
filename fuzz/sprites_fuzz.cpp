// Sprite file bytes -> compile -> a few hundred interpreter steps on instances
// of every prototype. "model" lines find files in a scratch folder and get a
// small tree built in code, so no model reader runs.
#include "platform/LogSink.h"
#include "sprites/SpriteScripter.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace {

// The folder is made once per process, on the first call, and later inputs reuse it; the process
// id keeps fuzzers running side by side apart.
std::string ScratchFolder() {
    static std::string folder = [] {
        auto dir =
            std::filesystem::temp_directory_path() / ("mirvolan_sprites_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        for (const char* name : {"m.wrl", "k.ac", "bad.wrl", "flat.ac"}) std::ofstream(dir / name) << "";
        // Registered while the static string is still being built, so at exit that string is
        // destroyed before this handler runs; hence the path is worked out afresh. The error code
        // keeps a failed removal from throwing out of an exit handler.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("mirvolan_sprites_fuzz_" + std::to_string(::getpid())),
                                        ec);
        });
        return dir.string() + "/";
    }();
    return folder;
}

// The file's stem picks the case: "bad" throws, "flat" gives a root with no children, and other
// names give four named children. With isVRML set their slots run 1 to 4; otherwise all are 0.
std::unique_ptr<TMesh> FakeModel(TTextureManager*, uint8_t isVRML, const std::string& fileName) {
    std::string stem = std::filesystem::path(fileName).stem().string();
    if (stem == "bad") throw std::runtime_error("unreadable model");
    auto mesh = std::make_unique<TMesh>(nullptr);
    mesh->Root = std::make_unique<TACObject>(mesh.get());
    if (stem == "flat") return mesh;
    int32_t slot = isVRML ? 1 : 0;
    for (const char* name : {"Body", "Fin", "Tail", "_DATUMgun"}) {
        auto kid = std::make_unique<TACObject>(mesh.get());
        kid->Name = name;
        kid->Slot = isVRML ? slot++ : 0;
        mesh->Root->AddKid(std::move(kid));
    }
    return mesh;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::TMemoryLogSink sink;
    platform::SetLogSink(&sink);
    {
        // The inner block ends the database's life while the sink is still installed, and the sink
        // is uninstalled before it goes out of scope.
        TSpriteDatabase db(nullptr);
        db.ModelFolder = ScratchFolder();
        db.ModelLoader = FakeModel;
        db.CompileScript(std::vector<uint8_t>(data, data + size));
        const float steps[] = {0.0f, 0.016f, 0.5f, 3.0f};
        for (auto& bucket : db.Buckets)
            for (size_t p = 0; p < bucket.size(); ++p) {
                auto instance = db.CreateInstance(bucket[p].get(), static_cast<uint8_t>(p & 1));
                const int32_t behaviours = static_cast<int32_t>(bucket[p]->Behaviours.size());
                for (int32_t step = 0; step < 300; ++step) {
                    // Goes through -1, the valid indices and one past the last, as far as six
                    // changes reach: with two behaviours, steps 0, 50, 100, 150, 200 and 250 ask
                    // for -1, 0, 1, 2, -1 and 0.
                    if (step % 50 == 0) instance->SetBehaviour(step / 50 % (behaviours + 2) - 1);
                    instance->Update(steps[step % 4]);
                }
            }
    }
    platform::SetLogSink(nullptr);
    return 0;
}
