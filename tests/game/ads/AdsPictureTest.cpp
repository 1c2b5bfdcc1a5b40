// The advertisements as a player sees them, drawn by the real renderer (SDL's offscreen
// driver): the start-up cover, the banner strip under the menu, and the interstitial over a
// won game's end.

#include "AdsFixture.h"
#include "engine/Window.h"
#include "engine/ui/UIRect.h"
#include "support/Pictures.h"

namespace AdsGameTest {
namespace {

using Engine::Color;
using Engine::ui::Rect;
using TestSupport::Blue;
using TestSupport::Green;
using TestSupport::Yellow;

class AdsPicture : public AdsGame {
  protected:
    void SetUp() override {
        TestSupport::OpenPictureWindow();
        Service::SetCloseAtEnd(false);  // as in a window: the player closes what is shown
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::Window::Close();
    }
    static Rect RectAt(std::string_view path) {
        Engine::GameObject* go = Engine::FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<Engine::ui::UIRect>()->ScreenRect() : Rect{};
    }
    static Color FaceAt(std::string_view path) {
        const Rect r = RectAt(path);
        return Engine::Window::ReadPixel(int(r.x + r.width * 0.1f), int(r.y + r.height * 0.45f));
    }
    static int Count(const Rect& r, bool (*is)(Color)) {
        int n = 0;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x)
                n += is(Engine::Window::ReadPixel(x, y));
        return n;
    }
};

TEST_F(AdsPicture, TheCoverGoesWithTheFirstAppOpenAndTheBannerSitsUnderTheMenu) {
    Engine::Ads::Settings s = Network();
    AppOpenOf(s).latency = Engine::Ads::Range::Fixed(1.5);
    AppOpenOf(s).duration = 0.2;
    Start(s);
    game.Frames(2);
    EXPECT_FALSE(Green(FaceAt(kHide))) << "the cover hides the menu";
    EXPECT_GT(Count(RectAt("Canvas/StartCover/Title"), Yellow), 1500) << "under its title";

    ASSERT_TRUE(RunUntil([] { return AdShowing(); }, 3));
    EXPECT_FALSE(CoverUp());
    game.Frames(20);  // shown to its end, waiting to be closed
    CloseAd();
    game.Frames(2);
    EXPECT_TRUE(Green(FaceAt(kHide))) << "the menu, once the advertisement is closed";

    // The strip: 320 × 50 at the bottom's middle (the window is the reference 540 × 960),
    // in its light colour, with the menu's lowest button above it.
    const Rect strip = RectAt(Service::kBannerPath);
    EXPECT_NEAR(strip.x, 110, 1);
    EXPECT_NEAR(strip.y, 0, 1);
    EXPECT_NEAR(strip.width, 320, 1);
    EXPECT_NEAR(strip.height, 50, 1);
    const Color look = Engine::Window::ReadPixel(int(strip.x + 70), int(strip.y + 8));
    EXPECT_GT(look.r + look.g + look.b, 2.4f);
    const Rect levels = RectAt("Canvas/MenuHud/BtnLevels");
    EXPECT_GE(levels.y, strip.yMax());
    EXPECT_TRUE(Blue(FaceAt("Canvas/MenuHud/BtnLevels")));
}

TEST_F(AdsPicture, AWonGamesInterstitialCoversItsEndUntilClosed) {
    Engine::Ads::Settings s = Network();
    AppOpenOf(s).fill = 0;
    Start(s);
    GameHarness::PassStartCover();
    ASSERT_TRUE(RunUntil([] { return Ads().interstitial && Ads().interstitial->IsLoaded(); }, 2));
    Press(kHide);
    Model().IsTimeOut = true;  // outlasted: won at the next second's check
    ASSERT_TRUE(RunUntil([] { return Ended(); }, 1.1f));
    ASSERT_TRUE(AdShowing());
    game.Frames(2);
    EXPECT_FALSE(Green(FaceAt(kMain))) << "Next lies under the advertisement";
    CloseAd();
    game.Frames(1);
    EXPECT_TRUE(Green(FaceAt(kMain)));
}

}  // namespace
}  // namespace AdsGameTest
