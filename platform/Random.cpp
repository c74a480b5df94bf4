#include "platform/Random.h"

#include "platform/Clock.h"

namespace platform {

void TRandom::SetSeed(uint64_t seed) { state_ = seed; }

void TRandom::Randomize() { SetSeed(Clock().Seed()); }

// A permuted congruential generator: small state, good spread in the low bits.
uint32_t TRandom::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int32_t TRandom::Random(int32_t n) {
    if (n <= 0) return 0;
    return static_cast<int32_t>((static_cast<uint64_t>(Next()) * static_cast<uint64_t>(n)) >> 32);
}

double TRandom::RandomDouble() { return static_cast<double>(Next()) / 4294967296.0; }

float TRandom::RandomFloat() {
    // Rounding a double close to 1 to float could give 1.0 exactly: stay below it.
    float f = static_cast<float>(RandomDouble());
    return f < 1.0f ? f : 0.99999994f;
}

TRandom& Rng() {
    static TRandom generator;
    return generator;
}

} // namespace platform
