#pragma once
// A bot that plays the player's side of the game from the menu on: the menus and the
// end-of-game screen by their buttons, and the games with the on-screen stick. It decides
// from what the screen shows (ScreenView) and the level's map, nothing else, and answers
// with input only (BotInput); BotDriver feeds it the screen and plays its input.

#include <cstdint>
#include <string_view>

#include "bots/HideBot.h"
#include "bots/MenuPlayer.h"
#include "bots/ScreenView.h"
#include "bots/SeekBot.h"
#include "bots/Skill.h"
#include "bots/Stick.h"
#include "bots/WalkMap.h"

namespace Bots {

struct BotInput {
    StickInput stick;
    std::string_view press;  // a button to press this frame; empty for none
};

class Bot {
  public:
    Bot(Role role, Skill skill, uint32_t seed);

    Role GetRole() const { return role_; }
    const Skill& GetSkill() const { return skill_; }
    // One frame. `now` is the screen as it is; `seen` the screen a reaction time ago, which
    // is what the bot acts on (only its own unit it follows as it moves).
    BotInput Frame(const ScreenView& now, const ScreenView& seen, const WalkMap& map);

  private:
    Role role_;
    Skill skill_;
    MenuPlayer menu_;
    HideBot hide_;
    SeekBot seek_;
    AimNoise noise_;
    uint64_t level_ = 0;
    float lastTime_ = 0;
};

}  // namespace Bots
