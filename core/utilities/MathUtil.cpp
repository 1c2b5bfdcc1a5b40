/*
 * Turns coordinate differences into degrees and supplies random values. RandomSystem draws from a
 * generator kept in a function-local static, while RandomBool reads the engine's own source, so
 * ResetRandom does not touch it.
 */
#include "core/utilities/MathUtil.h"

#include <cmath>
#include <optional>
#include <random>

#include "engine/Random.h"

namespace Utilities {
namespace {
// Degrees per radian, as a float.
constexpr float kRad2Deg = 57.29578f;

std::optional<std::mt19937_64>& Generator() {
    static std::optional<std::mt19937_64> generator;
    return generator;
}

// A double in [0, 1) from the top 53 bits.
double NextDouble() {
    auto& generator = Generator();
    if (!generator) generator.emplace(Engine::Random::NextSeed());
    // The shift leaves 53 bits, as many as a double holds exactly, and the factor is 2^-53.
    return double((*generator)() >> 11) * (1.0 / 9007199254740992.0);
}

// y comes first, as in std::atan2: (1, 0) gives 90.
float Atan2Degrees(float y, float x) {
    return float(std::atan2(double(y), double(x))) * kRad2Deg;
}
}  // namespace

float MathUtil::GetAngle(Game::Vec3 start, Game::Vec3 end) {
    return Atan2Degrees(start.z - end.z, start.x - end.x);
}

float MathUtil::GetAngle(Game::Vec2 start, Game::Vec2 end) {
    return Atan2Degrees(start.y - end.y, start.x - end.x);
}

int MathUtil::Sign(double value) {
    return value >= 0.0 ? 1 : -1;
}

float MathUtil::RandomSystem(float min, float max) {
    const float r = float(NextDouble());
    return min + (max + 0.0001f - min) * r;
}

bool MathUtil::RandomBool() {
    return Engine::Random::Value() > 0.5f;
}

void MathUtil::ResetRandom() {
    Generator().reset();
}

}  // namespace Utilities
