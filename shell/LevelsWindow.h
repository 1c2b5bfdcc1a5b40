#pragma once
// The window of the level-selection menu: opened by the levels buttons of the menu, the
// game and the end of a game, closed by its close button or a level choice. A game under
// it waits while it is open.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Game {

class LevelsWindow final : public Engine::Script {
  public:
    static inline Engine::Ref<LevelsWindow> obj;

    // Redraws the level buttons as it opens.
    void Open();
    void Close();
    bool IsOpen() const;

    Engine::Ref<Engine::GameObject> window;
    // Shown while a game runs: a game opened over is held still.
    Engine::Ref<Engine::GameObject> gamePanel;

  protected:
    void Awake() override { obj = this; }

  private:
    // Its own hold on game time: an advertisement's pause is not lifted by closing this.
    Engine::TimeHold _pause;
};

}  // namespace Game
