#pragma once
// Sprites: named kinds of animated game things compiled from the sprite
// definition file into prototypes, and the live instances that game objects
// own, which run the compiled script threads every frame.
#include "assets/ACUtility.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TGameSound;
class TTextureManager;
class TSpritePrototype;

class TVariablePrototype {
public:
    TVariablePrototype() = default;
    TVariablePrototype(int32_t index, std::string name) : Index(index), Name(std::move(name)) {}
    int32_t Index = 0; // position of the value in an instance's Variables
    std::string Name;  // "YAW", "PITCH", "ROLL", "SHIELDS", or behaviour + "." + name
};

class TSound {
public:
    TSound(std::string label, std::string soundName) : Label(std::move(label)), SoundName(std::move(soundName)) {}
    std::string Label;
    std::string SoundName;
    TGameSound* Cached = nullptr; // filled on first use; owned by the sound cache
};

// One compiled section of a thread: 0 init, 1 start, 2 run, 3 stop.
struct TScriptPcode {
    int32_t Kind = 0;
    std::vector<uint32_t> Code;
};

class TFixupItem {
public:
    uint8_t Kind = 0; // 0: a model component, the only kind made
    std::string ComponentName;
    int32_t SectionKind = 0;
    int32_t CodeIndex = 0;
};

class TScriptThread {
public:
    TScriptThread();
    static std::unique_ptr<TScriptThread> CreateCopy(const TScriptThread& source);
    // 0, or the error of the first component reference that cannot be resolved.
    int32_t ResolveFixups(TSpritePrototype& prototype);
    TScriptPcode& Section(int32_t kind);

    int32_t Index = 0;
    std::string Name;
    TScriptPcode Init, Start, Run, Stop;
    std::vector<std::unique_ptr<TFixupItem>> Fixups;
};

class TBehaviour {
public:
    TScriptThread* FindThread(const std::string& name) const;
    int32_t ResolveFixups(TSpritePrototype& prototype);

    std::string Name;
    int32_t MainThread = 0;
    std::vector<std::unique_ptr<TScriptThread>> Threads;
};

class TSpritePrototype {
public:
    TSpritePrototype();
    ~TSpritePrototype();

    TVariablePrototype* FindVariable(const std::string& behaviourName, const std::string& name) const;
    int32_t FindBehaviour(const std::string& name) const;
    // Index of a direct child of the model's root; -1 not found, -2 no model.
    int32_t FindComponent(const std::string& name) const;
    int32_t ResolveFixups();
    TSound* GetSound(int32_t index) const;

    std::string Name; // upper case
    std::vector<std::unique_ptr<TVariablePrototype>> Variables;
    std::string ModelName;
    std::array<float, 3> DefaultRotation{};
    std::array<float, 3> DefaultScale{};
    float DefaultShields = 10.0f;
    std::string DefaultBehaviourName;
    int32_t DefaultBehaviour = -1;
    std::vector<std::unique_ptr<TBehaviour>> Behaviours; // empty until the first behaviour
    std::unique_ptr<TMesh> Mesh;
    uint8_t AIClass = 0;
    float FirstAppearance = 1.0f;
    std::string PrimaryWeapon;
    std::vector<std::unique_ptr<TSound>> Sounds;
    int32_t UsageCount = 0;
};

class TSpriteInstance;

class TSpriteDatabase {
public:
    explicit TSpriteDatabase(TTextureManager* textureManager);
    ~TSpriteDatabase();

    static int32_t BucketOf(const std::string& name);
    TSpritePrototype* FindPrototype(const std::string& name) const;
    // Files a prototype under its name's first letter; the database owns it.
    TSpritePrototype* AddPrototype(std::unique_ptr<TSpritePrototype> prototype);
    void ResetPrototypeCounters();
    // Deep copy of Base into the freshly constructed Prototype.
    void InheritPrototype(TSpritePrototype& prototype, const TSpritePrototype& base);
    // A live instance; OwnMesh 1 gives it a copy of the model of its own.
    std::unique_ptr<TSpriteInstance> CreateInstance(TSpritePrototype* prototype, uint8_t OwnMesh) const;

    std::array<std::vector<std::unique_ptr<TSpritePrototype>>, 26> Buckets;
    TTextureManager* TextureManager; // not owned
};

struct TThreadState {
    TScriptThread* Thread = nullptr;
    TScriptPcode* Current = nullptr; // section being run; none when idle
    int32_t PC = 0;
    TScriptPcode* Pending = nullptr; // section to take up at the next turn
};

struct TBehaviourState {
    std::vector<TThreadState> Threads;
};

class TSpriteInstance {
public:
    // An empty instance with an empty prototype of its own.
    TSpriteInstance();
    explicit TSpriteInstance(TSpritePrototype* prototype);
    ~TSpriteInstance();
    TSpriteInstance(const TSpriteInstance&) = delete;
    TSpriteInstance& operator=(const TSpriteInstance&) = delete;

    void InitAttributes();
    void SetBehaviour(int32_t index);
    // Runs one turn of every thread of the current behaviour.
    void Update(float dt);
    void CopyVariables(const TSpriteInstance& from);

    TSpritePrototype* Prototype = nullptr;
    std::vector<float> Variables; // 0 YAW, 1 PITCH, 2 ROLL, 3 SHIELDS
    std::vector<TBehaviourState> ThreadStates;
    int32_t CurrentBehaviour = -1;
    TMesh* Mesh = nullptr;
    TACLocalAttributesArray Attributes;
    uint8_t OwnsMesh = 0;

private:
    friend class TSpriteDatabase;
    std::unique_ptr<TSpritePrototype> ownPrototype_;
    std::unique_ptr<TMesh> ownMesh_;
};
