#pragma once
// Whole games in the test process: the real shell and a shipped level, the menu's buttons
// pressed as a player would, and shortcuts into the running game for what a test must
// force (a catch, a short play time).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/injection/Context.h"
#include "engine/Preferences.h"
#include "engine/ui/ClickByPath.h"
#include "game/GameStartBehaviour.h"
#include "game/model/GameModel.h"
#include "game/model/GameView.h"
#include "game/model/LevelView.h"
#include "support/GameHarness.h"
#include "ui/EndGameHudMediator.h"
#include "units/GameManager.h"
#include "units/UnitView.h"

namespace TestSupport {

class PlayFixture : public ::testing::Test {
  protected:
    static constexpr const char* kHide = "Canvas/MenuHud/BtnHide";
    static constexpr const char* kSeek = "Canvas/MenuHud/BtnSeek";
    static constexpr const char* kMain = "Canvas/EndGameHud/BtnRestart";
    static constexpr const char* kHome = "Canvas/EndGameHud/BtnHome";

    // The shell up to the menu over `level`, with "LastOpen" stored first when given.
    void StartOn(int level, int lastOpen = -1) {
        Engine::Preferences::SetString("model", "{\"Level\":" + std::to_string(level) + "}");
        if (lastOpen >= 0) Engine::Preferences::SetInt("LastOpen", lastOpen);
        game.StartShell();
        ASSERT_TRUE(game.RunToMenu());
    }
    static void Press(const char* path) {
        ASSERT_TRUE(Engine::ui::ClickButtonByPath(path)) << path;
    }
    // Opens the level window with the levels button of `panel` and chooses `level`.
    static void PressLevel(const char* panel, int level) {
        Press((std::string("Canvas/") + panel + "/BtnLevels").c_str());
        const std::string path =
            "Canvas/LevelsMenu/Window/Card/Grid/Slot" + std::to_string(level) + "/Level";
        ASSERT_TRUE(Engine::ui::ClickButtonByPath(path));
    }

    static Injection::Context& Ctx() { return *Game::GameStartBehaviour::obj->Context(); }
    static Game::LevelView& Level() { return *Ctx().Get<Game::LevelView>(); }
    static Game::GameManager& Manager() { return *Ctx().Get<Game::GameManager>(); }
    static Game::GameModel& Model() { return *Ctx().Get<Game::GameModel>(); }
    static Game::GameView& View() { return *Game::GameView::obj; }
    static Game::UnitView& Unit(size_t i) { return *Level().Units.at(i); }

    // Frames until `done`, `seconds` of game time at most; whether it came.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int f = 0; f < int(seconds * 60) && !done(); ++f)
            game.Frames(1);
        return done();
    }
    static bool Ended() { return !Game::UI::EndGameHudMediator::obj.expired(); }
    static bool EndedWon() {
        auto end = Game::UI::EndGameHudMediator::obj.lock();
        return end && end->IsWin();
    }

    GameHarness game;
};

}  // namespace TestSupport
