#pragma once
// Switches the top-level panels (in-game, end-of-game, initial) and runs the delayed
// restart after a lost game.

#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Game::UI {
class GameHudMediator;
}

namespace Game {

class MyReferenceMenu final : public Engine::Script {
  public:
    static constexpr float kRestartDelay = 0.2f;

    static inline Engine::Ref<MyReferenceMenu> obj;

    void ShowGamePlay();
    void ShowEndGame() {}
    // Offers an interstitial, then restarts the lost game 0.2 s later.
    void RestartLoseStart();
    void RestartLoseEnd();

    Engine::Ref<Engine::GameObject> menuGamePlay;
    Engine::Ref<Engine::GameObject> menuEndGame;
    Engine::Ref<Engine::GameObject> menuInitial;
    // For inspection only: the current game's HUD mediator, copied every frame.
    std::weak_ptr<UI::GameHudMediator> gameHudMediatorTest;

  protected:
    void Awake() override { obj = this; }
    void Update() override;
};

}  // namespace Game
