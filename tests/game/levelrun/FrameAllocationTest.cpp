// A game frame of a level played by the computer touches the heap only when something
// happens that a player would see in the log (a catch). Everything else a frame does (the
// timer, both radars of the seeker, every behaviour graph and its nodes, the crowd, the
// physics queries, the animators, the doors, coins, cages and steps of the level, and the
// advertising layer coming up meanwhile) runs on what was set up before.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ads/AdsController.h"
#include "core/injection/Context.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Runtime.h"
#include "engine/ads/Service.h"
#include "engine/ui/ClickByPath.h"
#include "game/level/ComputerRun.h"
#include "game/model/GameModel.h"
#include "game/model/GameView.h"
#include "game/model/LevelView.h"
#include "shell/ShowMain.h"
#include "support/AllocationCounter.h"
#include "support/GameHarness.h"
#include "ui/pool/ComponentPoolFactory.h"
#include "units/GameManager.h"
#include "units/UnitView.h"
#include "world/CoinView.h"
#include "world/DoorView.h"

namespace {

struct QuietFrames {
    int quiet = 0;
    int withAllocations = 0;
    size_t allocations = 0;
};

// What the living world did meanwhile, so that a pass means its work ran without the heap.
struct WorldActivity {
    int sounds = 0;
    int coins = 0;
    int doorPushes = 0;
    int marks = 0;  // footstep marks seen at once, at most
    int rescues = 0;

    void OnSound(Engine::Vec3) { ++sounds; }
    void OnRescued(Game::UnitView*) { ++rescues; }
    void OnCoins(Game::UnitView*, int) { ++coins; }
    void OnPushed(Engine::Collider*) { ++doorPushes; }

    WorldActivity() {
        Game::GameManager& manager = Manager();
        manager.UNIT_SOUND.Add(Game::Core::Bind<&WorldActivity::OnSound>(this));
        manager.COINS_COLLECTED.Add(Game::Core::Bind<&WorldActivity::OnCoins>(this));
        manager.UNIT_RESCUED.Add(Game::Core::Bind<&WorldActivity::OnRescued>(this));
        for (const auto& door : Level().Doors)
            door->COLLISION.Add(Game::Core::Bind<&WorldActivity::OnPushed>(this));
    }
    ~WorldActivity() {
        Game::GameManager& manager = Manager();
        manager.UNIT_SOUND.Remove(Game::Core::Bind<&WorldActivity::OnSound>(this));
        manager.COINS_COLLECTED.Remove(Game::Core::Bind<&WorldActivity::OnCoins>(this));
        manager.UNIT_RESCUED.Remove(Game::Core::Bind<&WorldActivity::OnRescued>(this));
        for (const auto& door : Level().Doors)
            door->COLLISION.Remove(Game::Core::Bind<&WorldActivity::OnPushed>(this));
    }
    void Watch() {
        marks = std::max(marks, Game::GameView::obj->StepsEffectPool->CountInstances());
    }
    static Game::LevelView& Level() {
        return *Game::GameStartBehaviour::obj->Context()->Get<Game::LevelView>();
    }
    static Game::GameManager& Manager() {
        return *Game::GameStartBehaviour::obj->Context()->Get<Game::GameManager>();
    }
};

int CaughtUnits() {
    auto level = Game::GameStartBehaviour::obj->Context()->Get<Game::LevelView>();
    int caught = 0;
    for (const auto& unit : level->Units)
        caught += unit && unit->IsDied();
    return caught;
}

// Frames in which nothing happens that a player would see: no catch, and nothing logged (a
// game's end or its time-out); and how many of them touched the heap.
QuietFrames CountQuietFrames(int frames, WorldActivity* world = nullptr) {
    QuietFrames out;
    for (int f = 0; f < frames; ++f) {
        if (world) world->Watch();
        const size_t logged = Engine::LogConsole::Entries().size();
        const int caught = CaughtUnits();
        const TestSupport::AllocationScope scope;
        Engine::Runtime::Step();
        if (Engine::LogConsole::Entries().size() != logged || CaughtUnits() != caught) continue;
        ++out.quiet;
        if (scope.Count() > 0) ++out.withAllocations;
        out.allocations += scope.Count();
    }
    return out;
}

// The computer run's frames touch the heap not even for a catch or a rescue: the catch's log
// line, the caught unit's controller letting go of its subscriptions, its radars' first
// set-up and the cage put over it, and the freed unit living again through the controller
// it had, all run on what was set up before. Level 3's first minute holds both.
TEST(FrameAllocation, ComputerPlayedFramesAllocateNothingCatchesAndRescuesIncluded) {
    TestSupport::GameHarness game;
    Engine::Preferences::SetString(Game::GameModel::kKey, "{\"Level\":3}");
    game.StartShell();
    ASSERT_TRUE(game.RunToMenu());
    ASSERT_TRUE(Game::Level::TryStartComputerRun());
    // The injector learns each node type's fields the first time one is entered.
    game.Seconds(15);

    const int caughtBefore = CaughtUnits();
    WorldActivity world;
    int withAllocations = 0;
    size_t allocations = 0;
    for (int f = 0; f < 60 * 45; ++f) {
        world.Watch();
        const TestSupport::AllocationScope scope;
        Engine::Runtime::Step();
        withAllocations += scope.Count() > 0 ? 1 : 0;
        allocations += scope.Count();
    }
    EXPECT_GT(CaughtUnits() + world.rescues, caughtBefore) << "the window holds catches";
    EXPECT_GT(world.rescues, 0) << "and rescues";
    EXPECT_GT(world.doorPushes, 0) << "the doors swung meanwhile";
    EXPECT_EQ(withAllocations, 0) << allocations << " allocations";
    EXPECT_TRUE(TestSupport::GameHarness::Problems().empty());
}

// A computer run starts while the advertising layer is still coming up: within its first
// seconds the service initialises and the controller makes and asks for its four
// advertisements, the network's refusals are answered and logged, and once the start-up
// cover has waited out the first app-open chance a new rewarded advertisement is asked for
// and refused in turn. All of it runs on storage made before the first frame, on each of the
// first levels.
TEST(FrameAllocation, TheAdvertisingStartUpWithinAComputerRunAllocatesNothing) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        TestSupport::GameHarness game;
        Engine::Preferences::SetString(Game::GameModel::kKey,
                                       "{\"Level\":" + std::to_string(level) + "}");
        game.StartShell();
        ASSERT_TRUE(game.RunToMenu());
        ASSERT_TRUE(Game::Level::TryStartComputerRun());
        ASSERT_FALSE(Engine::Ads::Service::IsInitialized()) << "the window holds the start-up";

        int withAllocations = 0;
        size_t allocations = 0;
        std::weak_ptr<Engine::Ads::Rewarded> rewarded;
        int rewardedMade = 0;
        for (int f = 0; f < 60 * 8; ++f) {
            const TestSupport::AllocationScope scope;
            Engine::Runtime::Step();
            withAllocations += scope.Count() > 0 ? 1 : 0;
            allocations += scope.Count();
            const auto& current = Game::AdsController::obj->rewardedAd;
            if (current && current != rewarded.lock()) {
                rewarded = current;
                ++rewardedMade;
            }
        }
        EXPECT_TRUE(Engine::Ads::Service::IsInitialized());
        EXPECT_EQ(rewardedMade, 2) << "one at initialisation, one as the cover went";
        ASSERT_TRUE(rewarded.lock());
        EXPECT_FALSE(rewarded.lock()->IsLoading()) << "the second one was answered too";
        EXPECT_FALSE(Game::ShowMain::obj->GetGameObject().ActiveSelf());
        using TestSupport::GameHarness;
        EXPECT_EQ(
            GameHarness::Count("HandleFailedToReceiveAd event received with message: No fill."), 1);
        EXPECT_EQ(GameHarness::Count("Failed to load the ad. (reason: No fill.)"), 1);
        EXPECT_EQ(withAllocations, 0) << allocations << " allocations";
        EXPECT_TRUE(GameHarness::Problems().empty());
    }
}

// A game's own frame work joins: the player's live state (standing), the game HUD's time
// left and the per-second end check of the play state, and the living world: swinging
// doors, a coin taken with its spark, the sounds and, seeking, the footstep marks. A catch is the
// game's moment to allocate (the caught unit's controller lets go of its subscriptions).
TEST(FrameAllocation, FramesOfAHideAndASeekGameAllocateNothingButTheirCatchesAndWhatTheyLog) {
    for (const char* button : {"Canvas/MenuHud/BtnHide", "Canvas/MenuHud/BtnSeek"}) {
        SCOPED_TRACE(button);
        TestSupport::GameHarness game;
        game.StartShell();
        ASSERT_TRUE(game.RunToMenu());
        ASSERT_TRUE(Engine::ui::ClickButtonByPath(button));
        // The player's hider off the seeker's layer, so that the game runs its full time.
        auto level = Game::GameStartBehaviour::obj->Context()->Get<Game::LevelView>();
        // Longer than the frames counted below, whatever the level's own play time.
        level->Duration = 60;
        Game::UnitView& hider = *level->Units[1];
        if (hider.IsVictim())
            hider.GetGameObject().SetLayer(Engine::Layers::NameToLayer("Default"));
        // The countdown and the delayed start, then the controllers' injectors learn their
        // node types as the units enter them.
        game.Seconds(15);

        // A coin still lying laid by the player's unit: it is taken, sparks and counts.
        Game::UnitView& player = *level->Units[button == std::string("Canvas/MenuHud/BtnHide")];
        for (const auto& coin : level->Coins)
            if (coin->Enabled()) {
                const Engine::Vec3 p = player.GetTransform().Position();
                coin->GetTransform().SetPosition({p.x + 0.5f, 0.5f, p.z});
                break;
            }
        WorldActivity world;
        const QuietFrames frames = CountQuietFrames(60 * 25, &world);
        const bool seek = button != std::string("Canvas/MenuHud/BtnHide");
        EXPECT_GE(world.coins, 1);
        EXPECT_GE(world.sounds, 1);
        EXPECT_GT(world.doorPushes, 0);
        if (seek) {
            EXPECT_GT(world.marks, 0) << "footstep marks showed";
        }
        EXPECT_GT(frames.quiet, 60 * 20);
        EXPECT_EQ(frames.withAllocations, 0) << frames.allocations << " allocations";
        EXPECT_EQ(TestSupport::GameHarness::Count("end show True") +
                      TestSupport::GameHarness::Count("end show False"),
                  0)
            << "the game was still on";
    }
}

}  // namespace
