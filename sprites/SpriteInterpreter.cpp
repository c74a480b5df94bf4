// The script interpreter: runs the compiled sections of an instance's threads.
//
// Word code comes from a data file, so nothing in it is trusted: an
// instruction that would run past the end of its section ends the section
// there, and an instruction whose variable, value, component or thread index
// is out of range (or whose value tag is neither 0 nor 1) is passed over whole:
// it writes nothing and does not wait, and the thread goes on after it.
#include "sprites/SpriteScripter.h"

#include "platform/Random.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>

namespace {

// Words of an instruction, its opcode included; unknown opcodes are one word.
int32_t InstructionLength(uint32_t op) {
    switch (op) {
    case opSet:
    case opVisible:
        return 4;
    case opAdd:
    case opSub:
    case opMult:
    case opDiv:
    case opRamp:
    case opSin:
    case opCos:
    case opRandom:
        return 6;
    case opRotateLocal:
    case opRotateParent:
    case opTranslate:
    case opScale:
        return 8;
    case opRotateSprite:
        return 7;
    case opStartThread:
    case opStopThread:
        return 2;
    case opWait:
        return 3;
    default:
        return 1;
    }
}

constexpr float DegreesToRadians = 2.0f * 3.14159265358979f / 360.0f;

// Truncation toward zero; a value no integer holds gives the integer
// "indefinite" value (non-zero, so the component stays shown).
int32_t TruncToInt(float a) {
    if (!(std::fabs(a) < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(a);
}

} // namespace

void TSpriteInstance::SetBehaviour(int32_t index) {
    if (!Prototype || Prototype->Behaviours.empty()) return;
    if (index < 0 || index >= static_cast<int32_t>(Prototype->Behaviours.size()) ||
        index >= static_cast<int32_t>(ThreadStates.size()))
        return;
    CurrentBehaviour = index;
    // Threads still running go on where they are; only idle ones begin again.
    for (TThreadState& state : ThreadStates[static_cast<size_t>(index)].Threads) {
        if (state.Current || !state.Thread) continue;
        state.Current = &state.Thread->Init;
        state.PC = 0;
        state.WaitTime = 0;
    }
    Update(0);
}

void TSpriteInstance::Update(float dt) {
    if (CurrentBehaviour < 0 || CurrentBehaviour >= static_cast<int32_t>(ThreadStates.size())) return;
    TBehaviourState& behaviour = ThreadStates[static_cast<size_t>(CurrentBehaviour)];
    for (TThreadState& state : behaviour.Threads) RunThread(behaviour, state, dt);
}

float* TSpriteInstance::Variable(uint32_t index) {
    return index < Variables.size() ? &Variables[index] : nullptr;
}

bool TSpriteInstance::Operand(const std::vector<uint32_t>& code, int32_t at, float& value) const {
    uint32_t tag = code[static_cast<size_t>(at)];
    uint32_t word = code[static_cast<size_t>(at) + 1];
    if (tag == 1) {
        value = std::bit_cast<float>(word);
        return true;
    }
    if (tag == 0 && word < Variables.size()) {
        value = Variables[word];
        return true;
    }
    return false;
}

TACLocalAttributes* TSpriteInstance::ComponentEntry(uint32_t component) {
    // Also covers the default behaviour's init, which runs before the model
    // and the attributes are set: there is no entry to write yet.
    if (!Mesh || !Mesh->Root || component >= Mesh->Root->Kids.size()) return nullptr;
    int32_t slot = Mesh->Root->Kids[component]->Slot;
    if (slot < 0 || slot >= static_cast<int32_t>(Attributes.size())) return nullptr;
    return &Attributes[static_cast<size_t>(slot)];
}

void TSpriteInstance::RunThread(TBehaviourState& behaviour, TThreadState& state, float dt) {
    if (state.Pending) {
        state.Current = state.Pending;
        state.PC = 0;
        state.Pending = nullptr;
        state.WaitTime = 0;
    }
    if (!state.Current) return;
    const std::vector<uint32_t>& code = state.Current->Code;
    const int32_t end = static_cast<int32_t>(std::min<size_t>(code.size(), INT32_MAX));
    if (state.PC < 0) state.PC = 0;

    while (state.PC < end) {
        const int32_t at = state.PC;
        const uint32_t op = code[static_cast<size_t>(at)];
        const int32_t length = InstructionLength(op);
        if (end - at < length) {
            // A cut-off instruction ends the section.
            state.PC = end;
            break;
        }
        state.PC = at + length;
        const uint32_t w1 = length > 1 ? code[static_cast<size_t>(at) + 1] : 0;
        float a = 0, b = 0, x = 0, y = 0, z = 0;
        switch (op) {
        case opSet:
            if (float* v = Variable(w1); v && Operand(code, at + 2, a)) *v = a;
            break;
        case opAdd:
        case opSub:
        case opMult:
        case opDiv:
        case opSin:
        case opCos:
        case opRandom: {
            float* v = Variable(w1);
            if (!v || !Operand(code, at + 2, a) || !Operand(code, at + 4, b)) break;
            switch (op) {
            case opAdd:
                *v = a + b;
                break;
            case opSub:
                *v = a - b;
                break;
            case opMult:
                *v = a * b;
                break;
            case opDiv:
                if (b != 0) *v = a / b;
                break;
            case opSin:
                *v = std::sin(a * DegreesToRadians) * b;
                break;
            case opCos:
                *v = std::cos(a * DegreesToRadians) * b;
                break;
            default:
                *v = a + platform::Rng().RandomFloat() * (b - a);
                break;
            }
            break;
        }
        case opRamp: {
            float* v = Variable(w1);
            float target = 0, rate = 0;
            if (!v || !Operand(code, at + 2, target) || !Operand(code, at + 4, rate)) break;
            float value = *v;
            bool done;
            if (value < target) {
                value += rate * dt;
                done = value >= target;
            } else {
                value -= rate * dt;
                done = value <= target;
            }
            *v = value;
            if (!done) {
                state.PC = at;
                return;
            }
            break;
        }
        case opWait: {
            float seconds = 0;
            if (!Operand(code, at + 1, seconds)) break;
            state.WaitTime += dt;
            if (!(state.WaitTime >= seconds)) {
                state.PC = at;
                return;
            }
            state.WaitTime = 0;
            break;
        }
        case opRotateLocal:
        case opRotateParent:
        case opTranslate:
        case opScale: {
            TACLocalAttributes* entry = ComponentEntry(w1);
            if (!entry || !Operand(code, at + 2, x) || !Operand(code, at + 4, y) || !Operand(code, at + 6, z))
                break;
            std::array<float, 3> xyz{x, y, z};
            if (op == opRotateLocal)
                entry->RotationLocal = xyz;
            else if (op == opRotateParent)
                entry->RotationParent = xyz;
            else if (op == opTranslate)
                entry->Translation = xyz;
            else
                entry->Scale = xyz;
            break;
        }
        case opRotateSprite:
            if (Variables.size() < 3 || !Operand(code, at + 1, x) || !Operand(code, at + 3, y) ||
                !Operand(code, at + 5, z))
                break;
            Variables[0] = x;
            Variables[1] = y;
            Variables[2] = z;
            break;
        case opVisible:
            if (TACLocalAttributes* entry = ComponentEntry(w1); entry && Operand(code, at + 2, a))
                entry->Visible = TruncToInt(a);
            break;
        case opStartThread:
        case opStopThread:
            if (w1 < behaviour.Threads.size()) {
                TThreadState& target = behaviour.Threads[w1];
                if (target.Thread)
                    target.Pending = op == opStartThread ? &target.Thread->Start : &target.Thread->Stop;
            }
            break;
        default:
            break;
        }
    }

    // The section is done.
    if (state.Thread && state.Current == &state.Thread->Start) {
        state.Current = &state.Thread->Run;
        state.PC = 0;
    } else if (state.Thread && state.Current == &state.Thread->Run) {
        state.PC = 0;
    } else {
        state.Current = nullptr;
        state.PC = 0;
    }
}
