#pragma once
// The in-game panel of the shell scene, laid out for 540 × 960: the time left at the top
// centre, the coins at the top right, a levels button at the top left, the countdown in the
// middle and the on-screen stick over the whole panel.

namespace Engine {
class Transform;
}
namespace Game::UI {
class GameHud;
}

namespace Game::Shell {

UI::GameHud* BuildGameHud(Engine::Transform& canvas);

}  // namespace Game::Shell
