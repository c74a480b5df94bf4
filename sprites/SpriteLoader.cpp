// The sprite file reader: bytes to tokens, and the definitions, behaviours and
// threads they spell. Thread sections are compiled in SpriteCompiler.cpp.
#include "sprites/SpriteScripter.h"

#include "sprites/AIClasses.h"

#include "frame/Logger.h"
#include "platform/Files.h"
#include "platform/LogSink.h"
#include "platform/Text.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace {

// Turns sprite script bytes into prototypes filed in the database, by recursive descent over a
// token stream. LoadScript reads a file and hands its bytes to CompileScript, which calls
// ParseSprite for each definition; items, behaviours and threads are parsed below that, and thread
// sections go on to CompileSection. The parsers share one cursor (Buffer, Position, Line,
// LineStart), so each must leave it just after the text it accepted. They return 0 or a negative
// error code, and the first error travels up unchanged, ends the load and is logged while the
// bytes are still held.
const char* const ErrorMessages[] = {
    "SPERROR Open Bracket Expected",
    "SPERROR Syntax Error",
    "SPERROR Invalid Float",
    "SPERROR Comma Expected",
    "SPERROR Semicolon Expected",
    "SPERROR Variable Expected",
    "SPERROR Error Opening or Reading file",
    "SPERROR Undefined Threadname",
    "SPERROR No Model Defined",
    "SPERROR Model Component Object Not Found",
    "SPERROR Unrecognised Indentifier",
    "SPERROR Invalid Integer",
    "SPERROR Base class sprite not defined",
    "SPERROR Named 3D model cannot be found",
    "SPERROR Sprite already defined",
    "SPERROR Named 3D model cannot be read",
};

// Zero is not a blank: ReadChar gives 0 without end past the data, so the skipping loop in
// ReadToken would never finish if it were.
bool IsBlank(uint8_t c) {
    return c == 32 || c == 8 || c == 9 || c == 10 || c == 13;
}

// Signs and the dot belong to words, so "-1.5" reaches the number parser as one token. It also
// means "a-b" is a single word, not a subtraction.
bool IsWordChar(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.' || c == '_';
}

// These split words without blanks: "x,y;" gives the four tokens "x", ",", "y" and ";".
bool IsPunctuation(uint8_t c) {
    return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ';';
}

} // namespace

// The messages are found by position: code -1001 gives entry 0 and -1016 gives entry 15, so a new
// message must go where its code points. Codes outside that range, 0 included, give an empty
// string. The subtraction is done in 64 bits because a large positive code would overflow 32.
std::string SpriteErrorMessage(int32_t code) {
    int64_t i = -1001 - static_cast<int64_t>(code);
    constexpr int64_t count = sizeof(ErrorMessages) / sizeof(ErrorMessages[0]);
    if (i < 0 || i >= count) return std::string();
    return ErrorMessages[i];
}

uint8_t TSpriteDatabase::ReadChar() {
    uint8_t c = (Position >= 0 && Position < Size) ? Buffer[static_cast<size_t>(Position)] : 0;
    // Past the end every read gives 0, which ends every construct, so this
    // never runs far beyond Size.
    if (Position < std::numeric_limits<int32_t>::max()) ++Position;
    // Only the line feed counts, so a CR LF pair is one line. Position has already moved on, which
    // makes LineStart the first byte of the new line.
    if (c == 10) {
        ++Line;
        LineStart = Position;
    }
    return c;
}

// Gives back the byte that ended a word, so that the ";" in "speed;" is read again as a token of
// its own.
void TSpriteDatabase::UnreadChar() {
    if (Position <= 0) return;
    --Position;
    if (Position < Size && Buffer[static_cast<size_t>(Position)] == 10 && Line > 0) --Line;
}

// Returns the next token, comments included. The result does not tell how a token was spelled:
// quotes are stripped, so a quoted word compares equal to a bare one.
std::string TSpriteDatabase::ReadToken() {
    uint8_t c;
    do c = ReadChar();
    while (IsBlank(c));
    // A zero byte reads like the end of the data.
    if (c == 0) return std::string();
    if (IsPunctuation(c)) return std::string(1, static_cast<char>(c));
    std::string token;
    if (c == '"') {
        // A string also stops at the line end, so a missing closing quote cannot swallow the lines
        // below it.
        for (c = ReadChar(); c != '"' && c != 13 && c != 10 && c != 0; c = ReadChar())
            token += static_cast<char>(c);
        return token;
    }
    if (c == '#') {
        token = "#";
        for (c = ReadChar(); c != 13 && c != 10 && c != 0; c = ReadChar()) token += static_cast<char>(c);
        return token;
    }
    // The first character is taken whatever it is, without the word test. That is how "*", the
    // sprite itself in a rotate statement, becomes a token.
    token = static_cast<char>(c);
    for (;;) {
        c = ReadChar();
        if (IsWordChar(c)) {
            token += static_cast<char>(c);
        } else {
            // Blanks and the end of the data are consumed; anything else
            // (";", ",", a quote...) starts the next token.
            if (!(c == 0 || IsBlank(c))) UnreadChar();
            return token;
        }
    }
}

// Passes over comments. At the end of the data the token is empty; as that is neither a keyword
// nor "}", the loops that wait for a closing bracket end with an error instead of spinning.
std::string TSpriteDatabase::NextToken() {
    std::string token;
    do token = ReadToken();
    while (!token.empty() && token[0] == '#');
    return token;
}

// Leaves value untouched when the token is not a number.
int32_t TSpriteDatabase::ReadFloat(float& value) {
    double d = 0;
    if (!platform::TryStrToFloat(NextToken(), d)) return SPERROR_InvalidFloat;
    value = static_cast<float>(d);
    return 0;
}

// The token is consumed even when it is not the one wanted; there is no going back, since an error
// ends the load.
int32_t TSpriteDatabase::ExpectComma() {
    return NextToken() == "," ? 0 : SPERROR_CommaExpected;
}
int32_t TSpriteDatabase::ExpectSemicolon() {
    return NextToken() == ";" ? 0 : SPERROR_SemicolonExpected;
}

// A file that cannot be read is logged here and not through ReportError, as there is no source
// line to quote yet.
int32_t TSpriteDatabase::LoadScript(const std::string& FileName) {
    const platform::TLogFileScope file(platform::ShownPath(FileName));
    LoggerWin().Log("Script: \"" + platform::ShownPath(FileName) + "\"", 0);
    std::vector<uint8_t> data;
    if (!platform::ReadWholeFile(FileName, data) ||
        data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 1)) {
        LoggerWin().Log(SpriteErrorMessage(SPERROR_FileError), 0);
        return SPERROR_FileError;
    }
    return CompileScript(std::move(data));
}

int32_t TSpriteDatabase::CompileScript(std::vector<uint8_t> data) {
    // The limit leaves room for Position to reach Size + 1 in 32 bits. The loop below relies on
    // that step past Size to tell the real end of the data from an empty token inside it.
    if (data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 1)) return SPERROR_FileError;
    Buffer = std::move(data);
    Size = static_cast<int32_t>(Buffer.size());
    Position = 0;
    Line = 0;
    LineStart = 0;
    int32_t result = 0;
    while (Position < Size) {
        std::string token = NextToken();
        if (token.empty()) {
            // Only reading past the last byte is the end of the data. An empty
            // token before it (a quoted "" or a zero byte) stopping the load
            // would report success and silently drop every definition after it.
            if (Position <= Size) result = SPERROR_SyntaxError;
            break;
        }
        // Other tokens between definitions are passed over without an error.
        if (token == "sprite") {
            result = ParseSprite(NextToken());
            if (result != 0) break;
        }
    }
    // Must come before the buffer is released, because the report quotes the faulty line from it.
    if (result != 0) ReportError(result);
    Buffer.clear();
    Buffer.shrink_to_fit();
    Size = 0;
    return result;
}

void TSpriteDatabase::ReportError(int32_t code) {
    // The line where the error was found, up to its line end: CR LF and bare LF
    // files alike show one line. A zero byte, which reads like the end of the
    // data, ends it too and so never reaches the log.
    size_t begin = static_cast<size_t>(std::min(std::max(LineStart, 0), Size));
    size_t end = begin;
    while (end < Buffer.size() && Buffer[end] != 13 && Buffer[end] != 10 && Buffer[end] != 0) ++end;
    while (begin < end && Buffer[begin] <= 32) ++begin;
    while (end > begin && Buffer[end - 1] <= 32) --end;
    // When the data ends with a line feed and the error is found after it, LineStart equals Size
    // and the quoted line is empty.
    std::string source(reinterpret_cast<const char*>(Buffer.data()) + begin, end - begin);
    LoggerWin().Log("Sprite Script Error " + std::to_string(code) + " (Line " + std::to_string(Line) + "):",
                    2);
    LoggerWin().Log("       \"" + source + "\"", 0);
    LoggerWin().Log("       " + SpriteErrorMessage(code), 0);
}

// The base must already be filed when "inherit" is read, so a base has to stand before the sprites
// built on it, and a sprite cannot inherit from itself.
int32_t TSpriteDatabase::ParseSprite(const std::string& name) {
    if (FindPrototype(name)) return SPERROR_AlreadyDefined;
    auto owned = std::make_unique<TSpritePrototype>();
    std::string token = NextToken();
    if (token == "inherit") {
        TSpritePrototype* base = FindPrototype(NextToken());
        if (!base) return SPERROR_BaseNotDefined;
        InheritPrototype(*owned, *base);
        token = NextToken();
    }
    if (token != "{") return SPERROR_OpenBracketExpected;
    owned->Name = platform::UpperCase(name);
    // Filed now: it stays in the database even if a later error ends the load.
    TSpritePrototype& prototype = *AddPrototype(std::move(owned));

    for (token = NextToken(); token != "}"; token = NextToken())
        if (int32_t r = ParseItem(prototype, token)) return r;

    // Copied only after the closing bracket, because "model" may come before or after the default
    // rotation and scale, and a later "model" replaces the mesh.
    if (prototype.Mesh) {
        prototype.Mesh->DefaultRotation = prototype.DefaultRotation;
        prototype.Mesh->DefaultScale = prototype.DefaultScale;
    }
    // Settled once the behaviours are known, since "defaultbehaviour" may name one declared
    // further down. A lone behaviour becomes the default only if no name was given; a name that
    // matches nothing leaves the index negative.
    prototype.DefaultBehaviour = -1;
    if (!prototype.Behaviours.empty()) {
        prototype.DefaultBehaviour = prototype.FindBehaviour(prototype.DefaultBehaviourName);
        if (prototype.DefaultBehaviour < 0 && prototype.DefaultBehaviourName.empty() &&
            prototype.Behaviours.size() == 1)
            prototype.DefaultBehaviour = 0;
    }
    // Component names in the compiled code are still placeholders, as the model may follow the
    // behaviours that use it. A failure here ends the load like a syntax error.
    return prototype.ResolveFixups();
}

int32_t TSpriteDatabase::ParseItem(TSpritePrototype& prototype, const std::string& token) {
    int32_t r = 0;
    if (token == "model") return ParseModel(prototype);
    if (token == "defaultrotation" || token == "defaultscale") {
        auto& v = token == "defaultrotation" ? prototype.DefaultRotation : prototype.DefaultScale;
        // Each step runs only if the one before returned 0, and r keeps the first error. The
        // values go straight into the prototype, so "1, 2, x" leaves the first two changed.
        if ((r = ReadFloat(v[0])) || (r = ExpectComma()) || (r = ReadFloat(v[1])) || (r = ExpectComma()) ||
            (r = ReadFloat(v[2])))
            return r;
        return ExpectSemicolon();
    }
    if (token == "defaultshields") {
        if ((r = ReadFloat(prototype.DefaultShields))) return r;
        return ExpectSemicolon();
    }
    if (token == "firstappearance") {
        if ((r = ReadFloat(prototype.FirstAppearance))) return r;
        return ExpectSemicolon();
    }
    if (token == "defaultbehaviour") {
        prototype.DefaultBehaviourName = NextToken();
        return ExpectSemicolon();
    }
    if (token == "aiclass") {
        int32_t row = FindAIClassRow(NextToken());
        if (row < 0) return SPERROR_UnrecognisedIdentifier;
        // The row is not the class number: "erratics" is found in row 4 but stores class 5, and
        // "leviathan" in row 5 stores class 4.
        prototype.AIClass = TAIClassStrings[static_cast<size_t>(row)].AIClass;
        return ExpectSemicolon();
    }
    if (token == "primaryweapon") {
        prototype.PrimaryWeapon = NextToken();
        return ExpectSemicolon();
    }
    if (token == "sound") {
        std::string label = NextToken();
        if ((r = ExpectComma())) return r;
        std::string sound = NextToken();
        if ((r = ExpectSemicolon())) return r;
        prototype.Sounds.push_back(std::make_unique<TSound>(label, sound));
        return 0;
    }
    if (token == "behaviour") return ParseBehaviour(prototype);
    return SPERROR_SyntaxError;
}

// The .wrl file is preferred and .ac is tried only when it does not exist, not when it fails to
// load. The prototype's mesh is replaced only after a successful load. A missing loader counts as
// an unreadable model.
int32_t TSpriteDatabase::ParseModel(TSpritePrototype& prototype) {
    std::string name = NextToken();
    if (int32_t r = ExpectSemicolon()) return r;
    prototype.ModelName = name;
    std::string path = ModelFolder + name + ".wrl";
    uint8_t isVRML = 1;
    if (!platform::FileExists(path)) {
        path = ModelFolder + name + ".ac";
        isVRML = 0;
        if (!platform::FileExists(path)) return SPERROR_ModelNotFound;
    }
    // A model that exists but cannot be read is a load error like any other,
    // not an exception through the start-up.
    std::unique_ptr<TMesh> mesh;
    try {
        if (ModelLoader) mesh = ModelLoader(TextureManager, isVRML, path);
    } catch (const std::exception&) {
        return SPERROR_ModelUnreadable;
    }
    if (!mesh) return SPERROR_ModelUnreadable;
    prototype.Mesh = std::move(mesh);
    return 0;
}

// A behaviour declared again is rebuilt in its old slot, so the indices of the others do not
// shift.
int32_t TSpriteDatabase::ParseBehaviour(TSpritePrototype& prototype) {
    std::string name = NextToken();
    TBehaviour* behaviour;
    int32_t existing = prototype.FindBehaviour(name);
    if (existing >= 0) {
        // Its variables stay declared; its threads go.
        prototype.Behaviours[static_cast<size_t>(existing)] = std::make_unique<TBehaviour>();
        behaviour = prototype.Behaviours[static_cast<size_t>(existing)].get();
    } else {
        prototype.Behaviours.push_back(std::make_unique<TBehaviour>());
        behaviour = prototype.Behaviours.back().get();
    }
    behaviour->Name = name;
    if (NextToken() != "{") return SPERROR_OpenBracketExpected;
    for (std::string token = NextToken(); token != "}"; token = NextToken()) {
        if (token == "var") {
            for (;;) {
                std::string var = NextToken();
                // The index is the variable's position in the list and is written into compiled
                // code, so entries must not be removed or reordered. The behaviour's name as
                // prefix lets two behaviours use the same variable name.
                prototype.Variables.push_back(std::make_unique<TVariablePrototype>(
                    static_cast<int32_t>(prototype.Variables.size()), behaviour->Name + "." + var));
                std::string next = NextToken();
                if (next == ";") break;
                if (next != ",") return SPERROR_SemicolonExpected;
            }
        } else if (token == "thread") {
            if (int32_t r = ParseThread(prototype, *behaviour, NextToken())) return r;
        } else if (token == "main") {
            if (int32_t r = ParseThread(prototype, *behaviour, "main")) return r;
            // ParseThread has just appended the thread, so it is the last one.
            behaviour->MainThread = static_cast<int32_t>(behaviour->Threads.size()) - 1;
        } else {
            return SPERROR_SyntaxError;
        }
    }
    return 0;
}

int32_t TSpriteDatabase::ParseThread(TSpritePrototype& prototype, TBehaviour& behaviour,
                                     const std::string& name) {
    // Filed before its sections are compiled, so that its own code can find it by name in "start"
    // and "stop". Index must equal the position in Threads, because the interpreter uses it to
    // pick the thread.
    behaviour.Threads.push_back(std::make_unique<TScriptThread>());
    TScriptThread& thread = *behaviour.Threads.back();
    thread.Name = name;
    thread.Index = static_cast<int32_t>(behaviour.Threads.size()) - 1;
    if (NextToken() != "{") return SPERROR_OpenBracketExpected;
    for (std::string token = NextToken(); token != "}"; token = NextToken()) {
        int32_t r;
        // For "main" the init code gets a closing instruction that starts the thread itself.
        // Setting a behaviour runs the init of its idle threads, after which a thread stays idle
        // unless started; main thus goes on to its start and run sections at the next update, and
        // can start the others.
        if (token == "init")
            r = CompileSection(prototype, behaviour, thread, thread.Init, name == "main");
        else if (token == "start")
            r = CompileSection(prototype, behaviour, thread, thread.Start, false);
        else if (token == "run")
            r = CompileSection(prototype, behaviour, thread, thread.Run, false);
        else if (token == "stop")
            r = CompileSection(prototype, behaviour, thread, thread.Stop, false);
        else
            r = SPERROR_SyntaxError;
        if (r) return r;
    }
    return 0;
}
