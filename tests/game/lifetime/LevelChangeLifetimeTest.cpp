// What outlives a level: the real shell under a computer run, a level chosen meanwhile, and
// the next level's units driven again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Delegate.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/GameStartBehaviour.h"
#include "game/level/ComputerRun.h"
#include "game/model/LevelView.h"
#include "game/states/GameMenuState.h"
#include "game/states/GameState.h"
#include "shell/MyGameManager.h"
#include "support/GameHarness.h"
#include "units/GameManager.h"
#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"

namespace {
using TestSupport::GameHarness;

struct NodeCount {
    int count = 0;
    void Entered(const std::shared_ptr<Game::Enemy::Node>&) { ++count; }
};

// Gives an empty string when there is no problem, so comparing it with "" prints the problem's
// text on failure.
std::string FirstProblem() {
    auto problems = GameHarness::Problems();
    return problems.empty() ? std::string() : problems.front();
}

TEST(LevelChangeLifetimeTest, ALevelChosenDuringAComputerRunTakesItsControllersDown) {
    GameHarness game;
    game.StartShell();
    ASSERT_TRUE(game.RunToMenu());
    ASSERT_TRUE(Game::Level::TryStartComputerRun());
    game.Seconds(2);
    // Kept across the level change on purpose: the same manager is asked afterwards whether the
    // old level's controllers are gone.
    auto manager = Game::GameStartBehaviour::obj->Context()->Get<Game::GameManager>();
    ASSERT_GT(manager->EnemiesCount(), 0);

    Game::MyGameManager::obj->SelectLevel(2);
    ASSERT_TRUE(game.RunToMenu());
    ASSERT_EQ(Engine::SceneManager::GetSceneAt(1).Name(), "Level2");
    EXPECT_EQ(manager->EnemiesCount(), 0) << "controllers of an unloaded level stay registered";
    game.Seconds(1);
    EXPECT_EQ(FirstProblem(), "");

    // The next level's computer run owns every late phase again: its nodes complete and
    // the graphs go on.
    Injection::Context& root = *Game::GameStartBehaviour::obj->Context();
    auto level = root.Get<Game::LevelView>();
    NodeCount entries;
    // One counter serves all units. It is connected before the run starts, so the first node of
    // each unit is counted too.
    for (const auto& unit : level->Units)
        unit->NodeEntered.Add(Game::Core::Bind<&NodeCount::Entered>(&entries));
    EXPECT_EQ(Game::Level::StartComputerRun(root), level->Units.size());
    game.Seconds(6);
    EXPECT_EQ(FirstProblem(), "");
    for (const auto& enemy : manager->Enemies())
        EXPECT_NE(enemy->View(), nullptr);
    // If every unit only entered its first node, the count would equal the number of units. Going
    // above it takes a further entry, which shows that a graph moved on.
    EXPECT_GT(entries.count, int(level->Units.size()))
        << "no node of the next level completed: its late phase never came";
    // Units may have been destroyed during the run, so each is checked first. The handlers must
    // come off because they point at the local counter.
    for (const auto& unit : level->Units)
        if (unit) unit->NodeEntered.Remove(Game::Core::Bind<&NodeCount::Entered>(&entries));
}

}  // namespace
