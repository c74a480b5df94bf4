#pragma once
// The program's one pseudo-random generator. It is seeded from the clock at
// start-up and reseeded whenever a level is built, so a seed replays a level.
#include <cstdint>

namespace platform {

class TRandom {
public:
    void SetSeed(uint64_t seed);
    uint64_t Seed() const { return state_; }
    // Seeds from the clock.
    void Randomize();
    // A uniform integer 0 .. n - 1; 0 for n <= 0.
    int32_t Random(int32_t n);
    // A uniform real in [0, 1).
    double RandomDouble();
    float RandomFloat();

private:
    uint32_t Next();
    uint64_t state_ = 0x853c49e6748fea9bULL;
};

TRandom& Rng();

} // namespace platform
