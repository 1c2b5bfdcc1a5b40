// Cages and rescue in hide games on the first level: a cage over each caught unit, a free
// hider's touch that frees it (on odd frames, once per reload time), pays and sounds, the
// player's own caught hider that a touch does not free, and every cage back at the end.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/world/WorldFixture.h"
#include "world/CagesManager.h"
#include "world/CoinView.h"
#include "world/RescueUnitsManager.h"

namespace {
using Engine::Vec3;
using Game::Config::GameParam;

class Rescue : public TestSupport::WorldFixture {
  protected:
    void SetUp() override {
        Start();
        NoSeeker();
        // A short wait, so that a test sees it end.
        Set(GameParam::RescueReloadDuration, 0.5f);
        // Coins out of every unit's way: what is paid here is paid for rescues.
        for (const auto& coin : Level().Coins)
            coin->GetTransform().SetPosition({0, -100, 0});
        Press(kHide);
        // The reload counts from the start of the run: the first rescue may come at once.
        game.Seconds(0.5f);
    }
    static Game::UI::Pool::ComponentPoolFactory& Cages() {
        return Pool(&Game::GameView::CagesPool);
    }
    // `caught` against `toucher`'s body: closer than their two radii.
    static void Touch(Game::UnitView& caught, const Game::UnitView& toucher) {
        const Engine::Vec2 p = toucher.Position();
        caught.SetPosition({p.x + 0.3f, p.y});
    }
    // Frames with `caught` kept touching, until it is free; whether it came.
    bool TouchUntilFree(Game::UnitView& caught, const Game::UnitView& toucher, float seconds) {
        return RunUntil(
            [&] {
                Touch(caught, toucher);
                return !caught.IsDied();
            },
            seconds);
    }
};

TEST_F(Rescue, AFreeHidersTouchOpensTheCageOnAnOddFramePaysThePlayerAndSoundsAtTheCage) {
    // The lurker stays put; the player's hider stands still without the stick.
    Game::UnitView& caught = Unit(4);
    Game::UnitView& player = Unit(1);
    Set(GameParam::CoinsByRescue, 2.9f);
    Manager().Kill(&caught);
    ASSERT_TRUE(caught.IsDied());
    Engine::Transform* cage = Mediator<Game::CagesManager>()->CageOf(caught);
    ASSERT_NE(cage, nullptr);
    EXPECT_EQ(cage->Parent(), &caught.GetTransform()) << "the cage goes with the unit";
    EXPECT_EQ(cage->LocalPosition(), Vec3::Zero());
    EXPECT_EQ(cage->LocalScale(), Vec3::One());
    EXPECT_EQ(Cages().CountInstances(), 1);

    const int hud = HudCoins();
    ASSERT_TRUE(TouchUntilFree(caught, player, 0.1f));
    ASSERT_EQ(rescues.size(), 1u);
    EXPECT_EQ(rescues[0].frame % 2, 1) << "the rule runs on odd frames";
    EXPECT_TRUE(caught.IsVictim()) << "it hides again";
    EXPECT_EQ(Mediator<Game::CagesManager>()->CageOf(caught), nullptr);
    EXPECT_EQ(Cages().CountInstances(), 0);
    EXPECT_FALSE(cage->GetGameObject().ActiveSelf());
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].unit, &player);
    EXPECT_EQ(coins[0].value, 2) << "2.9 coins a rescue pay 2";
    EXPECT_EQ(HudCoins(), hud + 2);
    EXPECT_EQ(SoundsAt(caught.GetTransform().Position()), 1) << "the seekers hear the cage";
    EXPECT_EQ(TestSupport::GameHarness::Count("UnitRescue "), 1);
}

TEST_F(Rescue, ARescuedUnitCaughtAgainWaitsOutTheReloadInItsCageWhileTouched) {
    Game::UnitView& caught = Unit(4);
    const Game::UnitView& player = Unit(1);
    Manager().Kill(&caught);
    ASSERT_TRUE(TouchUntilFree(caught, player, 0.1f));
    const float freed = Engine::Time::time();
    Manager().Kill(&caught);
    EXPECT_TRUE(RunUntil(
        [&] {
            Touch(caught, player);
            return Engine::Time::time() - freed >= 0.48f;
        },
        1));
    EXPECT_TRUE(caught.IsDied()) << "still caged within the reload time";
    EXPECT_EQ(rescues.size(), 1u);
    EXPECT_EQ(coins.size(), 1u);
    ASSERT_TRUE(TouchUntilFree(caught, player, 0.1f)) << "freed again once it has passed";
    EXPECT_EQ(rescues.size(), 2u);
}

TEST_F(Rescue, NobodyButALivingHiderFreesACaughtUnit) {
    Game::UnitView& caught = Unit(4);
    Game::UnitView& other = Unit(3);
    Manager().Kill(&caught);
    Manager().Kill(&other);
    // Another caught unit, then the seeker (no longer on the hiders' layer either).
    EXPECT_FALSE(TouchUntilFree(caught, other, 0.3f));
    EXPECT_FALSE(TouchUntilFree(caught, Unit(0), 0.3f));
    EXPECT_TRUE(rescues.empty());
    EXPECT_TRUE(coins.empty());
    EXPECT_EQ(Cages().CountInstances(), 2);
}

TEST_F(Rescue, AHiderTouchingThePlayersCaughtHiderFreesNobodyButStillPaysAndSoundsEveryReload) {
    Game::UnitView& player = Unit(1);
    Game::UnitView& rescuer = Unit(2);
    Manager().Kill(&player);
    ASSERT_TRUE(player.IsDied());
    // One second of touching at a reload time of 0.5 s: two or three paid touches.
    RunUntil(
        [&] {
            Touch(player, rescuer);
            return false;
        },
        1);
    EXPECT_TRUE(player.IsDied()) << "the player's hider stays caught";
    EXPECT_TRUE(rescues.empty());
    ASSERT_GE(coins.size(), 2u);
    EXPECT_LE(coins.size(), 3u);
    for (const auto& paid : coins) {
        EXPECT_EQ(paid.unit, &rescuer);
        EXPECT_EQ(paid.value, 10);
        EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [&](const Sound& s) {
            return s.frame == paid.frame;
        })) << "each paid touch is heard";
    }
    EXPECT_GE(coins[1].frame - coins[0].frame, 30) << "a touch pays once per reload time";
    EXPECT_NE(Mediator<Game::CagesManager>()->CageOf(player), nullptr);
}

TEST_F(Rescue, TheEndOfAGameTakesEveryCageBackAndTheNextGameStartsWithoutOne) {
    Manager().Kill(&Unit(2));
    Manager().Kill(&Unit(3));
    ASSERT_EQ(Cages().CountInstances(), 2);
    PressLevel("GameHud", 1);
    EXPECT_EQ(Cages().CountInstances(), 0);
    EXPECT_GE(Cages().CountFree(), 2);
    ASSERT_TRUE(game.RunToMenu());
    Press(kHide);
    EXPECT_EQ(Mediator<Game::CagesManager>()->CageCount(), 0);
    EXPECT_EQ(Cages().CountInstances(), 0);
}

}  // namespace
