/*
 * Looks up, patches and duplicates sprite prototypes, which the database owns in 26 buckets chosen
 * by first letter. Compiled code refers to model components through fixups: a prototype passes its
 * resolve call down through its behaviours and threads, where a component name becomes the index
 * of a child of the mesh root and is written into the code. The mesh must therefore be in place
 * before fixups are resolved. Inheritance copies mesh, threads and fixups, so a derived prototype
 * can change its own without touching its base.
 */
#include "sprites/SpriteScripter.h"

#include "platform/Files.h"
#include "platform/Text.h"

TScriptThread::TScriptThread() {
    Init.Kind = 0;
    Start.Kind = 1;
    Run.Kind = 2;
    Stop.Kind = 3;
}

// Uses the same numbers as the Kind fields set in the constructor; 0 and any unknown number give
// Init.
TScriptPcode& TScriptThread::Section(int32_t kind) {
    switch (kind) {
    case 1: return Start;
    case 2: return Run;
    case 3: return Stop;
    default: return Init;
    }
}

std::unique_ptr<TScriptThread> TScriptThread::CreateCopy(const TScriptThread& source) {
    auto copy = std::make_unique<TScriptThread>();
    copy->Index = source.Index;
    copy->Name = source.Name;
    copy->Init = source.Init;
    copy->Start = source.Start;
    copy->Run = source.Run;
    copy->Stop = source.Stop;
    for (const auto& f : source.Fixups) copy->Fixups.push_back(std::make_unique<TFixupItem>(*f));
    return copy;
}

// Patches code in place and keeps the fixups, so the same thread can be resolved again after its
// mesh changes. An error stops the loop, leaving earlier fixups already written.
int32_t TScriptThread::ResolveFixups(TSpritePrototype& prototype) {
    for (const auto& f : Fixups) {
        if (f->Kind != 0) continue;
        int32_t index = prototype.FindComponent(f->ComponentName);
        if (index == -2) return -1009;
        if (index == -1) return -1010;
        TScriptPcode& section = Section(f->SectionKind);
        // An index outside the section writes nothing and is not reported as an error.
        if (f->CodeIndex >= 0 && f->CodeIndex < static_cast<int32_t>(section.Code.size()))
            section.Code[static_cast<size_t>(f->CodeIndex)] = static_cast<uint32_t>(index);
    }
    return 0;
}

TScriptThread* TBehaviour::FindThread(const std::string& name) const {
    for (const auto& t : Threads)
        if (t->Name == name) return t.get();
    return nullptr;
}

int32_t TBehaviour::ResolveFixups(TSpritePrototype& prototype) {
    for (const auto& t : Threads)
        if (int32_t r = t->ResolveFixups(prototype)) return r;
    return 0;
}

TSpritePrototype::TSpritePrototype() {
    // The order fixes the indices: 0 to 3 are the slots where an instance keeps these four values.
    static const char* const builtIn[4] = {"YAW", "PITCH", "ROLL", "SHIELDS"};
    for (int32_t i = 0; i < 4; ++i) Variables.push_back(std::make_unique<TVariablePrototype>(i, builtIn[i]));
}

TSpritePrototype::~TSpritePrototype() = default;

// The behaviour's own variable wins over a shared one: for "SPIN" and "YAW", "SPIN.YAW" is tried
// before plain "YAW".
TVariablePrototype* TSpritePrototype::FindVariable(const std::string& behaviourName, const std::string& name) const {
    std::string qualified = behaviourName + "." + name;
    for (const auto& v : Variables)
        if (v->Name == qualified) return v.get();
    for (const auto& v : Variables)
        if (v->Name == name) return v.get();
    return nullptr;
}

int32_t TSpritePrototype::FindBehaviour(const std::string& name) const {
    for (size_t i = 0; i < Behaviours.size(); ++i)
        if (Behaviours[i]->Name == name) return static_cast<int32_t>(i);
    return -1;
}

int32_t TSpritePrototype::FindComponent(const std::string& name) const {
    if (!Mesh) return -2;
    if (!Mesh->Root) return -1;
    const auto& kids = Mesh->Root->Kids;
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i]->Name == name) return static_cast<int32_t>(i);
    return -1;
}

int32_t TSpritePrototype::ResolveFixups() {
    for (const auto& b : Behaviours)
        if (int32_t r = b->ResolveFixups(*this)) return r;
    return 0;
}

TSound* TSpritePrototype::GetSound(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(Sounds.size())) return nullptr;
    return Sounds[static_cast<size_t>(index)].get();
}

TSpriteDatabase::TSpriteDatabase(TTextureManager* textureManager)
    : TextureManager(textureManager), ModelFolder(platform::ProgramFolder() + "Meshes\\"),
      ModelLoader(&TMesh::Create) {}
TSpriteDatabase::~TSpriteDatabase() = default;

// "TANK" goes to 19. Names that are empty or start with anything but a letter share bucket 0 with
// the A names.
int32_t TSpriteDatabase::BucketOf(const std::string& name) {
    if (name.empty()) return 0;
    char c = platform::UpperChar(name[0]);
    return (c >= 'A' && c <= 'Z') ? c - 'A' : 0;
}

TSpritePrototype* TSpriteDatabase::FindPrototype(const std::string& name) const {
    if (name.empty()) return nullptr;
    std::string upper = platform::UpperCase(name);
    // The comparison is exact, so a prototype is found only if its stored Name is already upper
    // case.
    for (const auto& p : Buckets[static_cast<size_t>(BucketOf(upper))])
        if (p->Name == upper) return p.get();
    return nullptr;
}

TSpritePrototype* TSpriteDatabase::AddPrototype(std::unique_ptr<TSpritePrototype> prototype) {
    // The bucket is chosen before the move, which empties the pointer. The returned address stays
    // valid as the vector grows, because only the owning pointers move.
    auto& bucket = Buckets[static_cast<size_t>(BucketOf(prototype->Name))];
    bucket.push_back(std::move(prototype));
    return bucket.back().get();
}

void TSpriteDatabase::ResetPrototypeCounters() {
    for (auto& bucket : Buckets)
        for (auto& p : bucket) p->UsageCount = 0;
}

// Name and UsageCount are left alone, as they belong to the new prototype.
void TSpriteDatabase::InheritPrototype(TSpritePrototype& prototype, const TSpritePrototype& base) {
    prototype.ModelName = base.ModelName;
    prototype.DefaultRotation = base.DefaultRotation;
    prototype.DefaultScale = base.DefaultScale;
    prototype.DefaultShields = base.DefaultShields;
    prototype.DefaultBehaviourName = base.DefaultBehaviourName;
    prototype.DefaultBehaviour = base.DefaultBehaviour;
    prototype.AIClass = base.AIClass;
    prototype.FirstAppearance = base.FirstAppearance;
    prototype.PrimaryWeapon = base.PrimaryWeapon;
    prototype.Sounds.clear();
    for (const auto& s : base.Sounds) {
        auto copy = std::make_unique<TSound>(s->Label, s->SoundName);
        copy->Cached = s->Cached;
        prototype.Sounds.push_back(std::move(copy));
    }
    // The constructor has already added the four built-in variables and the base has them too;
    // without the clear they would appear twice and indices would no longer match positions.
    prototype.Variables.clear();
    for (const auto& v : base.Variables)
        prototype.Variables.push_back(std::make_unique<TVariablePrototype>(v->Index, v->Name));
    prototype.Mesh = base.Mesh ? TMesh::CreateCopy(TextureManager, base.Mesh.get()) : nullptr;
    prototype.Behaviours.clear();
    for (const auto& b : base.Behaviours) {
        auto copy = std::make_unique<TBehaviour>();
        copy->Name = b->Name;
        // An index rather than a pointer, so it still fits the copy, whose threads keep their
        // order.
        copy->MainThread = b->MainThread;
        for (const auto& t : b->Threads) copy->Threads.push_back(TScriptThread::CreateCopy(*t));
        prototype.Behaviours.push_back(std::move(copy));
    }
}
