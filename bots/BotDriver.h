#pragma once
// Runs a bot in the frame loop: before each frame's input it reads the screen, hands the bot
// what it has taken in (the screen a reaction time ago) and plays the bot's answer through
// the player's own input — the stick's raw axes and button presses by path, as scripted
// input does. It logs each press and each end of a game it sees.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bots/Bot.h"
#include "bots/ScreenView.h"
#include "bots/WalkMap.h"
#include "engine/Runtime.h"

namespace Bots {

class BotDriver final : public Engine::Subsystem {
  public:
    struct Settings {
        Role role = Role::Hide;
        float skill = Skill::kDefault;
        uint32_t seed = 1;
        // Log lines "Bot: ..." for presses and game ends.
        bool log = true;
    };

    // Starts the bot of this run (replacing one started before).
    static BotDriver& Start(const Settings& settings);
    ~BotDriver() override;

    void OnPollEvents() override;

    const Bot* GetBot() const { return bot_.get(); }
    // End-of-game screens the bot has seen, and the last one's headline.
    int GamesSeen() const { return gamesSeen_; }
    const std::string& LastOutcome() const { return lastOutcome_; }

  private:
    void Configure(const Settings& settings);
    const ScreenView& Seen(const ScreenView& now) const;
    void Feed(const BotInput& input);
    void LetGo();

    Settings settings_;
    std::unique_ptr<Bot> bot_;
    std::vector<ScreenView> views_;
    size_t head_ = 0;
    WalkMap map_;
    uint64_t mapLevel_ = 0;
    Panel lastPanel_ = Panel::None;
    bool held_ = false;
    float gameSince_ = 0;
    int gamesSeen_ = 0;
    std::string lastOutcome_;
};

}  // namespace Bots
