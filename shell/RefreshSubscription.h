#pragma once

#include "engine/Component.h"

namespace Game {

// Each time its object is enabled it re-connects the end-of-game buttons, 0.1 s later, to
// the newest end-of-game mediator.
class RefreshSubscription final : public Engine::Script {
  public:
    static constexpr float kDelay = 0.1f;

    void AfterTime();

  protected:
    void OnEnable() override;
};

}  // namespace Game
