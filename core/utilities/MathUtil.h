#pragma once
// Angle and sign helpers and two random sources.

#include "core/Types.h"

namespace Utilities {

class MathUtil {
  public:
    MathUtil() = delete;

    // Degrees of the ground-plane direction from `end` to `start` (x and z only):
    // atan2(start.z - end.z, start.x - end.x).
    static float GetAngle(Game::Vec3 start, Game::Vec3 end);
    // atan2(start.y - end.y, start.x - end.x) in degrees.
    static float GetAngle(Game::Vec2 start, Game::Vec2 end);
    // +1 for values >= 0 (zero included), else -1.
    static int Sign(double value);

    // In [min, max + 0.0001), so results can reach max. Draws from the class's own generator,
    // seeded from the engine's seed on first use so seeded runs repeat.
    static float RandomSystem(float min, float max);
    // The engine's shared random value above 0.5.
    static bool RandomBool();

    // Forgets the generator; the next draw seeds a new one from the engine's seed (for a new
    // run in the same process).
    static void ResetRandom();
};

}  // namespace Utilities
