// Advertisements kept ready by the service: one the game drops is made again as a new one,
// and nothing of the old (a weak pointer, its handlers, its state, its completion) reaches
// the new one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/AdsSystem.h"
#include "support/AllocationCounter.h"

namespace AdsTest {
namespace {

class AdPoolTest : public AdsFixture {
  protected:
    static size_t Ready(Kind kind) { return AdsSystem::Get().Pool().Ready(kind); }
};

TEST_F(AdPoolTest, ADroppedAdComesBackAsANewOneThatNothingOfTheOldReaches) {
    Service::Configure(Fixed());
    auto sentinel = std::make_shared<int>(0);
    auto old = Rewarded::Create("old");
    Watch(*old, "old");
    old->onLoaded.Add([sentinel] {});
    old->Load();
    Play(1.1);
    ASSERT_TRUE(old->IsLoaded());
    const Ad* place = old.get();
    const std::weak_ptr<Rewarded> stale = old;
    old.reset();
    EXPECT_TRUE(stale.expired());
    EXPECT_EQ(sentinel.use_count(), 1) << "its handlers went with it";

    auto fresh = Rewarded::Create("fresh");
    ASSERT_EQ(fresh.get(), place) << "the kept one was handed out again";
    EXPECT_TRUE(stale.expired());
    EXPECT_EQ(stale.lock(), nullptr);
    EXPECT_EQ(fresh->UnitId(), "fresh");
    EXPECT_FALSE(fresh->IsLoaded());
    EXPECT_FALSE(fresh->IsLoading());
    EXPECT_EQ(fresh->onLoaded.Count() + fresh->onRewardEarned.Count() + fresh->onClosed.Count(),
              0u);
    Watch(*fresh, "fresh");
    fresh->Load();
    Play(1.0);
    EXPECT_EQ(Log(), "60 old loaded\n126 fresh loaded\n");
}

// A load under way keeps its advertisement, so it is not handed out before its answer; a
// destroyed one comes back able to load; a completion is not heard again by a later holder.
TEST_F(AdPoolTest, AnAdIsHandedOutAgainOnlyOnceNothingHoldsIt) {
    Settings s = Fixed();
    s.For(Kind::Interstitial).fill = 0;
    Service::Configure(s);
    auto loading = Interstitial::Create("loading");
    loading->Load();
    const Ad* held = loading.get();
    loading.reset();
    auto other = Interstitial::Create("other");
    EXPECT_NE(other.get(), held);
    other->Destroy();
    const Ad* destroyed = other.get();
    other.reset();
    auto again = Interstitial::Create("again");
    EXPECT_EQ(again.get(), destroyed) << "the last one back is the first out";
    EXPECT_FALSE(again->IsDestroyed());
    again.reset();

    int completions = 0;
    Interstitial::Load("first", [&](std::shared_ptr<Interstitial>, std::optional<Error> error) {
        ++completions;
        EXPECT_TRUE(error.has_value());
    });
    Play(1.1);
    EXPECT_EQ(completions, 1);
    auto next = Interstitial::Create("next");
    Watch(*next, "next");
    next->Load();
    Play(1.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Log(), "126 next failed: No fill.\n");
}

// More at once than are kept ready: the heap serves the rest, and what comes back beyond
// the kept number is destroyed rather than kept.
TEST_F(AdPoolTest, MoreAdsAtOnceThanKeptReady) {
    Service::Configure(Fixed());
    const size_t kept = Ready(Kind::Banner);
    ASSERT_GT(kept, 0u);
    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::weak_ptr<Banner>> watched;
    for (size_t i = 0; i < kept + 3; ++i) {
        banners.push_back(Banner::Create("b" + std::to_string(i)));
        watched.push_back(banners.back());
    }
    EXPECT_EQ(Ready(Kind::Banner), 0u);
    for (size_t i = 0; i < banners.size(); ++i)
        EXPECT_EQ(banners[i]->UnitId(), "b" + std::to_string(i));
    banners.clear();
    EXPECT_EQ(Ready(Kind::Banner), kept);
    for (const auto& w : watched)
        EXPECT_TRUE(w.expired());
    EXPECT_EQ(Ready(Kind::Interstitial), kept) << "each kind keeps its own";
}

// Making, asking for and dropping advertisements of every kind in a running game, with
// handlers and a completion that capture little, touches no heap.
TEST_F(AdPoolTest, MakingAskingAndDroppingTouchNoHeap) {
    Service::Configure(Fixed());
    int heard = 0;
    // The first round also builds the banner's strip on screen.
    std::optional<TestSupport::AllocationScope> scope;
    for (int round = 0; round < 4; ++round) {
        if (round == 1) scope.emplace();
        auto banner = Banner::Create("a-unit-identifier-longer-than-a-short-string");
        auto inter = Interstitial::Create("a-unit-identifier-longer-than-a-short-string");
        auto rewarded = Rewarded::Create("a-unit-identifier-longer-than-a-short-string");
        inter->onLoaded.Add([&heard] { ++heard; });
        rewarded->onRewardEarned.Add([&heard](const Reward&) { ++heard; });
        AppOpen::Load("a-unit-identifier-longer-than-a-short-string", Orientation::Portrait,
                      [&heard](std::shared_ptr<AppOpen>, std::optional<Error>) { ++heard; });
        banner->Load();
        inter->Load();
        rewarded->Load();
        Play(1.1);
    }
    EXPECT_EQ(scope->Count(), 0u);
    EXPECT_EQ(heard, 8);
}

}  // namespace
}  // namespace AdsTest
