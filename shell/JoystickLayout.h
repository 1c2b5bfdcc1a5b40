#pragma once
// The on-screen stick of the game HUD: a full-panel object carrying the Joystick, with its
// base circle and, as the base's child, the knob.

namespace Engine {
class Transform;
}
namespace Game {
class Joystick;
}

namespace Game::Shell {

// Reference pixels the knob may leave the base's centre.
constexpr float kJoystickMaxRadius = 75;

Joystick* BuildJoystick(Engine::Transform& gameHudPanel);

}  // namespace Game::Shell
