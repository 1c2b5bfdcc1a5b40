// Whole games played by the bots in the test process, from the menu on, through nothing but
// the player's input: they win some and lose some, and go on from each end-of-game screen.

#include <gtest/gtest.h>

#include <string>

#include "bots/BotDriver.h"
#include "engine/Preferences.h"
#include "game/GameStartBehaviour.h"
#include "game/model/LevelView.h"
#include "support/GameHarness.h"
#include "units/UnitView.h"

namespace {
using TestSupport::GameHarness;

struct Outcomes {
    int games = 0, wins = 0, losses = 0;
    // The bot's presses of its mode in the menu and of the end-of-game screen's main button.
    long modePresses = 0, goOnPresses = 0;
    float playerMoved = 0;  // the farthest the player's unit got from where it began
};

// Plays until the bot has seen a win and a loss, at most `maxGames` games.
Outcomes Play(Bots::Role role, uint32_t seed, int maxGames) {
    GameHarness game;
    Engine::Preferences::SetString("model", "{\"Level\":1}");
    game.StartShell();
    const Bots::BotDriver& bot = Bots::BotDriver::Start({.role = role, .seed = seed});
    const char* win = role == Bots::Role::Hide ? "You win" : "All found!";
    Outcomes o;
    Engine::Vec2 start{};
    bool playing = false;
    // Games last at most a minute and a half; a fifth more covers the menus between them.
    for (int frame = 0; frame < maxGames * 110 * 60 && (o.wins == 0 || o.losses == 0); ++frame) {
        game.Frames(1);
        if (bot.GamesSeen() > o.games) {
            o.games = bot.GamesSeen();
            (bot.LastOutcome() == win ? o.wins : o.losses) += 1;
            playing = false;
        }
        // The player's unit: unit 1 hides, unit 0 seeks.
        auto* start_ = Game::GameStartBehaviour::obj.Get();
        if (!start_ || !start_->Context() || !start_->Context()->Contains(typeid(Game::LevelView)))
            continue;
        const Game::LevelView* level = start_->Context()->Get<Game::LevelView>().Get();
        if (!level) continue;
        const auto& units = level->Units;
        const size_t mine = role == Bots::Role::Hide ? 1 : 0;
        if (units.size() <= mine || !units[mine]) continue;
        const Engine::Vec2 at = units[mine]->Position();
        if (!playing) start = at, playing = true;
        o.playerMoved = std::max(o.playerMoved, Engine::Vec2::Distance(start, at));
    }
    o.modePresses =
        GameHarness::Count(role == Bots::Role::Hide ? "Bot: presses Canvas/MenuHud/BtnHide"
                                                    : "Bot: presses Canvas/MenuHud/BtnSeek");
    o.goOnPresses = GameHarness::Count("Bot: presses Canvas/EndGameHud/BtnRestart");
    return o;
}

TEST(BotGames, EachBotWinsAndLosesThroughTheStickAndTheButtonsAlone) {
    for (Bots::Role role : {Bots::Role::Hide, Bots::Role::Seek}) {
        SCOPED_TRACE(role == Bots::Role::Hide ? "hide" : "seek");
        Outcomes o;
        // Any one seed may happen to win (or lose) its first games in a row; the next is
        // another run of the same levels.
        for (uint32_t seed = 1; seed <= 3 && (o.wins == 0 || o.losses == 0); ++seed) {
            const Outcomes run = Play(role, seed, 12);
            o.games += run.games;
            o.wins += run.wins;
            o.losses += run.losses;
            o.playerMoved = std::max(o.playerMoved, run.playerMoved);
            // Every game began with the bot's press in the menu, and every one but the last
            // went on by its press on the end-of-game screen.
            EXPECT_GE(run.modePresses, run.games);
            EXPECT_GE(run.goOnPresses, run.games - 1);
        }
        EXPECT_GT(o.wins, 0) << o.games << " games";
        EXPECT_GT(o.losses, 0) << o.games << " games";
        EXPECT_GT(o.playerMoved, 2.0f) << "the stick moved the player's unit";
    }
}

}  // namespace
