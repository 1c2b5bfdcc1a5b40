// The game HUD: the time left with its colours by mode, the countdown's pulses, the coins,
// and the mediator that counts a game down to its time-out.

#include <cmath>

#include "PlayFixture.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "shell/GameHudLayout.h"
#include "ui/GameHud.h"
#include "ui/GameHudMediator.h"
#include "ui/TimeCounterColors.h"
#include "units/player/PlayerController.h"

namespace {

using Engine::Color;
using Game::UI::GameHud;
using TestSupport::GameHarness;

// Looks a widget up by its path below the HUD. The path must exist and its object must carry a T,
// since both results are dereferenced.
template <class T>
T& Widget(GameHud& hud, const char* path) {
    Engine::Transform* t = hud.GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t->GetGameObject().GetComponent<T>();
}

// The differences of red, green and blue are added up and must stay below 1e-4. Alpha is ignored,
// so a faded widget can still match its colour.
bool Same(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 1e-4f;
}

// The shell's game HUD alone on a canvas.
class GameHudView : public ::testing::Test {
  protected:
    // Each test starts on a fresh engine with a virtual clock, so game time is 0 and moves only by
    // the frames the test runs. The HUD is built under a canvas whose rect is anchored from corner
    // to corner.
    void SetUp() override {
        Engine::Runtime::Reset(Engine::ClockMode::Virtual);
        Engine::Scene& scene = Engine::SceneManager::CreateScene("Hud");
        Engine::GameObject* canvas = Engine::GameObject::Create("Canvas", &scene);
        canvas->AddComponent<Engine::ui::Canvas>();
        canvas->AddComponent<Engine::ui::UIRect>()->SetAnchors({0, 0}, {1, 1});
        hud = Game::Shell::BuildGameHud(canvas->GetTransform());
        hud->GetGameObject().SetActive(true);
    }
    void TearDown() override { Engine::Runtime::Reset(); }
    Engine::ui::Text& TimeLabel() { return Widget<Engine::ui::Text>(*hud, "TimeLeft/TxtTimeLeft"); }
    Engine::ui::Image& Gauge() { return Widget<Engine::ui::Image>(*hud, "TimeLeft/Gauge"); }
    Engine::ui::Text& Number() { return Widget<Engine::ui::Text>(*hud, "TxtTimeToHide"); }
    const Game::UI::TimeCounterColors& Colors() {
        return *hud->GetGameObject().GetComponent<Game::UI::TimeCounterColors>();
    }

    GameHud* hud = nullptr;
};

// The text rounds up but the colour goes by the exact time: 10.2 reads 0:11 in the regular colour,
// 9.9 reads 0:10 in the colour of the mode, and 10 itself already counts as the last ten. Minutes
// are not split off, so 100 reads 0:100.
TEST_F(GameHudView, TimeLeftReadsWholeSecondsRoundedUpInTheColourOfTheModeForTheLastTen) {
    enum Look { Regular, Green, Pink };
    struct Case {
        float left;
        bool hiding;
        const char* text;
        Look look;
    } cases[] = {
        {45, true, "0:45", Regular},     {10.2f, true, "0:11", Regular},
        {10.2f, false, "0:11", Regular}, {9.9f, true, "0:10", Green},
        {9.9f, false, "0:10", Pink},     {10, true, "0:10", Green},
        {10, false, "0:10", Pink},       {7, false, "0:07", Pink},
        {100, true, "0:100", Regular},
    };
    const float duration = 120;
    // At game time 0 the left time is exactly start + duration.
    ASSERT_EQ(Engine::Time::time(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The first argument is the start time. For 45 seconds left of 120 it is -75, and -75 +
        // 120 gives 45 at time 0. The result is false as long as time is left.
        EXPECT_FALSE(hud->SetTimeLeft(c.left - duration, duration, c.hiding));
        EXPECT_EQ(TimeLabel().GetText(), c.text);
        const Color want = c.look == Regular ? Colors().regular
                           : c.look == Green ? Colors().green
                                             : Colors().pink;
        EXPECT_TRUE(Same(TimeLabel().GetColor(), want));
        EXPECT_TRUE(Same(Gauge().GetColor(), want));
        EXPECT_NEAR(Gauge().FillAmount(), c.left / duration, 1e-5f);
    }
    // None left: 0:00, an empty gauge, done; a count of no duration is not shown.
    EXPECT_TRUE(hud->SetTimeLeft(-duration - 3, duration, true));
    // The start of -123 puts the end at -3, three seconds ago; the label still stops at zero and
    // shows nothing negative.
    EXPECT_EQ(TimeLabel().GetText(), "0:00");
    EXPECT_EQ(Gauge().FillAmount(), 0);
    EXPECT_FALSE(hud->SetTimeLeft(0, 0, true));
    EXPECT_FALSE(TimeLabel().GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(Gauge().GetGameObject().ActiveInHierarchy());
}

// Uses the label's version to see rewrites that leave the same text behind, which comparing the
// text alone would miss.
TEST_F(GameHudView, ALabelIsRewrittenOnlyWhenWhatItShowsChanges) {
    hud->SetTimeLeft(0, 30, true);
    const uint64_t version = TimeLabel().Version();
    for (int f = 0; f < 50; ++f) {  // within the same whole second
        Engine::Runtime::Step();
        hud->SetTimeLeft(0, 30, true);
    }
    EXPECT_EQ(TimeLabel().Version(), version);
    // These frames take the time left to 29 seconds or less, so the label changes once and its
    // version goes up by exactly one.
    Engine::Runtime::Run(20);
    hud->SetTimeLeft(0, 30, true);
    EXPECT_EQ(TimeLabel().GetText(), "0:29");
    EXPECT_EQ(TimeLabel().Version(), version + 1);
}

// The number shown is rounded up, so 2.5 and 2.1 both read 3 and share one pulse, while 1.9 reads
// 2 and starts another.
TEST_F(GameHudView, TheCountdownPulsesOncePerWholeSecondAndFadesOutAtZero) {
    Engine::Transform& number = Number().GetTransform();
    hud->SetTimeToHide(2.5f);
    EXPECT_EQ(Number().GetText(), "3");
    EXPECT_TRUE(Engine::Tweens::IsTweening(&number));
    // The first pulse has to end before the next call; otherwise a tween still running could not
    // be told from a new one.
    Engine::Runtime::Run(40);  // the pulse is over
    ASSERT_FALSE(Engine::Tweens::IsTweening(&number));
    hud->SetTimeToHide(2.1f);  // the same whole second: no new pulse
    EXPECT_FALSE(Engine::Tweens::IsTweening(&number));
    hud->SetTimeToHide(1.9f);
    EXPECT_EQ(Number().GetText(), "2");
    EXPECT_TRUE(Engine::Tweens::IsTweening(&number));
    EXPECT_EQ(Number().Alpha(), 1);

    hud->SetTimeToHide(0);
    EXPECT_EQ(Number().GetText(), "0");
    Engine::Runtime::Run(70);
    EXPECT_LT(Number().Alpha(), 0.01f) << "zero fades out";
    EXPECT_LT(Widget<Engine::ui::Text>(*hud, "TxtTimeToHideLabel").Alpha(), 0.01f);
    // Below zero the number is switched off altogether, not merely left transparent.
    hud->SetTimeToHide(-1.5f);
    EXPECT_FALSE(Number().GetGameObject().ActiveSelf());
}

TEST_F(GameHudView, CoinsPulseFromOneUp) {
    Engine::Transform& pill = *hud->GetTransform().Find("Coins");
    hud->SetCoins(0);
    EXPECT_FALSE(Engine::Tweens::IsTweening(&pill));
    hud->SetCoins(3);
    EXPECT_EQ(Widget<Engine::ui::Text>(*hud, "Coins/TxtCoins").GetText(), "3");
    EXPECT_TRUE(Engine::Tweens::IsTweening(&pill));
}

class GameHudInGame : public TestSupport::PlayFixture {
  protected:
    GameHud& Hud() { return *View().GameHud; }
    bool TimeLeftShown() {
        return Hud().GetTransform().Find("TimeLeft")->GetGameObject().ActiveSelf();
    }
    // Plays the start of a game in either mode. The checks at 2.9 and 3.1 seconds enclose the end
    // of the three-second countdown. The time left begins only then, so at 3.1 seconds about 44.9
    // remain, which rounds up to 0:45.
    void ExpectCountdown(const char* button, const char* caption) {
        StartOn(1);
        Level().Duration = 45;
        Press(button);
        EXPECT_EQ(Widget<Engine::ui::Text>(Hud(), "TxtTimeToHideLabel").GetText(), caption);
        EXPECT_EQ(Widget<Engine::ui::Text>(Hud(), "TxtTimeToHide").GetText(), "3");
        game.Seconds(2.9f);
        EXPECT_FALSE(TimeLeftShown()) << "no time left during the countdown";
        game.Seconds(0.2f);
        EXPECT_TRUE(TimeLeftShown());
        EXPECT_EQ(Widget<Engine::ui::Text>(Hud(), "TimeLeft/TxtTimeLeft").GetText(), "0:45");
    }
};

TEST_F(GameHudInGame, HideGameCountsDownTimeToHideBeforeTheTimeLeft) {
    ExpectCountdown(kHide, "Time to Hide");
}

TEST_F(GameHudInGame, SeekGameCountsDownStartingInBeforeTheTimeLeft) {
    ExpectCountdown(kSeek, "Starting in");
}

// Follows one count to its time-out and a second one after more time is given. RunUntil returns in
// the frame its condition comes true, so the model is checked in the very frame the label changes.
TEST_F(GameHudInGame, TheTimeOutComesInTheFrameTheLabelReachesZeroAndMoreTimeRestartsIt) {
    StartOn(1);
    Level().Duration = 2;
    Press(kSeek);
    Engine::ui::Text& label = Widget<Engine::ui::Text>(Hud(), "TimeLeft/TxtTimeLeft");
    // The limit of 6 seconds covers the countdown of three and the first second of play, after
    // which 0:01 appears.
    ASSERT_TRUE(RunUntil([&] { return label.GetText() == "0:01"; }, 6));
    ASSERT_TRUE(RunUntil([&] { return label.GetText() == "0:00"; }, 1.1f));
    EXPECT_TRUE(Model().IsTimeOut) << "in that same frame";
    EXPECT_EQ(Widget<Engine::ui::Image>(Hud(), "TimeLeft/Gauge").FillAmount(), 0);
    // Two further seconds pass so that a count still running would have logged its end again.
    game.Seconds(2);
    EXPECT_EQ(GameHarness::Count("Time Complete"), 1) << "the count has stopped";

    // More time: ten seconds, shown at once, green, and a second time-out after them.
    auto hudMediator = Game::UI::GameHudMediator::obj.lock();
    ASSERT_TRUE(hudMediator);
    hudMediator->Continue();
    EXPECT_FALSE(Model().IsTimeOut);
    EXPECT_EQ(label.GetText(), "0:10");
    EXPECT_EQ(Widget<Engine::ui::Image>(Hud(), "TimeLeft/Gauge").FillAmount(), 1);
    EXPECT_TRUE(Same(label.GetColor(), Hud().GetComponent<Game::UI::TimeCounterColors>()->green));
    // The checks at 9.9 and 10.1 seconds enclose the end of the ten added seconds.
    game.Seconds(9.9f);
    EXPECT_FALSE(Model().IsTimeOut);
    game.Seconds(0.2f);
    EXPECT_TRUE(Model().IsTimeOut);
    EXPECT_EQ(GameHarness::Count("Time Complete"), 2);
}

TEST_F(GameHudInGame, ShowsOnlyTheCoinsThePlayersUnitCollects) {
    StartOn(1);
    Press(kHide);
    Engine::ui::Text& coins = Widget<Engine::ui::Text>(Hud(), "Coins/TxtCoins");
    EXPECT_EQ(coins.GetText(), "0");
    Manager().CollectCoin(&Unit(1), 3);
    Manager().CollectCoin(&Unit(1), 5);
    EXPECT_EQ(coins.GetText(), "8");
    EXPECT_TRUE(Engine::Tweens::IsTweening(Hud().GetTransform().Find("Coins")));
    // Another unit's coins must leave the total at 3 + 5 = 8 and not raise it to 12.
    Manager().CollectCoin(&Unit(2), 4);
    EXPECT_EQ(Hud().Coins(), 8);
}

}  // namespace
