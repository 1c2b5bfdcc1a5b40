#pragma once
// The engine's shared random value. Every random source of a run derives from one seed,
// so a headless run with a fixed seed repeats itself exactly.

#include <cstdint>

namespace Engine {

class Random {
  public:
    static constexpr uint32_t kDefaultSeed = 12345;

    // Restarts the shared sequence and the sub-seed counter.
    static void Seed(uint32_t seed);
    static uint32_t CurrentSeed();
    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform in [min, max].
    static float Range(float min, float max);
    // Uniform in [min, max); min when max <= min.
    static int Range(int min, int max);
    // A new seed for a random source of its own, derived from the seed and a counter. It does
    // not advance the shared sequence, so adding a source does not shift Value() results.
    static uint32_t NextSeed();
};

}  // namespace Engine
