#pragma once
// Sprites: named kinds of animated game things compiled from the sprite
// definition file into prototypes, and the live instances that game objects
// own, which run the compiled script threads every frame.
#include "assets/ACUtility.h"

#include <array>
#include <cstdint>
#include <functional>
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

// The instructions of the word code. Each is its opcode word followed by its
// operands: a target variable (one word, a variable index), a value (two words:
// 0 and a variable index, or 1 and the bits of a single), a component (one
// word, the index of a child of the model's root) or a thread (one word, its
// index in the behaviour). 0, 7 and 8 are never made.
enum TScriptOpcode : uint32_t {
    opSet = 1,           // v A
    opAdd = 2,           // v A B
    opSub = 3,           // v A B
    opMult = 4,          // v A B
    opDiv = 5,           // v A B
    opRamp = 6,          // v T R
    opRotateLocal = 9,   // c X Y Z
    opRotateParent = 10, // c X Y Z
    opRotateSprite = 11, // X Y Z: YAW, PITCH, ROLL
    opTranslate = 12,    // c X Y Z
    opScale = 13,        // c X Y Z
    opStartThread = 14,  // t
    opStopThread = 15,   // t
    opSin = 16,          // v A B
    opCos = 17,          // v A B
    opVisible = 18,      // c A
    opRandom = 19,       // v A B
    opWait = 20,         // A: seconds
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

// Reads one model file: AC3D (IsVRML 0) or VRML (IsVRML 1).
using TModelLoader = std::function<std::unique_ptr<TMesh>(TTextureManager* textureManager, uint8_t IsVRML,
                                                          const std::string& FileName)>;

// Error codes of the sprite file compiler.
enum : int32_t {
    SPERROR_OpenBracketExpected = -1001,
    SPERROR_SyntaxError = -1002,
    SPERROR_InvalidFloat = -1003,
    SPERROR_CommaExpected = -1004,
    SPERROR_SemicolonExpected = -1005,
    SPERROR_VariableExpected = -1006,
    SPERROR_FileError = -1007,
    SPERROR_UndefinedThreadname = -1008,
    SPERROR_NoModelDefined = -1009,
    SPERROR_ComponentNotFound = -1010,
    SPERROR_UnrecognisedIdentifier = -1011,
    SPERROR_InvalidInteger = -1012,
    SPERROR_BaseNotDefined = -1013,
    SPERROR_ModelNotFound = -1014,
    SPERROR_AlreadyDefined = -1015,
    // A model file was found but its reader refused it.
    SPERROR_ModelUnreadable = -1016,
};

// The message of an error code; empty for a code that is none.
std::string SpriteErrorMessage(int32_t code);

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

    // Compiles the sprite file; 0, or the first error code, which is also
    // reported on the status log.
    int32_t LoadScript(const std::string& FileName);
    // The same for the file's bytes already in memory (no "Script:" line).
    int32_t CompileScript(std::vector<uint8_t> data);

    std::array<std::vector<std::unique_ptr<TSpritePrototype>>, 26> Buckets;
    TTextureManager* TextureManager; // not owned

    // Where "model" lines find their files (the program's Meshes folder) and
    // what reads them (TMesh::Create); tools and tests may point them elsewhere.
    std::string ModelFolder;
    TModelLoader ModelLoader;

    // The reader's state while a file is compiled.
    std::vector<uint8_t> Buffer;
    int32_t Size = 0;
    int32_t Position = 0;
    int32_t Line = 0;      // line feeds read so far
    int32_t LineStart = 0; // index of the byte after the last line feed read

private:
    struct TSectionWords;
    int32_t ParseSprite(const std::string& name);
    int32_t ParseItem(TSpritePrototype& prototype, const std::string& token);
    int32_t ParseModel(TSpritePrototype& prototype);
    int32_t ParseBehaviour(TSpritePrototype& prototype);
    int32_t ParseThread(TSpritePrototype& prototype, TBehaviour& behaviour, const std::string& name);
    int32_t CompileSection(TSpritePrototype& prototype, TBehaviour& behaviour, TScriptThread& thread,
                           TScriptPcode& section, bool StartsItself);
    int32_t CompileStatement(TSectionWords& out, const std::string& token);
    void EmitWord(TSectionWords& out, uint32_t word);
    int32_t ExpectComma();
    int32_t ExpectSemicolon();
    int32_t CompileOperand(TSectionWords& out);
    int32_t CompileTarget(TSectionWords& out);
    void CompileComponent(TSectionWords& out, const std::string& name);
    void ReportError(int32_t code);

    uint8_t ReadChar();
    void UnreadChar();
    std::string ReadToken();
    std::string NextToken();
    int32_t ReadFloat(float& value);
};

struct TThreadState {
    TScriptThread* Thread = nullptr;
    TScriptPcode* Current = nullptr; // section being run; none when idle
    int32_t PC = 0;
    TScriptPcode* Pending = nullptr; // section to take up at the next turn
    float WaitTime = 0;              // seconds spent so far in a timed wait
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
    // True for an instance made without a prototype: its Prototype is the
    // empty one it owns, which goes when the instance goes.
    bool OwnsPrototype() const { return ownPrototype_ != nullptr; }

    TSpritePrototype* Prototype = nullptr;
    std::vector<float> Variables; // 0 YAW, 1 PITCH, 2 ROLL, 3 SHIELDS
    std::vector<TBehaviourState> ThreadStates;
    int32_t CurrentBehaviour = -1;
    TMesh* Mesh = nullptr;
    TACLocalAttributesArray Attributes;
    uint8_t OwnsMesh = 0;

private:
    friend class TSpriteDatabase;
    // One turn of a thread; dt in seconds.
    void RunThread(TBehaviourState& behaviour, TThreadState& state, float dt);
    float* Variable(uint32_t index);
    bool Operand(const std::vector<uint32_t>& code, int32_t at, float& value) const;
    TACLocalAttributes* ComponentEntry(uint32_t component);

    std::unique_ptr<TSpritePrototype> ownPrototype_;
    std::unique_ptr<TMesh> ownMesh_;
};
