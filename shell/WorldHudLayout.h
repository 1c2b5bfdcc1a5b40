#pragma once
// What the living world adds to the in-game panel, laid out for 540 × 960: the row of caught
// hiders under the levels button, with its "one left" label, and the arrow that points at
// an off-screen seeker from the edge of the screen.

namespace Engine {
class Transform;
}
namespace Game::UI {
class UnitsHolderHud;
}

namespace Game::Shell {

UI::UnitsHolderHud* BuildUnitsHolder(Engine::Transform& gameHud);
// Hidden until a hide game shows it.
Engine::Transform* BuildRadarIcon(Engine::Transform& gameHud);

}  // namespace Game::Shell
