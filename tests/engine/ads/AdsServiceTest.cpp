// The advertising service through its public interface: loads, presentations, banners and
// the app's state, on the 60 fps virtual clock.

#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "engine/AppEvents.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/ClickByPath.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "support/AllocationCounter.h"

namespace AdsTest {
namespace {

bool Shown(const char* path) {
    GameObject* go = FindByPath(path);
    return go && go->ActiveInHierarchy();
}

std::string Label(const char* path) {
    GameObject* go = FindByPath(path);
    auto* text = go ? go->GetComponent<ui::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
}

bool CloseByScript() {
    return ui::ClickButtonByPath(Service::kCloseButtonPath);
}

constexpr const char* kCover = "AdsOverlay/FullScreen";
constexpr const char* kCountdown = "AdsOverlay/FullScreen/Card/Countdown";
constexpr const char* kStatus = "AdsOverlay/FullScreen/Card/Status";

class AdsService : public AdsFixture {};

}  // namespace

// Loads asked for before the first frame (at 0 s) answer in the frame their latency ends:
// at 1 s that is frame 60. A banner shows itself once loaded and reports its impression.
TEST_F(AdsService, LoadsAnswerAfterTheirLatencyFilledOrWithTheFailureMessage) {
    Settings s = Fixed();
    s.For(Kind::Interstitial).latency = Range::Fixed(0.5);
    s.For(Kind::Rewarded).fill = 0;
    s.For(Kind::Rewarded).latency = Range::Fixed(2);
    s.For(Kind::Rewarded).failure = "Nothing to show.";
    s.For(Kind::AppOpen).latency = Range::Fixed(1.5);
    Service::Configure(s);
    auto banner = Banner::Create("b");
    auto inter = Interstitial::Create("i");
    auto rewarded = Rewarded::Create("r");
    auto rewardedInter = RewardedInterstitial::Create("ri");
    auto open = AppOpen::Create("o", Orientation::Portrait);
    for (auto [ad, name] : {std::pair<Ad*, const char*>{banner.get(), "b"},
                            {inter.get(), "i"},
                            {rewarded.get(), "r"},
                            {rewardedInter.get(), "ri"},
                            {open.get(), "o"}}) {
        Watch(*ad, name);
        ad->Load();
        ad->Load();  // ignored while the first is under way
        EXPECT_TRUE(ad->IsLoading());
    }
    Play(2.5);
    EXPECT_EQ(Log(),
              "30 i loaded\n"
              "60 b loaded\n"
              "60 ri loaded\n"
              "61 b impression\n"
              "61 b paid USD 2000\n"
              "90 o loaded\n"
              "120 r failed: Nothing to show.\n");
    for (Ad* ad : {static_cast<Ad*>(banner.get()), static_cast<Ad*>(inter.get()),
                   static_cast<Ad*>(rewardedInter.get()), static_cast<Ad*>(open.get())})
        EXPECT_TRUE(ad->IsLoaded()) << ad->UnitId();
    EXPECT_FALSE(rewarded->IsLoaded() || rewarded->IsLoading());
}

TEST_F(AdsService, LoadWithCompletionGivesTheAdOrTheError) {
    Settings s = Fixed();
    s.For(Kind::AppOpen).fill = 0;
    s.For(Kind::AppOpen).failure = "No app-open fill.";
    Service::Configure(s);
    std::shared_ptr<RewardedInterstitial> loaded;
    int frame = -1;
    RewardedInterstitial::Load(
        "ri", [&](std::shared_ptr<RewardedInterstitial> ad, std::optional<Error> error) {
            loaded = ad;
            frame = Time::frameCount();
            EXPECT_FALSE(error);
        });
    bool gotAd = true;
    std::optional<Error> openError;
    AppOpen::Load("o", Orientation::Portrait,
                  [&](std::shared_ptr<AppOpen> ad, std::optional<Error> e) {
                      gotAd = ad != nullptr;
                      openError = e;
                  });
    Play(1.0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(frame, 60);
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_EQ(loaded->UnitId(), "ri");
    EXPECT_FALSE(gotAd);
    ASSERT_TRUE(openError);
    EXPECT_EQ(openError->message, "No app-open fill.");
}

// A shown advertisement covers the game and stops its time, raises its presentation events
// in the next frame, counts down, and closes itself after its 3 s, giving the time back.
TEST_F(AdsService, ShownAdPausesTheGameAndClosesItselfAtItsEnd) {
    Service::Configure(Fixed());
    auto inter = Interstitial::Create("i");
    Watch(*inter, "i");
    inter->Load();
    Play(1.0);
    const float gameTime = Time::time();
    inter->Show();
    EXPECT_TRUE(Service::IsShowingFullScreen());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown(kCover));
    EXPECT_EQ(Label(kCountdown), "3");
    Play(1.0);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(Label(kCountdown), "2");
    EXPECT_EQ(Label(kStatus), "Ends in 2 s");
    Play(2.0);
    EXPECT_FALSE(Service::IsShowingFullScreen());
    EXPECT_FALSE(Shown(kCover));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(inter->IsLoaded());
    Play(0.5);
    EXPECT_GT(Time::time(), gameTime);

    inter->Show();  // shown once: it has to load again first
    Play(0.1);
    EXPECT_EQ(Log(),
              "60 i loaded\n"
              "61 i opening\n"
              "61 i presented\n"
              "61 i impression\n"
              "61 i paid USD 2000\n"
              "240 i closed\n"
              "240 i dismissed\n"
              "271 i present failed: The ad has already been shown.\n");
    EXPECT_FALSE(Shown(kCover));
}

// The reward comes once the advertisement has been watched for its rewardAfter seconds;
// the close button (by its path, as a script clicks it) ends it earlier with no reward.
TEST_F(AdsService, RewardComesOnlyWhenWatchedLongEnough) {
    struct Case {
        const char* name;
        std::optional<double> rewardAfter;
        double closeAfter;  // < 0: not closed, it ends by itself after 3 s
        const char* expected;
    } cases[] = {
        {"watched to the end", std::nullopt, -1,
         "240 r reward 10 coins\n240 r closed\n240 r dismissed\n"},
        {"closed before the reward", 2.0, 1.5, "151 r closed\n151 r dismissed\n"},
        {"closed after the reward", 2.0, 2.5,
         "180 r reward 10 coins\n211 r closed\n211 r dismissed\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        log.clear();
        Settings s = Fixed();
        s.For(Kind::Rewarded).rewardAfter = c.rewardAfter;
        Service::Configure(s);
        auto rewarded = Rewarded::Create("r");
        rewarded->Load();
        Play(1.0);
        Watch(*rewarded, "r");
        int rewards = 0;
        rewarded->Show([&](const Reward& r) {
            EXPECT_EQ(r.type, "coins");
            ++rewards;
        });
        Play(0.1);
        log.clear();  // the presentation's opening events are the other test's
        if (c.closeAfter >= 0) {
            Play(c.closeAfter - 0.1);
            EXPECT_TRUE(CloseByScript()) << c.name;
        }
        Play(3.0);
        EXPECT_EQ(Log(), c.expected) << c.name;
        EXPECT_EQ(rewards, std::string(c.expected).find("reward") != std::string::npos ? 1 : 0)
            << c.name;
        EXPECT_FALSE(Service::IsShowingFullScreen()) << c.name;
        EXPECT_EQ(Time::timeScale(), 1.0f) << c.name;
    }
}

// In a player's window a finished advertisement stays, with its reward given, until the
// player closes it.
TEST_F(AdsService, WithoutCloseAtEndTheFinishedAdWaitsForItsCloseButton) {
    Service::Configure(Fixed());
    Service::SetCloseAtEnd(false);
    auto rewarded = RewardedInterstitial::Create("ri");
    Watch(*rewarded, "ri");
    rewarded->Load();
    Play(1.0);
    rewarded->Show();
    Play(0.5);
    EXPECT_EQ(Label(kStatus), "Reward in 3 s\nClosing sooner earns nothing");
    Play(9.5);
    EXPECT_TRUE(Service::IsShowingFullScreen());
    EXPECT_EQ(Label(kCountdown), "0");
    EXPECT_EQ(Label(kStatus), "Reward earned");
    EXPECT_TRUE(CloseByScript());
    Play(0.1);
    EXPECT_FALSE(Shown(kCover));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_NE(Log().find("240 ri reward 10 coins\n661 ri closed\n661 ri dismissed\n"),
              std::string::npos)
        << Log();
}

TEST_F(AdsService, PresentationsThatCannotHappenSayWhy) {
    Settings s = Fixed();
    s.For(Kind::AppOpen).presentFailRate = 1;
    s.For(Kind::AppOpen).presentFailure = "The ad has expired.";
    Service::Configure(s);
    auto unloaded = Interstitial::Create("unloaded");
    auto first = Interstitial::Create("first");
    auto second = Interstitial::Create("second");
    auto open = AppOpen::Create("open", Orientation::Portrait);
    for (auto* ad :
         {static_cast<FullScreenAd*>(unloaded.get()), static_cast<FullScreenAd*>(first.get()),
          static_cast<FullScreenAd*>(second.get()), static_cast<FullScreenAd*>(open.get())})
        Watch(*ad, ad->UnitId());
    first->Load();
    second->Load();
    open->Load();
    Play(1.0);
    log.clear();

    unloaded->Show();
    open->Show();
    EXPECT_FALSE(Service::IsShowingFullScreen());
    EXPECT_FALSE(open->IsLoaded());  // spent by the failed presentation
    first->Show();
    second->Show();
    Play(0.1);
    EXPECT_EQ(Log(),
              "61 unloaded present failed: The ad is not loaded yet.\n"
              "61 open present failed: The ad has expired.\n"
              "61 first opening\n"
              "61 first presented\n"
              "61 first impression\n"
              "61 first paid USD 2000\n"
              "61 second present failed: Another ad is already showing.\n");
    EXPECT_TRUE(second->IsLoaded());  // still there for later
}

// The strip is 320 × 50 reference pixels of the 540 × 960 screen, so twice that on a
// 1080 × 1920 one, centred at its edge; it stays while its banner is loaded and alive.
TEST_F(AdsService, BannerStripSitsAtItsEdgeScaledWithTheScreenWhileLoaded) {
    Screen::SetSize(1080, 1920);
    Service::Configure(Fixed());
    auto strip = [] {
        GameObject* go = FindByPath(std::string(Service::kBannerPath));
        return go && go->ActiveInHierarchy() ? go->GetComponent<ui::UIRect>()->ScreenRect()
                                             : ui::Rect{};
    };
    auto bottom = Banner::Create("bottom");
    bottom->Load();
    EXPECT_EQ(strip(), ui::Rect{});
    Play(1.0);
    EXPECT_EQ(strip(), (ui::Rect{220, 0, 640, 100}));

    auto top = Banner::Create("top", Size::Standard(), Position::Top);
    top->Load();
    Play(1.0);
    EXPECT_EQ(strip(), (ui::Rect{220, 1820, 640, 100}));  // the newest takes the strip
    top->Destroy();
    EXPECT_EQ(strip(), ui::Rect{});

    bottom->Load();  // and again, for a banner dropped by the game
    Play(1.0);
    EXPECT_EQ(strip(), (ui::Rect{220, 0, 640, 100}));
    bottom.reset();
    Play(0.1);
    EXPECT_EQ(strip(), ui::Rect{});

    Settings none = Fixed();
    none.For(Kind::Banner).fill = 0;
    Service::Configure(none);
    auto unfilled = Banner::Create("unfilled");
    unfilled->Load();
    Play(2.0);
    EXPECT_EQ(strip(), ui::Rect{});
    Screen::SetSize(540, 960);
}

// The engine's pause notification (a window's focus, a script's "app" events) reaches the
// game in the next frame, once per change.
TEST_F(AdsService, AppStateChangesArriveOnceEachThroughTheQueue) {
    std::vector<std::string> heard;
    Service::AppStateChanged().Add([&](const AppState& s) {
        heard.push_back(std::to_string(Time::frameCount()) + " " + std::string(AppStateName(s)));
    });
    Play(0.1);
    AppEvents::NotifyPause(true);
    AppEvents::NotifyPause(true);
    EXPECT_TRUE(heard.empty());
    Play(0.5);
    AppEvents::NotifyPause(false);
    AppEvents::NotifyPause(false);
    Play(0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"7 Background", "37 Foreground"}));
}

// A pending answer keeps its advertisement alive (the game may already have replaced it);
// a destroyed advertisement hears nothing more.
TEST_F(AdsService, ReplacedAdStillHearsItsLoadButADestroyedOneHearsNothing) {
    Service::Configure(Fixed());
    auto first = Rewarded::Create("first");
    Watch(*first, "first");
    first->Load();
    first = Rewarded::Create("second");
    Watch(*first, "second");
    first->Load();
    first->Destroy();
    first->Load();  // ignored once destroyed
    Play(1.5);
    EXPECT_EQ(Log(), "60 first loaded\n");
}

TEST_F(AdsService, InitializeCompletesAfterItsLatency) {
    Service::Configure(Fixed());
    int frame = -1;
    Service::Initialize([&] { frame = Time::frameCount(); });
    EXPECT_FALSE(Service::IsInitialized());
    Play(1.0);
    EXPECT_EQ(frame, 30);
    EXPECT_TRUE(Service::IsInitialized());
}

// Random fills, latencies and values repeat for a seed, and change with it.
TEST_F(AdsService, SameSeedRepeatsTheSameAnswers) {
    auto run = [&](uint32_t seed) {
        SetUp();
        log.clear();
        Settings s = Fixed();
        s.seed = seed;
        for (KindSettings& k : s.kinds) {
            k.fill = 0.5;
            k.latency = {0.1, 1.5};
            k.value = {0.001, 0.01};
        }
        Service::Configure(s);
        std::vector<std::shared_ptr<Ad>> ads;
        for (int i = 0; i < 40; ++i) {
            std::shared_ptr<Ad> ad;
            switch (i % 3) {
                case 0:
                    ad = Interstitial::Create("i" + std::to_string(i));
                    break;
                case 1:
                    ad = Rewarded::Create("r" + std::to_string(i));
                    break;
                default:
                    ad = Banner::Create("b" + std::to_string(i));
                    break;
            }
            Watch(*ad, ad->UnitId());
            ad->Load();
            ads.push_back(ad);
            Runtime::Run(3);
        }
        Play(2.0);
        return Log();
    };
    const std::string first = run(9);
    EXPECT_NE(first.find("failed"), std::string::npos);
    EXPECT_NE(first.find("loaded"), std::string::npos);
    EXPECT_EQ(run(9), first);
    EXPECT_NE(run(10), first);
}

// Loads under way when the runtime goes are dropped with it; the next runtime starts clean.
TEST_F(AdsService, ResetDropsLoadsUnderWay) {
    Service::Configure(Fixed());
    auto inter = Interstitial::Create("i");
    Watch(*inter, "i");
    inter->Load();
    Play(0.5);
    Runtime::Reset();
    Service::Configure(Fixed());
    Play(1.0);
    EXPECT_EQ(Log(), "");
    inter->Load();
    Play(1.0);
    EXPECT_EQ(Log(), "120 i loaded\n");
}

}  // namespace AdsTest

namespace AdsTest {

// The service runs at the start of every frame: waiting loads, a countdown on screen and a
// banner cost no heap allocation from one frame to the next (labels change once a second).
TEST_F(AdsService, FramesWithLoadsWaitingAndAnAdOnScreenAllocateNothing) {
    Settings s = Fixed();
    s.For(Kind::Rewarded).latency = Range::Fixed(30);
    s.For(Kind::Interstitial).duration = 20;
    Service::Configure(s);
    auto banner = Banner::Create("b");
    auto inter = Interstitial::Create("i");
    auto slow = Rewarded::Create("r");
    banner->Load();
    inter->Load();
    slow->Load();
    Play(1.0);
    inter->Show();
    Play(1.1);  // the presentation's events are out; the countdown reads 19 throughout
    TestSupport::AllocationScope scope;
    Runtime::Run(50);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(Label(kCountdown), "19");
    EXPECT_TRUE(slow->IsLoading());
    EXPECT_TRUE(Service::IsShowingFullScreen());
}

}  // namespace AdsTest
