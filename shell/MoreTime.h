#pragma once
// The more-time button of the end-of-game screen (shown after a loss): it plays a rewarded
// advertisement, and once the player has earned its reward the lost game goes on with ten
// seconds: the end check again, in hide mode the player's hider set free, and the in-game
// panel back in place of the end-of-game screen. A press disables the button until the
// player leaves the screen, so that one loss plays one advertisement.

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/ads/AdTypes.h"
#include "engine/ui/Button.h"

namespace Engine::Ads {
class Rewarded;
}

namespace Game {

class MoreTime final : public Engine::Script {
  public:
    static inline Engine::Ref<MoreTime> obj;

    // The button's click.
    void MoreTimeNow();
    // Listens to the current rewarded advertisement's reward and asks for it to be shown.
    void ShowReward();
    void HandleUserEarnedReward(const Engine::Ads::Reward& reward);
    void ShowMenuHome();

    // The button on this object.
    Engine::Ref<Engine::ui::Button> button;

  protected:
    void Awake() override;

  private:
    void Unsubscribe();

    // The advertisement this listens to, and its handler there.
    std::weak_ptr<Engine::Ads::Rewarded> _listened;
    uint64_t _token = 0;
};

}  // namespace Game
