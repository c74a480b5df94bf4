// Raw word arrays as the sections of two behaviours' threads, run on an
// instance with a small model: the interpreter must stay inside every section
// and every array whatever the words say.
#include "sprites/SpriteScripter.h"

#include <cstdint>
#include <cstring>

namespace {

std::unique_ptr<TMesh> SmallModel() {
    auto mesh = std::make_unique<TMesh>(nullptr);
    mesh->Root = std::make_unique<TACObject>(mesh.get());
    // Slots as the readers give them, and one no attribute array holds.
    const int32_t slots[] = {1, 2, 0, -1, 40};
    for (int32_t slot : slots) {
        auto kid = std::make_unique<TACObject>(mesh.get());
        kid->Slot = slot;
        mesh->Root->AddKid(std::move(kid));
    }
    return mesh;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    // Header: threads per behaviour, extra variables, steps, dt selector.
    const int threads = 1 + data[0] % 4;
    const int extraVariables = data[1] % 6;
    const int steps = 1 + data[2] % 64;
    const uint8_t dtBits = data[3];
    data += 4;
    size -= 4;

    TSpritePrototype prototype;
    prototype.Mesh = SmallModel();
    for (int v = 0; v < extraVariables; ++v)
        prototype.Variables.push_back(
            std::make_unique<TVariablePrototype>(static_cast<int32_t>(prototype.Variables.size()), "B.v"));
    // The words go section by section; a word 0xFFFFFFFE ends a section early.
    size_t words = size / 4;
    size_t next = 0;
    for (int b = 0; b < 2; ++b) {
        auto behaviour = std::make_unique<TBehaviour>();
        for (int t = 0; t < threads; ++t) {
            auto thread = std::make_unique<TScriptThread>();
            thread->Index = t;
            for (int kind = 0; kind < 4; ++kind) {
                auto& code = thread->Section(kind).Code;
                while (next < words) {
                    uint32_t w;
                    std::memcpy(&w, data + 4 * next++, 4);
                    if (w == 0xFFFFFFFEu) break;
                    code.push_back(w);
                    if (code.size() >= 64) break;
                }
            }
            behaviour->Threads.push_back(std::move(thread));
        }
        prototype.Behaviours.push_back(std::move(behaviour));
    }
    prototype.DefaultBehaviour = 0;

    TSpriteInstance instance(&prototype);
    const float dts[] = {0.0f, 0.016f, 0.25f, 1.0f, -0.5f, 1e30f};
    for (int s = 0; s < steps; ++s) {
        if (s % 16 == 15) instance.SetBehaviour((s / 16) % 3);
        instance.Update(dts[(dtBits >> (s % 4 * 2)) % 6]);
    }
    return 0;
}
