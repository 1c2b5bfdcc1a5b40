// The advertising placeholders in the window: the banner strip at the bottom, the
// full-screen cover over the game, and its close button under a real mouse click.

#include <gtest/gtest.h>

#include "SceneKit.h"
#include "engine/Input.h"
#include "engine/ads/Banner.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/ads/Service.h"
#include "engine/ui/EventSystem.h"

namespace WindowTests {
namespace {

class AdsOverlay : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        AddCamera({0, 10, -10}, {45, 0, 0});
        Ads::Settings s;
        s.seed = 1;
        for (Ads::KindSettings& k : s.kinds)
            k.latency = Ads::Range::Fixed(0.1);
        Ads::Service::Configure(s);
        Ads::Service::SetCloseAtEnd(false);  // as for a player
        ui::EventSystem::Current();
    }
    // Pixels in a screen rectangle that differ from the backdrop.
    static int Ink(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Distance(Window::ReadPixel(x, y), kBackground) > 0.15f;
        return n;
    }
};

TEST_F(AdsOverlay, BannerStripAndFullScreenCoverDrawAndTheCoverClosesOnAClick) {
    auto banner = Ads::Banner::Create("banner-unit");
    banner->Load();
    Frames(10);
    // 320 × 50 centred at the bottom of the 540 × 960 window: x 110..430, y 0..50.
    EXPECT_LT(Distance(Window::ReadPixel(120, 5), Color::Hex(0xe9edf3)), 0.05f);
    EXPECT_LT(Distance(Window::ReadPixel(420, 45), Color::Hex(0xe9edf3)), 0.05f);
    EXPECT_EQ(Ink(0, 0, 105, 60) + Ink(435, 0, 540, 60) + Ink(110, 55, 430, 120), 0);
    EXPECT_GT(Ink(150, 10, 400, 40), 100) << "the strip's label";

    auto inter = Ads::Interstitial::Create("interstitial-unit");
    inter->Load();
    Frames(10);
    inter->Show();
    Frames(2);
    // Opaque over everything, banner included, with the title on its card.
    for (auto [x, y] : {std::pair{5, 5}, {535, 5}, {5, 955}, {270, 20}, {270, 880}})
        EXPECT_LT(Distance(Window::ReadPixel(x, y), Color::Hex(0x14171f)), 0.03f) << x << "," << y;
    int white = 0;
    for (int y = 620; y < 700; ++y)
        for (int x = 60; x < 480; ++x)
            white += Window::ReadPixel(x, y).r > 0.9f;
    EXPECT_GT(white, 500) << "\"Advertisement\" in large white letters";

    // The close button: 150 × 64 at 20 px from the top-right corner.
    const Vec2 close{540 - 20 - 75, 960 - 20 - 32};
    EXPECT_LT(
        Distance(Window::ReadPixel(int(close.x) - 50, int(close.y) - 20), Color::Hex(0x4a5270)),
        0.1f);
    InputFeed::MouseMove(close);
    InputFeed::MouseButton(0, true);
    Frames();
    InputFeed::MouseButton(0, false);
    Frames(2);
    EXPECT_FALSE(Ads::Service::IsShowingFullScreen());
    EXPECT_LT(Distance(Window::ReadPixel(270, 480), kBackground), 0.05f);
    EXPECT_LT(Distance(Window::ReadPixel(120, 5), Color::Hex(0xe9edf3)), 0.05f) << "banner stays";
}

}  // namespace
}  // namespace WindowTests
