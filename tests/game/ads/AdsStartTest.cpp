// Advertisements at start-up and on return to the foreground: the app-open advertisement's
// first chance, the start-up cover that goes with it, the banner, and the one-minute rule.

#include "AdsFixture.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace AdsGameTest {
namespace {

class AdsStart : public AdsGame {};

// Ten seconds from start-up, then one return to the foreground.
TEST_F(AdsStart, TheFirstAppOpenChanceTakesTheCoverAwayOnce) {
    struct Case {
        const char* name;
        double appOpenFill, appOpenLatency;  // the service is up at 0.5 s
        int removeAds;
        float coverGoneAt;    // game time
        bool appOpenAtStart;  // shown in the frame the cover goes
        bool banner;          // on screen
        bool shownOnReturn;   // at 10 s
    } cases[] = {
        {"an app-open after 2 s is shown at once", 1, 1.5, 0, 2, true, true, false},
        {"one after 8 s waits for a return to the foreground", 1, 7.5, 0, 6, false, true, true},
        {"none filled: the cover goes after 6 s", 0, 1, 0, 6, false, true, false},
        {"advertisements removed: no banner, the app-open still shows", 1, 1.5, 1, 2, true, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness fresh;
        Engine::Ads::Settings s = Network();
        AppOpenOf(s).fill = c.appOpenFill;
        AppOpenOf(s).latency = Engine::Ads::Range::Fixed(c.appOpenLatency);
        Start(s, c.removeAds);
        ASSERT_TRUE(CoverUp());
        int coverGone = -1, adShown = -1, shows = 0;
        float goneAt = -1;
        bool wasShowing = false;
        while (Engine::Time::unscaledTime() < 10) {
            game.Frames(1);
            if (coverGone < 0 && !CoverUp()) {
                coverGone = Engine::Time::frameCount();
                goneAt = Engine::Time::time();
            }
            if (AdShowing() && !wasShowing) {
                ++shows;
                if (adShown < 0) adShown = Engine::Time::frameCount();
            }
            wasShowing = AdShowing();
        }
        EXPECT_NEAR(goneAt, c.coverGoneAt, 0.05f);
        EXPECT_EQ(shows, c.appOpenAtStart ? 1 : 0) << "nothing else shows by itself";
        if (c.appOpenAtStart) EXPECT_EQ(adShown, coverGone);
        EXPECT_EQ(BannerShown(), c.banner);
        EXPECT_TRUE(AppOpen().isFirstShow);
        EXPECT_EQ(GameHarness::Count("Load"), c.appOpenAtStart ? 2 : 1)
            << "the next after a presentation; a failed load is not tried again";
        ASSERT_FALSE(AdShowing());

        ReturnToForeground();
        EXPECT_EQ(AdShowing(), c.shownOnReturn);
        EXPECT_EQ(GameHarness::Count("App State is Foreground"), 1);
    }
}

// After the first presentation an app-open advertisement is shown only when it finished
// loading more than a minute ago; a return while the next one still loads shows nothing.
TEST_F(AdsStart, LaterAppOpensWaitAMinuteAfterTheirLoad) {
    Start(Network());
    // Shown at 1.5 s, over at 4.5 s, the next one loaded at 5.5 s.
    ASSERT_TRUE(RunUntil([] { return AdShowing(); }, 3));
    ASSERT_TRUE(RunUntil([] { return !AdShowing(); }, 3.1f));
    game.Seconds(0.5f);
    EXPECT_FALSE(AppOpen().IsAvailable()) << "the next one is still loading";
    ReturnToForeground();
    EXPECT_FALSE(AdShowing());
    EXPECT_EQ(GameHarness::Count("SecondsCase"), 0) << "nothing held, nothing to weigh";
    ASSERT_TRUE(RunUntil([] { return AppOpen().IsAvailable(); }, 1));
    const float loaded = Engine::Time::unscaledTime();

    game.Seconds(30 - 2.0f / 60);
    ReturnToForeground();
    EXPECT_FALSE(AdShowing()) << "30 s after its load";
    EXPECT_EQ(GameHarness::Count("SecondsCase"), 1);

    game.Seconds(90 - (Engine::Time::unscaledTime() - loaded) - 2.0f / 60);
    ReturnToForeground();
    EXPECT_TRUE(AdShowing()) << "90 s after its load";
    EXPECT_EQ(GameHarness::Count("SecondsCase"), 2);
    EXPECT_EQ(GameHarness::Count("First"), 1);
}

// A first show that fails to present leaves the manager waiting for its first
// presentation: the next advertisement is shown on return without the minute's wait.
TEST_F(AdsStart, AFailedFirstPresentationKeepsTheFirstShowRule) {
    Engine::Ads::Settings s = Network();
    AppOpenOf(s).presentFailRate = 1;
    Start(s);
    ASSERT_TRUE(RunUntil([] { return GameHarness::Count("First") == 1; }, 3));
    game.Frames(2);
    EXPECT_FALSE(AdShowing());
    EXPECT_TRUE(AppOpen().IsFirst());
    EXPECT_FALSE(CoverUp()) << "the chance has passed all the same";
    EXPECT_EQ(GameHarness::Count("Load"), 2) << "a failed presentation loads the next";
    ASSERT_TRUE(RunUntil([] { return AppOpen().IsAvailable(); }, 1.1f));
    ReturnToForeground();
    EXPECT_EQ(GameHarness::Count("First"), 2);
    EXPECT_EQ(GameHarness::Count("SecondsCase"), 0);
    EXPECT_EQ(GameHarness::Count("Displayed app open ad"), 0);
}

// One controller for the app's life, over the content's Android unit identifiers: a shell
// loaded again brings a copy that goes at once, and the first one keeps its advertisements.
TEST_F(AdsStart, OneControllerOutlivesTheShellItCameWith) {
    Start(Network());
    game.Seconds(2);
    Game::AdsController& ads = Ads();
    EXPECT_EQ(ads.appOpenId, ads.appOpenIdAndroid);
    EXPECT_NE(ads.appOpenIdAndroid, ads.appOpenIdIOS);
    EXPECT_EQ(ads.interstitial->UnitId(), ads.interstitialIdAndroid);
    EXPECT_EQ(ads.rewardedAd->UnitId(), ads.rewardIdAndroid);
    EXPECT_EQ(ads.bannerView->UnitId(), ads.bannerIdAndroid);
    const auto banner = ads.bannerView;

    Engine::SceneManager::LoadSceneAsync(0, Engine::LoadSceneMode::Single);
    ASSERT_TRUE(game.RunToMenu());
    game.Frames(2);
    EXPECT_EQ(GameHarness::Count("RemoveAds0"), 2) << "the copy woke";
    const auto controllers = Engine::FindObjectsOfType<Game::AdsController>();
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(controllers.front(), &ads);
    EXPECT_EQ(ads.bannerView, banner) << "the banner is requested once, after initialisation";
    EXPECT_TRUE(BannerShown());
    EXPECT_FALSE(CoverUp()) << "the first chance has passed: the new cover goes at once";
}

}  // namespace
}  // namespace AdsGameTest
