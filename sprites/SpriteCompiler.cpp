// The script compiler: the statements of one thread section to word code.
#include "sprites/SpriteScripter.h"

#include "platform/Text.h"

#include <algorithm>
#include <bit>

struct TSpriteDatabase::TSectionWords {
    TSpritePrototype& Prototype;
    TBehaviour& Behaviour;
    TScriptThread& Thread;
    int32_t SectionKind;
    std::vector<uint32_t> Words;
};

namespace {

// The statements made of a target variable and two values.
uint32_t BinaryOpcode(const std::string& token) {
    if (token == "add") return opAdd;
    if (token == "sub") return opSub;
    if (token == "mult") return opMult;
    if (token == "div") return opDiv;
    if (token == "sin") return opSin;
    if (token == "cos") return opCos;
    if (token == "random") return opRandom;
    if (token == "ramp") return opRamp;
    return 0;
}

// The statements of a component and three values.
uint32_t ComponentOpcode(const std::string& token) {
    if (token == "translate") return opTranslate;
    if (token == "scale") return opScale;
    return 0;
}

} // namespace

void TSpriteDatabase::EmitWord(TSectionWords& out, uint32_t word) {
    // The vector's own doubling: growing by a fixed step would copy a long
    // section over and over, so a large file would compile in quadratic time.
    out.Words.push_back(word);
}

int32_t TSpriteDatabase::CompileTarget(TSectionWords& out) {
    TVariablePrototype* v = out.Prototype.FindVariable(out.Behaviour.Name, NextToken());
    if (!v) return SPERROR_VariableExpected;
    EmitWord(out, static_cast<uint32_t>(v->Index));
    return 0;
}

int32_t TSpriteDatabase::CompileOperand(TSectionWords& out) {
    std::string token = NextToken();
    // A declared variable wins even over a name that reads as a number.
    if (TVariablePrototype* v = out.Prototype.FindVariable(out.Behaviour.Name, token)) {
        EmitWord(out, 0);
        EmitWord(out, static_cast<uint32_t>(v->Index));
        return 0;
    }
    double d = 0;
    if (!platform::TryStrToFloat(token, d)) return SPERROR_InvalidFloat;
    EmitWord(out, 1);
    EmitWord(out, std::bit_cast<uint32_t>(static_cast<float>(d)));
    return 0;
}

void TSpriteDatabase::CompileComponent(TSectionWords& out, const std::string& name) {
    auto fixup = std::make_unique<TFixupItem>();
    fixup->Kind = 0;
    fixup->ComponentName = name;
    fixup->SectionKind = out.SectionKind;
    fixup->CodeIndex = static_cast<int32_t>(out.Words.size());
    out.Thread.Fixups.push_back(std::move(fixup));
    // Patched when the sprite definition ends and its model is known.
    EmitWord(out, 0xFFFFFFFFu);
}

int32_t TSpriteDatabase::CompileStatement(TSectionWords& out, const std::string& token) {
    int32_t r = 0;
    auto threeValues = [&]() -> int32_t {
        int32_t e;
        if ((e = ExpectComma()) || (e = CompileOperand(out)) || (e = ExpectComma()) ||
            (e = CompileOperand(out)) || (e = ExpectComma()) || (e = CompileOperand(out)))
            return e;
        return ExpectSemicolon();
    };

    if (token == "set") {
        EmitWord(out, opSet);
        if ((r = CompileTarget(out)) || (r = ExpectComma()) || (r = CompileOperand(out))) return r;
        return ExpectSemicolon();
    }
    if (uint32_t op = BinaryOpcode(token)) {
        EmitWord(out, op);
        if ((r = CompileTarget(out)) || (r = ExpectComma()) || (r = CompileOperand(out)) ||
            (r = ExpectComma()) || (r = CompileOperand(out)))
            return r;
        return ExpectSemicolon();
    }
    if (token == "rotate") {
        std::string kind = NextToken();
        if (kind != "parent" && kind != "local") return SPERROR_SyntaxError;
        if ((r = ExpectComma())) return r;
        std::string target = NextToken();
        if (target == "*") {
            EmitWord(out, opRotateSprite);
        } else {
            EmitWord(out, kind == "parent" ? opRotateParent : opRotateLocal);
            CompileComponent(out, target);
        }
        return threeValues();
    }
    if (uint32_t op = ComponentOpcode(token)) {
        EmitWord(out, op);
        CompileComponent(out, NextToken());
        return threeValues();
    }
    if (token == "visible") {
        EmitWord(out, opVisible);
        CompileComponent(out, NextToken());
        if ((r = ExpectComma()) || (r = CompileOperand(out))) return r;
        return ExpectSemicolon();
    }
    if (token == "start" || token == "stop") {
        // Only threads declared so far, this one included.
        TScriptThread* target = out.Behaviour.FindThread(NextToken());
        if (!target) return SPERROR_UndefinedThreadname;
        EmitWord(out, token == "start" ? opStartThread : opStopThread);
        EmitWord(out, static_cast<uint32_t>(target->Index));
        return ExpectSemicolon();
    }
    if (token == "wait") {
        // A timed wait of A seconds.
        EmitWord(out, opWait);
        if ((r = ExpectComma()) || (r = CompileOperand(out))) return r;
        return ExpectSemicolon();
    }
    if (token == "waitfor") return 0;
    return SPERROR_SyntaxError;
}

int32_t TSpriteDatabase::CompileSection(TSpritePrototype& prototype, TBehaviour& behaviour,
                                        TScriptThread& thread, TScriptPcode& section, bool StartsItself) {
    if (NextToken() != "{") return SPERROR_OpenBracketExpected;
    TSectionWords out{prototype, behaviour, thread, section.Kind, {}};
    out.Words.reserve(256);
    const size_t firstNewFixup = thread.Fixups.size();
    // keepNew: the new code replaces the old, so the old code's references go;
    // otherwise the new references go and the old code stays.
    auto dropFixups = [&](bool keepNew) {
        std::vector<std::unique_ptr<TFixupItem>> kept;
        for (size_t i = 0; i < thread.Fixups.size(); ++i) {
            bool isNew = i >= firstNewFixup;
            bool keep = isNew ? keepNew : !(keepNew && thread.Fixups[i]->SectionKind == section.Kind);
            if (keep) kept.push_back(std::move(thread.Fixups[i]));
        }
        thread.Fixups = std::move(kept);
    };

    for (std::string token = NextToken(); token != "}"; token = NextToken()) {
        if (int32_t r = CompileStatement(out, token)) {
            // The section keeps its earlier code, and the references into it.
            dropFixups(false);
            return r;
        }
    }
    if (StartsItself) {
        EmitWord(out, opStartThread);
        EmitWord(out, static_cast<uint32_t>(thread.Index));
    }
    dropFixups(true);
    section.Code.assign(out.Words.begin(), out.Words.end());
    return 0;
}
