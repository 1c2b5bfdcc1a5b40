// The two world HUDs: the row of caught hiders (slots, lit icons in the mode's colour, the
// one-left label) and the arrow at the screen's edge towards an off-screen seeker.

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "game/world/WorldFixture.h"
#include "ui/RadarHudMediator.h"
#include "ui/UnitsHolderHud.h"

namespace {
using Engine::Vec2;
using Engine::Vec3;
using Game::UI::RadarHudMediator;
using Game::UI::UnitsHolderHud;

class UnitsHolder : public TestSupport::WorldFixture {
  protected:
    static UnitsHolderHud& Row() { return *View().UnitsHolderHud; }
    // Lit icons of a colour, slots shown, and whether the label shows.
    static int Lit(const char* colour) {
        int lit = 0;
        for (int i = 0; i < 8; ++i)
            if (auto* slot = Row().GetTransform().Find("Slot" + std::to_string(i)))
                lit += slot->Find(colour)->GetGameObject().ActiveSelf();
        return lit;
    }
    static int Slots() {
        int shown = 0;
        for (int i = 0; i < 8; ++i)
            shown +=
                Row().GetTransform().Find("Slot" + std::to_string(i))->GetGameObject().ActiveSelf();
        return shown;
    }
    static bool OneLeftShown() {
        return View().GameHud->GetTransform().Find("TxtOnlyOneLeft")->GetGameObject().ActiveSelf();
    }
};

TEST_F(UnitsHolder, ASeekGameLightsAGreenIconPerCatchAndSaysWhenOneHiderIsLeft) {
    Start();
    Press(kSeek);
    // Five units: the seeker and four hiders.
    ASSERT_EQ(Level().Units.size(), 5u);
    EXPECT_EQ(Slots(), 4);
    EXPECT_EQ(Lit("Green"), 0);
    Manager().Kill(&Unit(1));
    Manager().Kill(&Unit(2));
    EXPECT_FALSE(OneLeftShown());
    Manager().Kill(&Unit(3));
    EXPECT_EQ(Lit("Green"), 3);
    EXPECT_EQ(Lit("Yellow"), 0);
    EXPECT_TRUE(OneLeftShown());
    Manager().Rescue(Unit(3));
    EXPECT_EQ(Lit("Green"), 2);
    EXPECT_FALSE(OneLeftShown());
}

TEST_F(UnitsHolder, AHideGameLightsYellowIconsAndNeverTheLabelAndTheNextGameStartsDark) {
    Start();
    NoSeeker();
    Press(kHide);
    for (size_t i = 2; i <= 4; ++i)
        Manager().Kill(&Unit(i));
    EXPECT_EQ(Lit("Yellow"), 3);
    EXPECT_EQ(Lit("Green"), 0);
    EXPECT_FALSE(OneLeftShown()) << "three of four caught, but the player hides";
    PressLevel("GameHud", 1);
    ASSERT_TRUE(game.RunToMenu());
    Press(kSeek);
    EXPECT_EQ(Lit("Yellow"), 0);
    EXPECT_EQ(Lit("Green"), 0);
}

TEST_F(UnitsHolder, MoreHidersThanIconsLightEveryIconAndTheLabelStillCountsThemAll) {
    Start();
    UnitsHolderHud& row = Row();
    row.SwitchToMode(true, 10);
    EXPECT_EQ(Slots(), 8);
    row.SetCount(9);
    EXPECT_EQ(Lit("Green"), 8);
    EXPECT_TRUE(OneLeftShown()) << "9 of 10";
    row.SwitchToMode(false, 3);
    EXPECT_EQ(Slots(), 3);
    EXPECT_EQ(Lit("Green"), 0);
    row.SetCount(2);
    EXPECT_EQ(Lit("Yellow"), 2);
    EXPECT_FALSE(OneLeftShown());
}

struct ArrowCase {
    const char* name;
    Vec2 seeker;
    bool shown;
    Vec2 at;
    float rotation;
};
void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.name;
}

class Arrow : public testing::TestWithParam<ArrowCase> {};

// A 540 × 960 screen and a 60 × 80 arrow: its centre stays within [30, 510] × [40, 920].
TEST_P(Arrow, StandsAtTheEdgeOnTheLineFromTheCentreAndPointsAtTheSeeker) {
    const ArrowCase& c = GetParam();
    RadarHudMediator::Placement p;
    ASSERT_EQ(RadarHudMediator::Place(c.seeker, 540, 960, {30, 40}, {510, 920}, p), c.shown);
    if (!c.shown) return;
    EXPECT_NEAR(p.position.x, c.at.x, 0.05f);
    EXPECT_NEAR(p.position.y, c.at.y, 0.05f);
    EXPECT_NEAR(p.rotation, c.rotation, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Arrow,
    testing::Values(ArrowCase{"AtTheCentre", {270, 480}, false, {}, 0},
                    ArrowCase{"WellInside", {40, 900}, false, {}, 0},
                    ArrowCase{"FarRight", {2000, 480}, true, {510, 480}, -90},
                    ArrowCase{"AboveTheTop", {270, 3000}, true, {270, 920}, 0},
                    ArrowCase{"FarLeft", {-500, 480}, true, {30, 480}, 90},
                    ArrowCase{"BelowTheBottom", {270, -100}, true, {270, 40}, -180},
                    // Inside the screen, within half an arrow of the right edge.
                    ArrowCase{"JustInsideTheEdge", {520, 480}, true, {510, 480}, -90},
                    // Up and right: the line from the centre leaves by the right edge at
                    // y = 840, clamped in by half an arrow.
                    ArrowCase{"UpAndRight", {810, 1200}, true, {510, 840}, -39.81f},
                    // Steeper, past the top right corner: the right edge is tried first and
                    // missed; the top edge is crossed at x = 270 + 330 * 480 / 1020.
                    ArrowCase{"PastTheTopRightCorner", {600, 1500}, true, {425.29f, 920}, -16.76f}),
    [](const testing::TestParamInfo<ArrowCase>& info) { return info.param.name; });

class ArrowInGame : public TestSupport::WorldFixture {};

TEST_F(ArrowInGame, ShowsWhileTheSeekerIsOffTheScreenAndGoesWithTheGame) {
    Start();
    NoSeeker();
    Press(kHide);
    Engine::Transform& arrow = *View().GameHud->TrRadarIcon;
    game.Seconds(1);
    const Engine::Camera& camera = *Engine::Camera::Main();
    // The seeker by the player's hider, in the middle of the view: no arrow.
    const Vec2 player = Unit(1).Position();
    Unit(0).SetPosition({player.x + 0.5f, player.y});
    game.Frames(1);
    EXPECT_FALSE(arrow.GetGameObject().ActiveSelf());
    // Far off to one side: the arrow at that edge of the screen.
    Unit(0).SetPosition({player.x + 40, player.y});
    game.Frames(1);
    ASSERT_TRUE(arrow.GetGameObject().ActiveSelf());
    const Vec3 seen = camera.WorldToScreenPoint(Unit(0).GetTransform().Position());
    ASSERT_GT(seen.x, float(Engine::Screen::width()));
    EXPECT_GT(arrow.Position().x, Engine::Screen::width() * 0.8f);
    EXPECT_LT(arrow.Position().x, float(Engine::Screen::width()));
    PressLevel("GameHud", 1);
    EXPECT_FALSE(arrow.GetGameObject().ActiveSelf());
}

}  // namespace
