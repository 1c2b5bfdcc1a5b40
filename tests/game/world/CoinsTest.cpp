// Coins in games on the first level: who takes one, what the HUD counts, who is heard, the
// coin's spin, shake and shrink, and the sparks that go back to their pool.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "game/world/WorldFixture.h"
#include "units/player/PlayerController.h"
#include "world/CoinView.h"
#include "world/CoinsManager.h"

namespace {
using Engine::Vec3;
using Game::CoinView;

// Plays games on the first level, moves a coin next to a unit so that it is taken in the next
// frame, and then compares what followed with values saved beforehand. The fixture's lists of
// taken coins and heard sounds, the HUD total and the spark pool serve as the evidence. Order
// matters throughout: the mode is pressed first, the coin is laid only once its taker exists, and
// at least one frame must run before anything is checked.
class Coins : public TestSupport::WorldFixture {
  protected:
    // A coin of the level, worth `value`, laid half a metre beside `unit`: within its reach.
    static CoinView& CoinBeside(Game::UnitView& unit, int value, size_t index = 0) {
        CoinView& coin = *Level().Coins.at(index);
        coin.Value = value;
        const Vec3 p = unit.GetTransform().Position();
        // Only x and z follow the unit; the height is fixed at 0.5. A unit at (2, 3) gets its coin
        // at (2.5, 3).
        coin.GetTransform().SetPosition({p.x + 0.5f, 0.5f, p.z});
        return coin;
    }
};

// `unit` indexes the level's units, `players` says whether the HUD total should rise, and `heard`
// whether the pickup should make a sound.
struct Collector {
    const char* name;
    bool seek;
    size_t unit;
    bool players;
    bool heard;
};
void PrintTo(const Collector& c, std::ostream* os) {
    *os << c.name;
}

class CoinsCollected : public Coins, public testing::WithParamInterface<Collector> {};

TEST_P(CoinsCollected, GoOnceToTheUnitOnTheCoinCountOnTheHudForThePlayerAndSoundForAHider) {
    const Collector& c = GetParam();
    Start();
    if (!c.seek) NoSeeker();
    Press(c.seek ? kSeek : kHide);
    // The player's seeker comes after the start delay of a seek game.
    if (c.seek) {
        ASSERT_TRUE(RunUntil([] { return Manager().Player() != nullptr; }, 5));
    }
    // Whatever the start of the game recorded is dropped here, so the exact counts below cover
    // this one coin.
    game.Frames(1);
    coins.clear();
    sounds.clear();
    Game::UnitView& unit = Unit(c.unit);
    const int before = HudCoins();
    // Saved before the frame runs, since the unit may move in it. The coin lies half a metre away,
    // which lets the two sound checks tell the places apart.
    const Vec3 stood = unit.GetTransform().Position();
    CoinView& coin = CoinBeside(unit, 5);
    const Vec3 at = coin.GetTransform().Position();
    game.Frames(1);

    ASSERT_EQ(coins.size(), 1u) << "taken in the frame the unit came within reach";
    EXPECT_EQ(coins[0].unit, &unit);
    EXPECT_EQ(coins[0].value, 5);
    EXPECT_FALSE(coin.Enabled());
    EXPECT_EQ(HudCoins(), before + (c.players ? 5 : 0));
    EXPECT_EQ(SoundsAt(at), c.heard ? 1 : 0) << "a hider is heard where the coin lay";
    EXPECT_EQ(SoundsAt(stood), 0) << "not where the unit stood";

    // Taken is taken, however long the unit stays.
    game.Frames(10);
    // Still one record after eleven frames in reach; a coin taken anew each frame would add more.
    EXPECT_EQ(coins.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoinsCollected,
                         testing::Values(Collector{"ThePlayersHider", false, 1, true, true},
                                         Collector{"AComputerHider", false, 2, false, true},
                                         Collector{"ThePlayersSeeker", true, 0, true, false}),
                         [](const testing::TestParamInfo<Collector>& info) {
                             return info.param.name;
                         });

TEST_F(Coins, ACoinSpinsThenShakesShrinksToNothingAndSparksUntilTheSparkGoesBackToItsPool) {
    Start();
    NoSeeker();
    Press(kHide);
    CoinView& coin = *Level().Coins.at(1);
    Engine::Transform& t = coin.GetTransform();
    const Engine::Quaternion spun = t.LocalRotation();
    game.Frames(1);
    EXPECT_GT(Engine::Quaternion::Angle(spun, t.LocalRotation()), 1.0f) << "a degree a frame";

    auto& sparks = Pool(&Game::GameView::SparksEffectPool);
    auto* manager = Mediator<Game::CoinsManager>();
    ASSERT_NE(manager, nullptr);
    // Index 1 again, so this is the coin whose spin was just measured.
    CoinBeside(Unit(1), 1, 1);
    game.Frames(1);
    ASSERT_FALSE(coin.Enabled());
    ASSERT_EQ(manager->Effects().size(), 1u);
    Engine::ParticleSystem& spark = *manager->Effects()[0];
    EXPECT_TRUE(spark.IsAlive());
    EXPECT_EQ(sparks.CountInstances(), 1);
    const Vec3 p = spark.GetTransform().Position(), c = t.Position();
    EXPECT_LT(Vec3::Distance(p, c), 1e-4f) << "the spark flies where the coin lay";

    // Sampled after the pickup frame, so the exact zero below covers only the time since the coin
    // was taken.
    const Engine::Quaternion stopped = t.LocalRotation();
    game.Seconds(coin._shakeScaleDuration * 0.5f);
    EXPECT_EQ(Engine::Quaternion::Angle(stopped, t.LocalRotation()), 0.0f) << "no more spin";
    EXPECT_NE(t.LocalScale(), Vec3::One()) << "shaking";
    // With the half shake already run, this completes the shake and the whole shrink, plus 0.05 s
    // of margin.
    game.Seconds(coin._shakeScaleDuration * 0.5f + coin._hideScaleDuration + 0.05f);
    EXPECT_EQ(t.LocalScale(), Vec3::Zero()) << "shrunk away after the shake";
    EXPECT_TRUE(coin.GetGameObject().ActiveSelf()) << "it stays in the scene";

    // The spark's pool has it back in the first frame after it died.
    ASSERT_TRUE(RunUntil([&] { return !spark.IsAlive(); }, 3));
    game.Frames(1);
    EXPECT_EQ(sparks.CountInstances(), 0);
    EXPECT_TRUE(manager->Effects().empty());
}

TEST_F(Coins, TheEndOfAGameTakesBackEverySparkStillFlying) {
    Start();
    NoSeeker();
    Press(kHide);
    CoinBeside(Unit(1), 1);
    game.Frames(1);
    auto& sparks = Pool(&Game::GameView::SparksEffectPool);
    // A spark must be out first, or the zero below would prove nothing.
    ASSERT_EQ(sparks.CountInstances(), 1);
    PressLevel("GameHud", 1);
    EXPECT_EQ(sparks.CountInstances(), 0);
}

}  // namespace
