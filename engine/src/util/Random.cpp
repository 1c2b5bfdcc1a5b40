#include "engine/Random.h"

#include <random>

namespace Engine {
namespace {
struct RandomState {
    uint32_t seed = Random::kDefaultSeed;
    std::mt19937 generator{Random::kDefaultSeed};
    uint32_t subSeeds = 0;
};
RandomState& State() {
    static RandomState s;
    return s;
}

// splitmix64 finaliser: neighbouring inputs give unrelated outputs.
uint64_t Mix(uint64_t z) {
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint32_t seed) {
    auto& s = State();
    s.seed = seed;
    s.generator.seed(seed);
    s.subSeeds = 0;
}

uint32_t Random::CurrentSeed() {
    return State().seed;
}

float Random::Value() {
    // Divided in double so the top value maps to exactly 1.
    return float(double(State().generator()) / double(std::mt19937::max()));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Multiply-shift instead of a distribution object: the same on every standard library.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    uint64_t pick = (uint64_t(State().generator()) * span) >> 32;
    return int(int64_t(min) + int64_t(pick));
}

uint32_t Random::NextSeed() {
    auto& s = State();
    uint64_t key = (uint64_t(s.seed) << 32) | s.subSeeds++;
    return uint32_t(Mix(key) >> 32);
}

}  // namespace Engine
