#pragma once

#include "game/states/BaseGamePlayState.h"

namespace Game::States {

// A seek game: the computer hides every unit but unit 0, the player's seeker, which gets
// the stick once the start delay has passed; the hiders are invisible from then on. It
// ends when every hider is caught (won) or the time runs out first (lost).
class GamePlaySeekState final : public BaseGamePlayState {
  public:
    // The current seek game's state; set by Initialize.
    static inline GamePlaySeekState* obj = nullptr;

    ~GamePlaySeekState() override;

    void Initialize() override;
    void Dispose() override;
    // Goes on after the end: the per-second check again.
    void Refresh() override;

  private:
    void TimerOnONE_SECOND_TICK() override;
    void SetJoystickActive(bool active) const;
};

}  // namespace Game::States
