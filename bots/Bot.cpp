/*
 * Each frame settles the button press first, then, only while a game is on screen, lets the role's
 * player aim the stick and passes that aim through the noise.
 */
#include "bots/Bot.h"

namespace Bots {

Bot::Bot(Role role, Skill skill, uint32_t seed)
    : role_(role), skill_(skill), menu_(role, skill.thinkTime), noise_(skill.aimNoise, seed) {}

BotInput Bot::Frame(const ScreenView& now, const ScreenView& seen, const WalkMap& map) {
    if (now.levelId != level_) {
        level_ = now.levelId;
        hide_.Reset();
        seek_.Reset();
    }
    // Stepped on every panel, so menu time does not pile up into one step.
    noise_.Step(now.time - lastTime_);
    lastTime_ = now.time;
    BotInput input;
    input.press = menu_.Press(now);
    if (now.panel == Panel::Game) {
        const StickInput aim =
            role_ == Role::Hide ? hide_.Play(now, seen, map) : seek_.Play(now, seen, map);
        input.stick = noise_.Apply(aim);
    }
    return input;
}

}  // namespace Bots
