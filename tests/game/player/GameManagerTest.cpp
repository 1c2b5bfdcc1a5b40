/*
 * Drives the game manager on small rigs of units and a stick, and checks what it keeps and in what
 * order it acts. The manager holds one player controller and a list of enemy controllers; when a
 * unit is caught or freed, event handlers run before that registry changes. The player's live
 * state belongs to its controller and is reached through a weak global pointer. While subscribed
 * to the frame timer it turns the stick into movement; a catch takes it off, and it has to be
 * subscribed again before the stick steers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PlayerRig.h"
#include "core/Delegate.h"
#include "core/utils/LayerUtils.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/enemy/EnemyRig.h"
#include "units/player/PlayerController.h"
#include "units/player/PlayerLiveState.h"
#include "world/CircleRadarView.h"
#include "world/RadarView.h"

namespace PlayerTests {
namespace {
using Engine::Vec3;
using Game::AnimationType;
using Game::UnitView;

// Looks for an entry whose whole text is equal; a line that only contains the text does not count.
bool Logged(const std::string& text) {
    for (const auto& e : Engine::LogConsole::Entries())
        if (e.text == text) return true;
    return false;
}

TEST(GameManagerTest, CreatePlayerMakesTheUnitLiveInItsRoleUnderTheStick) {
    for (bool isVictim : {true, false}) {
        SCOPED_TRACE(isVictim ? "hider" : "seeker");
        PlayerRig rig;
        UnitView& unit = rig.Unit("Hider");
        // Hidden, run by the computer and walking: the opposite of what is checked below, so
        // CreatePlayer has to reset each of these itself.
        unit.SetIsVissible(false);
        unit.SetIsAI(true);
        unit.Walk();
        rig.manager->CreatePlayer(unit, isVictim);

        ASSERT_NE(rig.manager->Player(), nullptr);
        EXPECT_EQ(rig.manager->Player()->View(), &unit);
        EXPECT_EQ(unit.GetGameObject().Name(), "Player");
        EXPECT_EQ(unit._meshRenderer->Materials().size(), 2u) << "its own material and the outline";
        EXPECT_EQ(unit._meshRenderer->Materials().back(), rig.view->OutlineMaterials.front());
        EXPECT_EQ(unit.IsVictim(), isVictim);
        // The role decides the layer and the radar: a hider goes on the victim layer without a
        // radar, a seeker on the default layer with one.
        EXPECT_EQ(unit.GetGameObject().Layer(),
                  isVictim ? Utils::LayerUtils::VictimLayer() : Utils::LayerUtils::DefaultLayer());
        EXPECT_EQ(unit._radar->GetGameObject().ActiveSelf(), !isVictim);
        EXPECT_FALSE(unit._enemyBehaviour->Enabled()) << "no behaviour graph for the player";
        EXPECT_TRUE(unit.IsVissible());
        EXPECT_TRUE(unit._meshRenderer->Enabled());
        EXPECT_EQ(unit.GetAnimationType(), AnimationType::Idle);
        EXPECT_TRUE(Logged("Change state Game.Player.PlayerLiveState"));
        EXPECT_FALSE(Game::Player::PlayerLiveState::obj.expired());

        // The live state is on the frame timer: the stick moves the unit.
        float z = unit.Position().y;
        // The last two arguments are the stick's axes; pushing the second one alone raises the
        // second coordinate of the position.
        rig.HoldStick(true, 0, 1.5f);
        Engine::Runtime::Run(10);
        EXPECT_GT(unit.Position().y, z + 0.2f);
    }
}

TEST(GameManagerTest, KillRaisesTheEventWhileThePlayerLivesThenStopsItAndItDies) {
    PlayerRig rig;
    UnitView& unit = rig.Unit("Hider");
    rig.manager->CreatePlayer(unit, true);
    Game::Player::PlayerController* controller = rig.manager->Player();
    // The first handler notes life and layer at the moment of the event, the second only that it
    // ran, so the list shows the handlers' order and what Kill had not yet done.
    struct Seen {
        std::vector<std::string> calls;
        void First(UnitView* u) {
            calls.push_back(std::string("first ") + (u->IsDied() ? "dead" : "alive") + " on " +
                            std::to_string(u->GetGameObject().Layer()));
        }
        void Second(UnitView* u) { calls.push_back("second"); }
    } seen;
    rig.manager->UNIT_KILLED.Add(Game::Core::Bind<&Seen::First>(&seen));
    rig.manager->UNIT_KILLED.Add(Game::Core::Bind<&Seen::Second>(&seen));
    rig.HoldStick(true, 0, 1.5f);
    Engine::Runtime::Run(2);

    rig.manager->Kill(&unit);
    // For the handlers the unit is still alive and on the victim layer; Kill marks it dead and
    // moves it to the default layer only after raising the event.
    EXPECT_EQ(seen.calls,
              (std::vector<std::string>{
                  "first alive on " + std::to_string(Utils::LayerUtils::VictimLayer()), "second"}));
    EXPECT_TRUE(unit.IsDied());
    EXPECT_TRUE(unit._animator->GetCurrentStateInfo(0).IsName("Died"));
    EXPECT_EQ(unit.GetGameObject().Layer(), Utils::LayerUtils::DefaultLayer());
    EXPECT_EQ(rig.manager->Player(), controller) << "the player's controller stays registered";
    EXPECT_FALSE(rig.stick->IsTouched) << "stopping the live state releases the stick";

    // Dead and unmoved while the stick is held, until the live state is subscribed again.
    rig.HoldStick(true, 0, 1.5f);
    Vec3 dead = PlayerRig::Pose(unit);
    Engine::Runtime::Run(20);
    EXPECT_EQ(PlayerRig::Pose(unit), dead);
    EXPECT_EQ(unit.GetAnimationType(), AnimationType::Died);
    {
        // The block ends the life of this shared pointer. Held any longer, it would keep the state
        // alive, and the later check that the state went with its controller would fail.
        auto state = Game::Player::PlayerLiveState::obj.lock();
        ASSERT_TRUE(state);
        // Subscribing is enough to steer: no one has freed the unit, yet it walks again.
        state->ReSubscribe();
    }
    Engine::Runtime::Run(20);
    EXPECT_GT(unit.Position().y, dead.y + 0.2f);
    EXPECT_EQ(unit.GetAnimationType(), AnimationType::Walk);

    // The end of the game disposes the state a second time: it only releases the stick.
    rig.manager->Dispose();
    EXPECT_EQ(rig.manager->Player(), nullptr);
    EXPECT_FALSE(rig.stick->IsTouched);
    EXPECT_TRUE(Game::Player::PlayerLiveState::obj.expired())
        << "the state went with its controller";
    rig.HoldStick(true, 0, 1.5f);
    Vec3 ended = PlayerRig::Pose(unit);
    Engine::Runtime::Run(10);
    EXPECT_EQ(PlayerRig::Pose(unit), ended);
    rig.manager->Dispose();  // nothing left to end
}

TEST(GameManagerTest, AHandlerErrorLeavesKillBeforeTheUnitDies) {
    PlayerRig rig;
    UnitView& unit = rig.Unit("Hider");
    rig.manager->CreatePlayer(unit, true);
    struct Thrower {
        void operator()(UnitView*) const { throw std::runtime_error("cage missing"); }
    } thrower;
    rig.manager->UNIT_KILLED.Add(Game::Core::Delegate<void(UnitView*)>::FromCallable(&thrower));
    // The handler's exception passes through Kill to the caller. Since the event is raised before
    // the unit is marked dead, the unit is left alive.
    EXPECT_THROW(rig.manager->Kill(&unit), std::runtime_error);
    EXPECT_FALSE(unit.IsDied());
}

TEST(GameManagerTest, CoinsAndSoundsReachTheirHandlersInOrderAndAreSafeWithoutAny) {
    PlayerRig rig;
    UnitView& unit = rig.Unit("Hider");
    // No handler is registered yet, so both calls must simply return; these 3 coins appear nowhere
    // in the list below.
    rig.manager->CollectCoin(&unit, 3);
    rig.manager->FireSound({1, 0, 2});

    // All handlers write to one list, which makes the order visible across the two events as well
    // as within one.
    struct Log {
        std::vector<std::string> calls;
        void Coins1(UnitView* u, int v) {
            calls.push_back("coins1 " + u->GetGameObject().Name() + " " + std::to_string(v));
        }
        void Coins2(UnitView*, int v) { calls.push_back("coins2 " + std::to_string(v)); }
        void Sound(Vec3 p) {
            calls.push_back("sound " + std::to_string(int(p.x)) + "," + std::to_string(int(p.z)));
        }
    } log;
    rig.manager->COINS_COLLECTED.Add(Game::Core::Bind<&Log::Coins1>(&log));
    rig.manager->COINS_COLLECTED.Add(Game::Core::Bind<&Log::Coins2>(&log));
    rig.manager->UNIT_SOUND.Add(Game::Core::Bind<&Log::Sound>(&log));
    rig.manager->CollectCoin(&unit, 5);
    rig.manager->FireSound({1, 0, 2});
    // Remove gets a newly built delegate, so it must find the handler by equal method and object
    // rather than by identity.
    rig.manager->COINS_COLLECTED.Remove(Game::Core::Bind<&Log::Coins1>(&log));
    rig.manager->CollectCoin(&unit, 2);
    // The 5 reaches both coin handlers in the order they were added; after the removal the 2
    // reaches only the second.
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"coins1 Hider 5", "coins2 5", "sound 1,2", "coins2 2"}));
}

TEST(GameManagerTest, ASecondPlayerReplacesTheFirstWhoseStateStopsSteering) {
    PlayerRig rig;
    UnitView& first = rig.Unit("Hider");
    UnitView& second = rig.Unit("Hider2");
    rig.manager->CreatePlayer(first, true);
    // Nothing is disposed in between: replacing the controller has to take the first live state
    // off the timer, or both units would follow the one stick.
    rig.manager->CreatePlayer(second, true);
    EXPECT_EQ(rig.manager->Player()->View(), &second);
    rig.HoldStick(true, 0, 1.5f);
    Vec3 firstAt = PlayerRig::Pose(first);
    Vec3 secondAt = PlayerRig::Pose(second);
    Engine::Runtime::Run(10);
    EXPECT_EQ(PlayerRig::Pose(first), firstAt) << "the dropped controller's state left the timer";
    EXPECT_NE(PlayerRig::Pose(second), secondAt);
}

// Handlers see the registry as it was before the call: a caught unit is still listed, a
// freed one not yet; only afterwards does the list change.
TEST(GameManagerTest, EventHandlersRunBeforeTheRegistryChanges) {
    EnemyTests::EnemyRig rig;
    Game::GameManager& manager = rig.Manager();
    UnitView& hider = rig.Unit("Hider");
    UnitView& player = rig.Unit("Hider2");
    struct Seen {
        Game::GameManager* manager;
        std::vector<std::string> calls;
        void Note(const char* event, UnitView* u) {
            calls.push_back(std::string(event) + " " + std::to_string(manager->EnemiesCount()) +
                            (u->IsDied() ? " dead" : " alive"));
        }
        void Killed(UnitView* u) { Note("killed", u); }
        void Rescued(UnitView* u) { Note("rescued", u); }
    } seen{&manager, {}};
    manager.UNIT_KILLED.Add(Game::Core::Bind<&Seen::Killed>(&seen));
    manager.UNIT_RESCUED.Add(Game::Core::Bind<&Seen::Rescued>(&seen));
    // The player is not part of EnemiesCount, so the count is 1 when the steps begin.
    manager.CreatePlayer(player, true);
    manager.CreateEnemy(hider, true);

    // The steps build on each other and must keep this order. The count falls from 1 to 0 with the
    // caught hider, returns to 1 when it is freed, stays 1 when the player is caught, and grows to
    // 2 because MyRescue adds an enemy controller for the player's unit.
    const struct {
        const char* name;
        void (*call)(Game::GameManager&, UnitView&, UnitView&);
        const char* seen;
        int after;
    } steps[] = {
        {"Kill of a computer unit",
         [](Game::GameManager& m, UnitView& h, UnitView&) { m.Kill(&h); }, "killed 1 alive", 0},
        {"Rescue", [](Game::GameManager& m, UnitView& h, UnitView&) { m.Rescue(h); },
         "rescued 0 dead", 1},
        {"Kill of the player", [](Game::GameManager& m, UnitView&, UnitView& p) { m.Kill(&p); },
         "killed 1 alive", 1},
        {"MyRescue", [](Game::GameManager& m, UnitView&, UnitView& p) { m.MyRescue(p); },
         "rescued 1 dead", 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        seen.calls.clear();
        step.call(manager, hider, player);
        EXPECT_EQ(seen.calls, std::vector<std::string>{step.seen});
        EXPECT_EQ(manager.EnemiesCount(), step.after);
    }
}

// The continue step: the caught hider lives again through MyRescue, and the stick steers it
// once its live state is subscribed again, with the new enemy controller alongside.
TEST(GameManagerTest, AHiderFreedByMyRescueIsSteeredAgainOnceItsStateIsSubscribed) {
    EnemyTests::EnemyRig rig;
    Game::GameManager& manager = rig.Manager();
    UnitView& unit = rig.Unit("Hider");
    manager.CreatePlayer(unit, true);
    manager.Kill(&unit);
    manager.MyRescue(unit);
    rig.rig.HoldStick(true, -1.5f, 0);
    Vec3 freed = PlayerRig::Pose(unit);
    Engine::Runtime::Run(10);
    EXPECT_EQ(PlayerRig::Pose(unit), freed) << "no steering before the state is subscribed";

    // Still there after the catch, because the manager keeps the player's controller, and the
    // state with it.
    auto state = Game::Player::PlayerLiveState::obj.lock();
    ASSERT_TRUE(state);
    state->ReSubscribe();
    Engine::Runtime::Run(60);
    EXPECT_LT(unit.Position().x, freed.x - 1) << "walks left at the stick's speed";
    // Walking towards negative x reads as 270 degrees, not as -90.
    EXPECT_NEAR(unit.Rotation(), 270, 1e-3f);
    EXPECT_EQ(unit.GetAnimationType(), AnimationType::Walk);
    // MyRescue has undone the move to the default layer that came with the catch.
    EXPECT_EQ(unit.GetGameObject().Layer(), Utils::LayerUtils::VictimLayer());

    rig.rig.HoldStick(false, 0, 0);
    // One frame lets the state see the released stick before the pose is taken; after that the
    // unit may not drift at all.
    Engine::Runtime::Run(1);
    Vec3 released = PlayerRig::Pose(unit);
    Engine::Runtime::Run(30);
    EXPECT_EQ(PlayerRig::Pose(unit), released);
    EXPECT_EQ(unit.GetAnimationType(), AnimationType::Idle);
}

// A seek game left during its start delay has no player yet, so ending without one must work.
TEST(GameManagerTest, DisposeWithoutAPlayerLeavesTheRegistryEmpty) {
    PlayerRig rig;
    rig.manager->Dispose();
    EXPECT_EQ(rig.manager->Player(), nullptr);
    EXPECT_EQ(rig.manager->EnemiesCount(), 0);
}

}  // namespace
}  // namespace PlayerTests
