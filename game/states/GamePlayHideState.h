#pragma once

#include "game/states/BaseGamePlayState.h"

namespace Game::States {

// A hide game: the player steers unit 1, the computer hides units 2 and up, and after the
// start delay a computer seeker hunts with unit 0. It ends when the player's hider is caught
// (lost) or the time runs out with it free (won).
class GamePlayHideState final : public BaseGamePlayState {
  public:
    static constexpr int kCountEnemies = 1;

    // The current hide game's state; set by Initialize.
    static inline GamePlayHideState* obj = nullptr;

    ~GamePlayHideState() override;

    void Initialize() override;
    void Dispose() override;
    // Goes on after the end: the per-second check again and the player's hider set free.
    void Refresh() override;

  private:
    void TimerOnONE_SECOND_TICK() override;
};

}  // namespace Game::States
