#pragma once
// A sprite database compiled from text in the test, with models that are tiny
// trees built in code: "model" lines find an empty file in a temporary folder
// and the database's model reader is replaced by one that builds the tree.
#include "platform/LogSink.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/GlobalsGuard.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <unistd.h>

// A model whose root has the named components in order, with slots 1 to n.
inline std::unique_ptr<TMesh> MakeMesh(const std::vector<std::string>& components) {
    auto mesh = std::make_unique<TMesh>(nullptr);
    mesh->Root = std::make_unique<TACObject>(mesh.get());
    mesh->Root->Slot = -1;
    int32_t slot = 1;
    for (const auto& name : components) {
        auto kid = std::make_unique<TACObject>(mesh.get());
        kid->Name = name;
        kid->Slot = slot++;
        mesh->Root->AddKid(std::move(kid));
    }
    return mesh;
}

inline uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

class SpriteFixture : public testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a '/', which would leave its
        // parent folder behind.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder = std::filesystem::temp_directory_path() / ("mirvolan_sprites_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::create_directories(folder);
        db.ModelFolder = folder.string() + "/";
        db.ModelLoader = [this](TTextureManager*, uint8_t isVRML, const std::string& fileName) {
            loads.push_back({isVRML, fileName});
            std::string stem = std::filesystem::path(fileName).stem().string();
            if (throwing.count(stem)) throwing[stem]();
            return MakeMesh(models[stem]);
        };
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
    }

    // A model file of that name and extension whose root has these components.
    void AddModel(const std::string& name, const std::vector<std::string>& components,
                  const std::string& ext = ".wrl") {
        std::ofstream(folder / (name + ext)) << "";
        models[name] = components;
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }
    int32_t Compile(const std::string& text) {
        return db.CompileScript(std::vector<uint8_t>(text.begin(), text.end()));
    }

    TSpritePrototype* Find(const std::string& name) { return db.FindPrototype(name); }
    // The words of one section of thread t of behaviour b of the first sprite.
    const std::vector<uint32_t>& Words(const std::string& sprite, size_t b, size_t t, int32_t kind) {
        return Find(sprite)->Behaviours.at(b)->Threads.at(t)->Section(kind).Code;
    }

    struct Load {
        uint8_t IsVRML;
        std::string FileName;
    };
    testsupport::GlobalsGuard Globals; // before what is built on it, so it restores last
    platform::TMemoryLogSink& log = Globals.Log;
    TSpriteDatabase db{nullptr};
    std::filesystem::path folder;
    std::map<std::string, std::vector<std::string>> models;
    std::map<std::string, std::function<void()>> throwing;
    std::vector<Load> loads;
};
