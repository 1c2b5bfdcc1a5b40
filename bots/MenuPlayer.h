#pragma once
// The bot between games, as a person plays the menus: on the menu it presses its mode, on
// the end-of-game screen the main button (Next or Restart), it closes a full-screen
// advertisement once it can and the level window if one opened; it waits out whatever has
// no button (the start-up cover, loading). Each press comes a moment after its screen.

#include <string_view>

#include "bots/ScreenView.h"

namespace Bots {

enum class Role { Hide, Seek };

class MenuPlayer {
  public:
    MenuPlayer(Role role, float thinkTime) : role_(role), thinkTime_(thinkTime) {}

    // The button to press in this frame; empty for none.
    std::string_view Press(const ScreenView& now);

  private:
    Role role_;
    float thinkTime_;
    Panel panel_ = Panel::None;
    float panelSince_ = 0;
    float lastPress_ = -1e9f;
};

}  // namespace Bots
