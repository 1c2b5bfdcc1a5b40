#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Game {

// Ground-plane position and heading of a unit.
class BaseUnitView : public Engine::Script {
  public:
    // (world x, world z) of the unit's transform.
    Engine::Vec2 Position() const;
    // Puts the unit at (x, 0, y): the height always returns to the floor.
    void SetPosition(Engine::Vec2 value);
    // The local yaw in degrees, 0 to 360.
    float Rotation() const;
    // Sets the local Euler angles to (0, degrees, 0): any tilt is cleared.
    void SetRotation(float degrees);

  protected:
    BaseUnitView() = default;
};

}  // namespace Game
