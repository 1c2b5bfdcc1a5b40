// Loads are answered on the service's worker thread; the game must hear about them only on
// the main thread. Run under the thread sanitizer too (the tsan preset), which checks that
// nothing the two threads share is touched without the queue's lock.

#include <thread>

#include "AdsFixture.h"

namespace AdsTest {

class AdsThreads : public AdsFixture {};

TEST_F(AdsThreads, CallbacksRaisedOnTheWorkerReachTheGameOnlyOnTheMainThread) {
    Settings s = Fixed();
    for (KindSettings& k : s.kinds) {
        k.fill = 0.7;
        k.latency = {0, 0.2};
        k.duration = 0.2;
    }
    Service::Configure(s);
    const std::thread::id main = std::this_thread::get_id();
    int heard = 0, elsewhere = 0;
    auto check = [&] {
        ++heard;
        if (std::this_thread::get_id() != main) ++elsewhere;
    };
    std::vector<std::shared_ptr<Ad>> ads;
    int completions = 0;
    for (int round = 0; round < 50; ++round) {
        auto inter = Interstitial::Create("i");
        inter->onLoaded.Add([&, inter = inter.get()] {
            check();
            inter->Show();  // presentations post from the main thread into the same queue
        });
        inter->onLoadFailed.Add([&](const Error&) { check(); });
        inter->onDismissed.Add(check);
        inter->Load();
        auto banner = Banner::Create("b");
        banner->onLoaded.Add(check);
        banner->onLoadFailed.Add([&](const Error&) { check(); });
        banner->Load();
        AppOpen::Load("o", Orientation::Portrait,
                      [&](std::shared_ptr<AppOpen>, std::optional<Error>) {
                          check();
                          ++completions;
                      });
        ads.push_back(inter);
        ads.push_back(banner);
        Runtime::Step();
    }
    Play(30);
    EXPECT_EQ(completions, 50);
    EXPECT_GE(heard, 150);
    EXPECT_EQ(elsewhere, 0);
}

}  // namespace AdsTest
