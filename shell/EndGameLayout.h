#pragma once
// The end-of-game screen of the shell scene, laid out for 540 × 960: the outcome, the coins
// of the game, the more-time offer (after a loss), the main button and the home button, with
// room beside it for the levels button.

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine
namespace Game::UI {
class EndGameHud;
}

namespace Game::Shell {

struct EndGameScreen {
    UI::EndGameHud* hud = nullptr;
    Engine::GameObject* btnMoreTime = nullptr;
};

EndGameScreen BuildEndGameHud(Engine::Transform& canvas);

}  // namespace Game::Shell
