// Advertisements around the games: the interstitial at a won game's end, the rewarded one
// that continues a lost game with ten seconds, and a game held still under either.

#include "AdsFixture.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "shell/LevelsWindow.h"
#include "shell/MoreTime.h"
#include "shell/MyGameManager.h"
#include "ui/EndGameHud.h"
#include "ui/EndGameHudMediator.h"
#include "units/UnitView.h"

namespace AdsGameTest {
namespace {

using Game::MyGameManager;

class AdsInGame : public AdsGame {
  protected:
    // The shell over a filled network, the cover gone and a rewarded advertisement ready.
    void StartReady(int removeAds = 0) {
        Engine::Ads::Settings s = Network();
        AppOpenOf(s).fill = 0;
        Start(s, removeAds);
        GameHarness::PassStartCover();
        ASSERT_TRUE(RewardedReady());
    }
    // A game lost as asked: the player's hider caught, or the seek game's time run out.
    void Lose(MyGameManager::EnumMode mode) {
        if (mode == MyGameManager::EnumMode::seek) {
            Level().Duration = 0.5f;
            Press(kSeek);
        } else {
            Press(kHide);
            game.Seconds(3.5f);
            Manager().Kill(&Unit(1));
        }
        ASSERT_TRUE(RunUntil([] { return Ended(); }, 6));
        ASSERT_FALSE(EndedWon());
    }
    static Engine::ui::Button& MoreTimeButton() { return *Game::MoreTime::obj->button; }
};

TEST_F(AdsInGame, MoreTimePlaysTheRewardedAdvertisementAndTheGameGoesOnWithTenSeconds) {
    struct Case {
        const char* name;
        MyGameManager::EnumMode mode;
        int removeAds;
        const char* state;  // logged by the reward
    } cases[] = {
        {"after a caught hider", MyGameManager::EnumMode::Hide, 0, "GamePlayHideState"},
        {"after a seek time-out", MyGameManager::EnumMode::seek, 0, "GamePlaySeekState"},
        {"with advertisements removed", MyGameManager::EnumMode::seek, 1, "GamePlaySeekState"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness fresh;
        StartReady(c.removeAds);
        Lose(c.mode);
        const auto firstEnd = Game::UI::EndGameHudMediator::obj.lock();
        ASSERT_TRUE(View().btnMoreTime->ActiveSelf());
        ASSERT_TRUE(MoreTimeButton().Interactable());

        Press(kMoreTime);
        EXPECT_TRUE(AdShowing()) << "the rewarded placeholder plays";
        EXPECT_FALSE(MoreTimeButton().Interactable());
        EXPECT_FALSE(Engine::ui::ClickButtonByPath(kMoreTime)) << "a second press does nothing";
        EXPECT_EQ(GameHarness::Count("MoreTime"), 1);
        // Watched to its end (3 s), it pays; the game goes on in the same frame.
        ASSERT_TRUE(RunUntil([] { return GameHarness::Count("REwardSucces") == 1; }, 3.2f));
        const int from = GameHarness::IndexOf("MoreTime");
        for (const char* line :
             {"is loaded reklama True", "HandleRewardedAdRewarded event received for 10 coins",
              c.state, "Continue", "REwardSucces"})
            EXPECT_GT(GameHarness::IndexOf(line, from), from) << line;
        EXPECT_FALSE(AdShowing());
        EXPECT_FALSE(Model().IsTimeOut);
        EXPECT_EQ(TimeLeft(), "0:10");
        EXPECT_TRUE(View().GameHud->GetGameObject().ActiveSelf()) << "the in-game HUD is back";
        EXPECT_FALSE(View().EndGameHud->GetGameObject().ActiveSelf());
        EXPECT_TRUE(Ads().rewardedAd->IsLoading()) << "a fresh one for the next time";
        if (c.mode == MyGameManager::EnumMode::Hide) {
            EXPECT_FALSE(Unit(1).IsDied()) << "the player's hider is free";
            EXPECT_TRUE(Unit(1).IsVictim());
            const Engine::Vec2 at = Unit(1).Position();
            Engine::InputFeed::SetAxis("Vertical", -1);
            game.Seconds(0.5f);
            Engine::InputFeed::SetAxis("Vertical", 0);
            EXPECT_NE(Unit(1).Position(), at) << "and steered again";
        }

        // The ten seconds count down, and the game can end again.
        game.Seconds(1.2f);
        EXPECT_EQ(TimeLeft(), "0:09");
        if (c.mode == MyGameManager::EnumMode::Hide) Manager().Kill(&Unit(1));
        ASSERT_TRUE(
            RunUntil([&] { return Game::UI::EndGameHudMediator::obj.lock() != firstEnd; }, 10));
        EXPECT_FALSE(EndedWon());
        EXPECT_TRUE(View().EndGameHud->GetGameObject().ActiveSelf());
        EXPECT_FALSE(MoreTimeButton().Interactable()) << "until the player leaves the screen";
        EXPECT_EQ(GameHarness::Count("REwardSucces"), 1);
        // Only the second press's refusal.
        EXPECT_EQ(GameHarness::Problems(),
                  std::vector<std::string>{"Click of '" + std::string(kMoreTime) +
                                           "': the button is not interactable"});
    }
}

TEST_F(AdsInGame, AWonGameShowsAnInterstitialAndTheNextIsAskedForAsItCloses) {
    struct Case {
        const char* name;
        int removeAds;
        bool shown;
    } cases[] = {
        {"advertisements on", 0, true},
        {"advertisements removed", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness fresh;
        StartReady(c.removeAds);
        const auto first = Ads().interstitial;
        ASSERT_TRUE(first && first->IsLoaded()) << "loaded even when removed: only shows stop";
        Level().Duration = 0.5f;
        Press(kHide);
        ASSERT_TRUE(RunUntil([] { return Ended(); }, 6));
        ASSERT_TRUE(EndedWon());
        EXPECT_EQ(AdShowing(), c.shown);
        game.Frames(1);
        EXPECT_EQ(GameHarness::Count("HandleAdOpening event received"), c.shown ? 1 : 0);
        if (!c.shown) continue;
        CloseAd();
        game.Frames(1);
        EXPECT_EQ(GameHarness::Count("HandleAdClosed event received"), 1);
        ASSERT_NE(Ads().interstitial, first);
        EXPECT_TRUE(Ads().interstitial->IsLoading()) << "asked for at once";
        EXPECT_TRUE(View().EndGameHud->GetGameObject().ActiveSelf());
    }
}

// In a window a rewarded advertisement stays up after it has paid, until the player closes
// it: the game it continues must not go on under it, where a catch would end it again
// unseen.
TEST_F(AdsInGame, AContinuedGameWaitsUnderTheAdvertisementThatPaidForIt) {
    Service::SetCloseAtEnd(false);
    StartReady();
    Lose(MyGameManager::EnumMode::Hide);
    Press(kMoreTime);
    ASSERT_TRUE(RunUntil([] { return GameHarness::Count("REwardSucces") == 1; }, 3.2f));
    ASSERT_TRUE(AdShowing());
    // The hider freed right in front of the seeker.
    Engine::Transform& seeker = Unit(0).GetGameObject().GetTransform();
    Unit(1).GetGameObject().GetTransform().SetPosition(seeker.Position() + seeker.Forward() * 1.2f);
    game.Seconds(3);
    EXPECT_FALSE(Unit(1).IsDied()) << "nothing is caught under the cover";
    EXPECT_EQ(TimeLeft(), "0:10");
    EXPECT_EQ(GameHarness::Count("end show False"), 1);
    CloseAd();
    ASSERT_TRUE(RunUntil([] { return GameHarness::Count("end show False") == 2; }, 2))
        << "once it is closed the seeker sees the hider";
}

// The level window and a full-screen advertisement each hold the game; neither lets go of
// the other's hold, in whichever order they come and go.
TEST_F(AdsInGame, TheLevelWindowAndAnAdvertisementEachKeepTheirOwnPause) {
    for (const bool windowFirst : {true, false}) {
        SCOPED_TRACE(windowFirst ? "window, ad, window closed first"
                                 : "ad, window, ad closed first");
        GameHarness fresh;
        StartReady();
        Press(kHide);
        game.Seconds(0.5f);
        Game::LevelsWindow& window = *Game::LevelsWindow::obj;
        if (windowFirst) window.Open();
        Ads().UserChoseToWatchRewardAd();
        ASSERT_TRUE(AdShowing());
        if (!windowFirst) window.Open();
        const float frozen = Engine::Time::time();
        if (windowFirst) {
            window.Close();
        } else {
            CloseAd();
        }
        game.Frames(30);
        EXPECT_EQ(Engine::Time::time(), frozen) << "the other still holds the game";
        if (windowFirst) {
            CloseAd();
        } else {
            window.Close();
        }
        game.Frames(30);
        EXPECT_GT(Engine::Time::time(), frozen + 0.4f);
        EXPECT_EQ(Engine::Time::timeScale(), 1);
    }
}

// The rewarded interstitial has no caller in the game; a control would call it so.
TEST_F(AdsInGame, ShowingTheRewardedInterstitialFirstLoadsItThenShowsItAndLoadsTheNext) {
    StartReady();
    ASSERT_FALSE(Ads().rewardedInterstitialAd);
    Ads().ShowRewardedInterstitialAd();
    EXPECT_FALSE(AdShowing());
    ASSERT_TRUE(RunUntil([] { return Ads().rewardedInterstitialAd != nullptr; }, 1.1f));
    const auto first = Ads().rewardedInterstitialAd;
    Ads().ShowRewardedInterstitialAd();
    EXPECT_TRUE(AdShowing());
    game.Frames(1);
    EXPECT_EQ(GameHarness::Count("Rewarded interstitial ad has presented."), 1);
    ASSERT_TRUE(RunUntil([] { return !AdShowing(); }, 3.1f));
    game.Frames(1);
    EXPECT_EQ(GameHarness::Count("Rewarded interstitial ad has dismissed presentation."), 1);
    ASSERT_TRUE(RunUntil([&] { return Ads().rewardedInterstitialAd != first; }, 1.1f));
    EXPECT_TRUE(Ads().rewardedInterstitialAd->IsLoaded());
}

}  // namespace
}  // namespace AdsGameTest
