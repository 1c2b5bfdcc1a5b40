#pragma once
// For a person watching the demo: each game's end, told in one line of the log.

#include <memory>

#include "engine/Runtime.h"

namespace Game::UI {
class EndGameHudMediator;
}

namespace App {

class DemoNarrator final : public Engine::Subsystem {
  public:
    void OnFrameEnd() override;

  private:
    std::weak_ptr<Game::UI::EndGameHudMediator> _told;
};

}  // namespace App
