// The two play states over a shipped level: who gets a controller when, when the seeker
// or the player's seeker enters, and which per-second check ends a game how.

#include <algorithm>

#include "PlayFixture.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "game/states/GamePlayHideState.h"
#include "game/states/GamePlaySeekState.h"
#include "shell/MenuHud.h"
#include "ui/EndGameHud.h"
#include "ui/GameHud.h"
#include "ui/GameHudMediator.h"
#include "ui/RadarHudMediator.h"
#include "ui/UnitsHolderHudMediator.h"
#include "units/CameraFollower.h"
#include "units/Joystick.h"
#include "units/enemy/EnemyController.h"
#include "units/player/PlayerController.h"
#include "world/CagesManager.h"
#include "world/CoinsManager.h"
#include "world/HearStepsManager.h"
#include "world/RescueUnitsManager.h"

namespace {

using TestSupport::GameHarness;

class PlayStates : public TestSupport::PlayFixture {
  protected:
    // Matches by the address of the view among the registered enemies, so a unit that stands in
    // the level without a controller gives false. The seeker of a hide game counts as an enemy
    // too, once it has entered.
    static bool HasEnemyController(const Game::UnitView& unit) {
        const auto& enemies = Manager().Enemies();
        return std::any_of(enemies.begin(), enemies.end(),
                           [&](const auto& e) { return e->View() == &unit; });
    }
};

TEST_F(PlayStates, HideGameLetsTheSeekerInOnlyAtTheFirstSecondCheckAfterTheStartDelay) {
    StartOn(1);
    Press(kHide);
    ASSERT_NE(Game::States::GamePlayHideState::obj, nullptr);
    const float pressed = Engine::Time::time();
    const size_t units = Level().Units.size();
    // Units 2 and up hide under the computer at once, unit 1 is the player's.
    EXPECT_EQ(Manager().EnemiesCount(), int(units) - 2);
    ASSERT_NE(Manager().Player(), nullptr);
    EXPECT_EQ(Manager().Player()->View(), &Unit(1));
    EXPECT_EQ(View().CameraFollower->player.Get(), &Unit(1).GetGameObject());
    EXPECT_TRUE(View().GameHud->GetGameObject().ActiveSelf());

    // Stops just short of three seconds, so no check so far can have let the seeker in.
    game.Seconds(2.95f);
    EXPECT_FALSE(HasEnemyController(Unit(0))) << "no seeker during the start delay";
    ASSERT_TRUE(RunUntil([] { return HasEnemyController(Unit(0)); }, 2));
    const float entered = Engine::Time::time() - pressed;
    // The delay is 3 s and the check after it runs once a second, so the entry falls after 3 s and
    // by 4 s, with one frame of 1/60 s as slack.
    EXPECT_GT(entered, 3.0f);
    EXPECT_LE(entered, 4.0f + 1.0f / 60);
    EXPECT_FALSE(Unit(0).IsVictim());
    // Unit 0 has joined the computer units, so all but the player's are registered: with five
    // units the count goes from 3 to 4.
    EXPECT_EQ(Manager().EnemiesCount(), int(units) - 1);
}

// Each T gives a function of the same signature, so mediator types can be listed in a table and
// tested by index. A null mediator casts to null and gives false.
template <class T>
bool Is(const std::shared_ptr<Game::Core::UI::Mediator<>>& mediator) {
    return dynamic_cast<const T*>(mediator.get()) != nullptr;
}

// Cages before the HUDs: on a catch the cage is there when the HUD reacts.
TEST_F(PlayStates, EachModeAttachesItsMediatorsInOrder) {
    using namespace Game;
    using IsMediator = bool (*)(const std::shared_ptr<Core::UI::Mediator<>>&);
    struct Mode {
        const char* button;
        std::vector<IsMediator> order;
    };
    // Both modes share one order; only the hide game has the radar HUD, just before
    // HearStepsManager, which makes seven mediators against six.
    const Mode modes[] = {
        {kHide,
         {Is<CagesManager>, Is<RescueUnitsManager>, Is<CoinsManager>, Is<UI::GameHudMediator>,
          Is<UI::UnitsHolderHudMediator>, Is<UI::RadarHudMediator>, Is<HearStepsManager>}},
        {kSeek,
         {Is<CagesManager>, Is<RescueUnitsManager>, Is<CoinsManager>, Is<UI::GameHudMediator>,
          Is<UI::UnitsHolderHudMediator>, Is<HearStepsManager>}}};
    StartOn(1);
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.button);
        Press(mode.button);
        // Compares pointers, not text, which works because the table's entry is a copy of kHide
        // itself. The cast is needed since the two state pointers have no common type of their
        // own.
        const States::BaseGamePlayState* state =
            mode.button == kHide
                ? static_cast<States::BaseGamePlayState*>(States::GamePlayHideState::obj)
                : States::GamePlaySeekState::obj;
        ASSERT_NE(state, nullptr);
        const auto& attached = state->Mediators();
        // Must stop the test on a mismatch, because the loop below indexes order by the attached
        // count.
        ASSERT_EQ(attached.size(), mode.order.size());
        for (size_t i = 0; i < attached.size(); ++i)
            EXPECT_TRUE(mode.order[i](attached[i])) << "mediator " << i;
        // Back to the menu for the next mode.
        PressLevel("GameHud", 1);
        ASSERT_TRUE(game.RunToMenu());
    }
}

TEST_F(PlayStates, ACaughtHiderEndsTheHideGameLostAtTheNextSecondCheck) {
    StartOn(1);
    Press(kHide);
    // Five seconds are past the latest entry of the seeker at about 4 s, so the game is in full
    // play when the catch is forced.
    game.Seconds(5);
    ASSERT_FALSE(Ended());
    Manager().Kill(&Unit(1));
    const float caught = Engine::Time::time();
    // The per-second check ends the game, not the catch itself. 1.1 s is 66 frames, enough for a
    // full second between two checks.
    ASSERT_TRUE(RunUntil([] { return Ended(); }, 1.1f));
    EXPECT_LE(Engine::Time::time() - caught, 1.0f + 1.0f / 60);
    EXPECT_FALSE(EndedWon());
    EXPECT_FALSE(Model().IsTimeOut) << "time was left";
    EXPECT_FALSE(View().GameHud->GetGameObject().ActiveSelf());
    EXPECT_TRUE(View().EndGameHud->GetGameObject().ActiveSelf());
    EXPECT_EQ(View().EndGameHud->TxtRestartLabel->GetText(), "Restart");
    EXPECT_EQ(View().EndGameHud->TxtTitle->GetText(), "Caught!");
    EXPECT_TRUE(View().btnMoreTime->ActiveSelf()) << "more time is offered after a loss";
    EXPECT_EQ(GameHarness::Count("end show False"), 1);
    // The check is off once the game has ended.
    game.Seconds(3);
    EXPECT_EQ(GameHarness::Count("end show False"), 1);
}

TEST_F(PlayStates, OutlastingThePlayTimeWinsTheHideGameAndStopsThePlayer) {
    StartOn(1);
    // Shortened before the button is pressed, so the time runs out well within the 6 s waited for
    // below.
    Level().Duration = 0.5f;
    Press(kHide);
    ASSERT_TRUE(RunUntil([] { return Ended(); }, 6));
    EXPECT_TRUE(EndedWon());
    EXPECT_TRUE(Model().IsTimeOut);
    EXPECT_FALSE(Unit(1).IsDied());
    EXPECT_EQ(View().EndGameHud->TxtRestartLabel->GetText(), "Next");
    EXPECT_EQ(View().EndGameHud->TxtTitle->GetText(), "You win");
    EXPECT_FALSE(View().btnMoreTime->ActiveSelf());
    // The player's unit stands: the stick no longer moves it.
    const Engine::Vec2 at = Unit(1).Position();
    Engine::InputFeed::SetAxis("Horizontal", 1);
    game.Seconds(1);
    EXPECT_EQ(Unit(1).Position(), at);
    EXPECT_EQ(Unit(1).GetAnimationType(), Game::AnimationType::Idle);
}

TEST_F(PlayStates, SeekGameHidesTheStickAndKeepsThePlayerOutUntilTheDelayedStart) {
    StartOn(1);
    Press(kSeek);
    Game::Joystick& stick = *View().GameHud->Joystick;
    EXPECT_FALSE(stick.GetGameObject().ActiveSelf());
    EXPECT_EQ(Manager().Player(), nullptr);
    // All units but the player's own unit 0 have controllers at once, while the camera already
    // follows unit 0 although nothing steers it yet.
    EXPECT_EQ(Manager().EnemiesCount(), int(Level().Units.size()) - 1);
    EXPECT_EQ(View().CameraFollower->player.Get(), &Unit(0).GetGameObject());
    EXPECT_EQ(GameHarness::Count("InitializeMediator111"), 1);
    game.Seconds(2.9f);
    for (size_t i = 1; i < Level().Units.size(); ++i)
        EXPECT_TRUE(Unit(i).IsVissible()) << "hiders are seen hiding";
    EXPECT_EQ(Manager().Player(), nullptr);

    // RunUntil stops in the frame where the player appears and steps no further, so the stick must
    // be shown and the hiders turned invisible in that same frame.
    ASSERT_TRUE(RunUntil([] { return Manager().Player() != nullptr; }, 2));
    EXPECT_EQ(Manager().Player()->View(), &Unit(0));
    EXPECT_TRUE(stick.GetGameObject().ActiveSelf());
    for (size_t i = 1; i < Level().Units.size(); ++i)
        EXPECT_FALSE(Unit(i).IsVissible());
    game.Seconds(1);
    EXPECT_FLOAT_EQ(Engine::Camera::Main()->FieldOfView(), 60) << "zoomed out to the game";
}

TEST_F(PlayStates, CatchingTheLastHiderWinsTheSeekGameWithTimeLeft) {
    StartOn(1);
    Press(kSeek);
    ASSERT_TRUE(RunUntil([] { return Manager().Player() != nullptr; }, 5));
    // The views are copied out first: each Kill takes a controller off the list, which would upset
    // a loop running over Enemies() itself.
    std::vector<Game::UnitView*> hiders;
    for (const auto& enemy : Manager().Enemies())
        hiders.push_back(enemy->View());
    for (Game::UnitView* hider : hiders)
        Manager().Kill(hider);
    ASSERT_EQ(Manager().EnemiesCount(), 0);
    // The win waits for the next second check, which finds no hider left.
    ASSERT_TRUE(RunUntil([] { return Ended(); }, 1.1f));
    EXPECT_TRUE(EndedWon());
    EXPECT_FALSE(Model().IsTimeOut);
    EXPECT_EQ(View().EndGameHud->TxtTitle->GetText(), "All found!");
}

TEST_F(PlayStates, RunningOutOfTimeLosesTheSeekGame) {
    StartOn(1);
    Level().Duration = 0.5f;
    Press(kSeek);
    ASSERT_TRUE(RunUntil([] { return Ended(); }, 6));
    EXPECT_FALSE(EndedWon());
    EXPECT_GT(Manager().EnemiesCount(), 0);
    EXPECT_EQ(View().EndGameHud->TxtTitle->GetText(), "Time's up!");
}

TEST_F(PlayStates, AContinuedGameKeepsItsMediatorsUntilALevelChoiceTakesItDown) {
    StartOn(1);
    Press(kHide);
    game.Seconds(5);
    Manager().Kill(&Unit(1));
    ASSERT_TRUE(RunUntil([] { return Ended(); }, 1.1f));
    auto* state = Game::States::GamePlayHideState::obj;
    ASSERT_EQ(state->Mediators().size(), 8u) << "the game's seven and the end of the game";

    state->Refresh();
    EXPECT_EQ(GameHarness::Count("rescue123"), 1);
    EXPECT_FALSE(Unit(1).IsDied()) << "the player's hider is free again";
    // Caught again, the game ends again, with a second end-of-game mediator.
    Manager().Kill(&Unit(1));
    // Waits for the second log line and not for Ended(), which can still hold from the first end
    // because that mediator stays attached.
    ASSERT_TRUE(RunUntil([] { return GameHarness::Count("end show False") == 2; }, 1.1f));
    // Seven of the game plus one for each of the two ends.
    EXPECT_EQ(state->Mediators().size(), 9u);

    // Choosing a level takes the game down before the unload begins.
    PressLevel("EndGameHud", 2);
    const int hidden = GameHarness::IndexOf("HideGameHudMediator");
    const int unload = GameHarness::IndexOf("Change state Game.States.GameUnloadState");
    // A missing line gives an index below zero, which would pass the comparison after it, so
    // presence is checked first.
    ASSERT_GE(hidden, 0);
    EXPECT_LT(hidden, unload);
    EXPECT_TRUE(state->Mediators().empty());
    EXPECT_EQ(Manager().Player(), nullptr);
    EXPECT_EQ(Manager().EnemiesCount(), 0);
    EXPECT_FALSE(View().EndGameHud->GetGameObject().ActiveSelf());
    EXPECT_FALSE(View().CameraFollower->Enabled());
    ASSERT_TRUE(game.RunToMenu());
    EXPECT_EQ(View().MenuHud->TxtLevelName->GetText(), "Level2");
}

TEST_F(PlayStates, ALevelChosenDuringAGameTakesItDownAsAnEndedOneAndTheGameWaitsMeanwhile) {
    StartOn(1);
    Press(kSeek);
    game.Seconds(1);  // before its delayed start: no player yet
    Press("Canvas/GameHud/BtnLevels");
    EXPECT_EQ(Engine::Time::timeScale(), 0) << "the game waits while the window is open";
    // Seconds still steps frames here, but game time stands still at scale 0, so the two readings
    // must be exactly equal.
    const float frozen = Engine::Time::time();
    game.Seconds(1);
    EXPECT_EQ(Engine::Time::time(), frozen);
    ASSERT_TRUE(Engine::ui::ClickButtonByPath("Canvas/LevelsMenu/Window/Card/Grid/Slot3/Level"));
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_LT(GameHarness::IndexOf("HideGameHudMediator"),
              GameHarness::IndexOf("Change state Game.States.GameUnloadState"));
    EXPECT_EQ(Manager().EnemiesCount(), 0);
    // The seek game hid the stick and was left before its delayed start could show it, so taking
    // the game down has to show it.
    EXPECT_TRUE(View().GameHud->Joystick->GetGameObject().ActiveSelf())
        << "the next game gets its stick back";
    ASSERT_TRUE(game.RunToMenu());
    EXPECT_EQ(View().MenuHud->TxtLevelName->GetText(), "Level3");
    // The streamed text is only evaluated when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(GameHarness::Problems().empty()) << GameHarness::Problems().front();
}

}  // namespace
