/*
 * Turns a prototype into a live instance with its own variables, thread states and attribute
 * entries. The thread states point into the prototype, and the mesh is shared unless a copy is
 * asked for, so the prototype must outlive the instance.
 */
#include "sprites/SpriteScripter.h"

TSpriteInstance::TSpriteInstance() : ownPrototype_(std::make_unique<TSpritePrototype>()) {
    Prototype = ownPrototype_.get();
    Variables.assign(4, 0.0f);
    // Game objects write the whole-sprite entry of any instance, so even an
    // instance without a model has one.
    Attributes.resize(1);
}

TSpriteInstance::TSpriteInstance(TSpritePrototype* prototype) : Prototype(prototype) {
    Variables.assign(Prototype->Variables.size(), 0.0f);
    // Entries 0 to 2 take the whole-sprite rotation and entry 3 the shields, so four exist however
    // few are declared.
    if (Variables.size() < 4) Variables.resize(4, 0.0f);
    if (!Prototype->Behaviours.empty()) {
        // States keep the order of the prototype's behaviours and threads, because scripts start
        // and stop threads by index.
        ThreadStates.resize(Prototype->Behaviours.size());
        for (size_t b = 0; b < Prototype->Behaviours.size(); ++b)
            for (const auto& thread : Prototype->Behaviours[b]->Threads) {
                TThreadState state;
                state.Thread = thread.get();
                ThreadStates[b].Threads.push_back(state);
            }
        CurrentBehaviour = 0;
        // The default behaviour's init sections run before the model and the
        // shields are set, which then overwrite what they wrote.
        if (Prototype->DefaultBehaviour >= 0) SetBehaviour(Prototype->DefaultBehaviour);
    } else {
        CurrentBehaviour = -1;
    }
    OwnsMesh = 0;
    Mesh = Prototype->Mesh.get();
    InitAttributes();
    Variables[3] = Prototype->DefaultShields;
}

TSpriteInstance::~TSpriteInstance() = default;

void TSpriteInstance::InitAttributes() {
    Attributes.clear();
    if (!Mesh || !Mesh->Root) {
        Attributes.resize(1);
        return;
    }
    // Entry 0 is the whole sprite, so a root with 3 kids gets 4 entries.
    Attributes.resize(Mesh->Root->Kids.size() + 1);
    Attributes[0].RotationParent = Mesh->DefaultRotation;
    Attributes[0].Scale = Mesh->DefaultScale;
}

void TSpriteInstance::CopyVariables(const TSpriteInstance& from) {
    // Only grows: entries beyond the source's count keep their values.
    if (Variables.size() < from.Variables.size()) Variables.resize(from.Variables.size(), 0.0f);
    for (size_t i = 0; i < from.Variables.size(); ++i) Variables[i] = from.Variables[i];
}

std::unique_ptr<TSpriteInstance> TSpriteDatabase::CreateInstance(TSpritePrototype* prototype, uint8_t OwnMesh) const {
    if (!prototype) return nullptr;
    auto instance = std::make_unique<TSpriteInstance>(prototype);
    if (OwnMesh == 1 && prototype->Mesh) {
        instance->ownMesh_ = TMesh::CreateCopy(TextureManager, prototype->Mesh.get());
        instance->Mesh = instance->ownMesh_.get();
        instance->OwnsMesh = 1;
        // The constructor laid the entries out for the shared mesh; they are built again from the
        // copy's root and defaults.
        instance->InitAttributes();
    }
    return instance;
}
