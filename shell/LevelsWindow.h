#pragma once
// The window of the level-selection menu: opened by the levels buttons of the menu, the
// game and the end of a game, closed by its close button or a level choice. A game under
// it waits while it is open.

#include "engine/Component.h"
#include "engine/GameObject.h"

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
    bool _paused = false;
};

}  // namespace Game
