// The engine torn down at exit (Runtime::Reset) wherever the game is: controllers live, a
// level on its way out or in, a game manager disposed before a late phase.

#include <gtest/gtest.h>

#include <string>

#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "game/GameStartBehaviour.h"
#include "game/level/ComputerRun.h"
#include "game/states/GameMenuState.h"
#include "game/states/GameState.h"
#include "shell/MyGameManager.h"
#include "support/GameHarness.h"
#include "units/GameManager.h"

namespace {
using TestSupport::GameHarness;

TEST(ExitLifetimeTest, ResetWithAComputerRunAliveOrALevelOnItsWayLeavesNothingBehind) {
    struct {
        const char* name;
        int framesAfterChoice;  // -1: no level chosen
        bool levelActive;
    } cases[] = {{"controllers alive", -1, true},
                 {"controllers alive, shell scene active", -1, false},
                 {"level chosen, unload on its way", 0, true},
                 {"level chosen, next level on its way", 2, true},
                 {"level chosen, next menu up", 120, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            GameHarness game;
            game.StartShell();
            ASSERT_TRUE(game.RunToMenu());
            ASSERT_TRUE(Game::Level::TryStartComputerRun());
            game.Seconds(1);
            if (!c.levelActive)
                Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneAt(0));
            if (c.framesAfterChoice >= 0) {
                Game::MyGameManager::obj->SelectLevel(2);
                game.Frames(c.framesAfterChoice);
            }
        }
        // A fresh engine runs frames with nothing of the old game left to call.
        GameHarness next;
        next.Frames(3);
        EXPECT_TRUE(GameHarness::Problems().empty()) << GameHarness::Problems().front();
    }
}

// Every scene unloaded at once (a UI control may be bound to it), the shell with the game's
// state machine among them, wherever the state machine is waiting.
TEST(ExitLifetimeTest, UnloadingEverySceneLeavesNoHandlerOfADestroyedState) {
    for (int framesAfterChoice : {-1, 0, 1, 2, 3}) {
        SCOPED_TRACE(framesAfterChoice < 0
                         ? std::string("at the menu")
                         : std::to_string(framesAfterChoice) + " frames after a level was chosen");
        GameHarness game;
        game.StartShell();
        ASSERT_TRUE(game.RunToMenu());
        ASSERT_TRUE(Game::Level::TryStartComputerRun());
        game.Frames(30);
        if (framesAfterChoice >= 0) {
            Game::MyGameManager::obj->SelectLevel(2);
            game.Frames(framesAfterChoice);
        }
        Game::MyGameManager::obj->UnloadAllScene();
        game.Frames(120);
        // A level that arrives alone sends the game back to the shell; nothing fails.
        EXPECT_TRUE(GameHarness::Problems().empty()) << GameHarness::Problems().front();
    }
}

TEST(ExitLifetimeTest, ADisposedGameManagerLeavesNoLatePhaseOrSoundListener) {
    GameHarness game;
    game.StartShell();
    ASSERT_TRUE(game.RunToMenu());
    ASSERT_TRUE(Game::Level::TryStartComputerRun());
    game.Seconds(1);
    auto manager = Game::GameStartBehaviour::obj->Context()->Get<Game::GameManager>();
    manager->Dispose();
    EXPECT_EQ(manager->UNIT_SOUND.Count(), 0);
    game.Seconds(1);
    manager->FireSound({1, 0, 1});
    EXPECT_TRUE(GameHarness::Problems().empty()) << GameHarness::Problems().front();
}

}  // namespace
