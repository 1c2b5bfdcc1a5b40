#pragma once
// What a bot does with the on-screen stick, and the drift of an imperfect thumb.

#include <cstdint>
#include <random>

#include "engine/Math.h"

namespace Bots {

// Held: the stick pushed in `direction` (ground x, z; unit length) by `deflection` of its
// reach. Released: the unit stands idle.
struct StickInput {
    bool held = false;
    Engine::Vec2 direction;
    float deflection = 1;

    static StickInput Release() { return {}; }
    // The thumb resting on the stick where it came down: the unit stands, but as a walker
    // that has not stopped (so it makes no new start when it moves on). Facing `heading`.
    static StickInput Rest(float heading);
    // Towards `to` from `from`; released when they coincide.
    static StickInput Towards(Engine::Vec2 from, Engine::Vec2 to);
    // Pointing at a heading (degrees; 0 is +z, 90 is +x).
    static StickInput AtHeading(float degrees);
};

// The angle by which the thumb misses, wandering smoothly about zero with a typical size of
// `degrees` (a mean-reverting random walk, so it neither jitters nor runs away).
class AimNoise {
  public:
    AimNoise(float degrees, uint32_t seed) : degrees_(degrees), random_(seed) {}
    // Advances by dt seconds and returns the angle now.
    float Step(float dt);
    StickInput Apply(StickInput stick) const;

  private:
    float degrees_;
    float angle_ = 0;
    std::mt19937 random_;
    std::normal_distribution<float> normal_{0.0f, 1.0f};
};

}  // namespace Bots
