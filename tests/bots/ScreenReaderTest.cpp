// What the bots are shown is what the screen shows: units drawn in the camera's view (none
// of the seek game's unseen hiders), the player's own marked, the radars on the floor, and
// only the buttons a finger could press.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bots/ButtonPaths.h"
#include "bots/ScreenReader.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Screen.h"
#include "engine/ui/ClickByPath.h"
#include "game/GameStartBehaviour.h"
#include "game/model/LevelView.h"
#include "support/GameHarness.h"
#include "units/UnitView.h"

namespace {
using Bots::Panel;
using Bots::ScreenView;
namespace Buttons = Bots::Buttons;

// Each test gets its own harness. The model is written to the preferences before StartShell, so
// the shell comes up with it already stored.
class ScreenReader : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Preferences::SetString("model", "{\"Level\":1}");
        game.StartShell();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the menu.
        ASSERT_TRUE(game.RunToMenu());
    }
    ScreenView Read() {
        ScreenView v;
        Bots::ScreenReader::Read(v);
        return v;
    }
    // Frames until the screen shows `panel` with `button` pressable, ten seconds at most.
    bool WaitFor(Panel panel, std::string_view button) {
        // The 600 frames are the ten seconds at 60 a second. The screen is read before each step,
        // so a panel already up returns at once with no frame run.
        for (int f = 0; f < 600; ++f) {
            const ScreenView v = Read();
            if (v.panel == panel && v.HasButton(button)) return true;
            game.Frames(1);
        }
        return false;
    }
    static const Game::LevelView& Level() {
        return *Game::GameStartBehaviour::obj->Context()->Get<Game::LevelView>();
    }
    // Units are matched by place alone, within 0.001, so two standing on the same spot would count
    // as one another.
    static bool Listed(const ScreenView& v, const Game::UnitView& unit) {
        return std::any_of(v.units.begin(), v.units.end(), [&](const Bots::SeenUnit& u) {
            return Engine::Vec2::Distance(u.position, unit.Position()) < 1e-3f;
        });
    }
    static bool OnScreen(const Game::UnitView& unit) {
        const Engine::Vec3 p = Engine::Camera::Main()->WorldToScreenPoint(
            unit.GetGameObject().GetTransform().Position() + Engine::Vec3{0, 0.9f, 0});
        // A point behind the camera can still land within the screen's width and height, so its
        // depth has to be positive too. The edges themselves count as on screen.
        return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= Engine::Screen::width() &&
               p.y <= Engine::Screen::height();
    }

    TestSupport::GameHarness game;
};

TEST_F(ScreenReader, TheMenuShowsTheWholeLevelAndItsButtonsOnceNothingCoversThem) {
    ASSERT_TRUE(WaitFor(Panel::Menu, Buttons::kHide));
    const ScreenView v = Read();
    EXPECT_TRUE(v.HasButton(Buttons::kSeek));
    EXPECT_FALSE(v.HasButton(Buttons::kGoOn));
    EXPECT_NE(v.levelId, 0u);
    ASSERT_EQ(v.units.size(), Level().Units.size());
    // No side is chosen yet in the menu, so no unit is marked as the player's, though one is
    // already the seeker.
    EXPECT_EQ(std::count_if(v.units.begin(), v.units.end(), [](auto& u) { return u.mine; }), 0);
    EXPECT_EQ(std::count_if(v.units.begin(), v.units.end(), [](auto& u) { return u.seeker; }), 1);
    EXPECT_FALSE(v.coins.empty());
    EXPECT_FALSE(v.doors.empty());
}

TEST_F(ScreenReader, AHideGameShowsThePlayersUnitTheSeekerAndItsConeAndNothingOffTheScreen) {
    ASSERT_TRUE(WaitFor(Panel::Menu, Buttons::kHide));
    ASSERT_TRUE(Engine::ui::ClickButtonByPath(Buttons::kHide));
    game.Seconds(6);
    const ScreenView v = Read();
    EXPECT_EQ(v.panel, Panel::Game);
    const Bots::SeenUnit* mine = v.Mine();
    ASSERT_NE(mine, nullptr);
    EXPECT_LT(Engine::Vec2::Distance(mine->position, Level().Units[1]->Position()), 1e-3f);
    // The comparison works both ways: a unit in view must be listed, and one out of view must not
    // be.
    for (const auto& ref : Level().Units)
        EXPECT_EQ(Listed(v, *ref), OnScreen(*ref));
    const Game::UnitView& seeker = *Level().Units[0];
    // After six seconds the seeker may be out of view, so its cones are checked only when it is
    // listed.
    if (Listed(v, seeker)) {
        // Its cone and circle lie on the floor from where it stands.
        ASSERT_EQ(v.cones.size(), 2u);
        EXPECT_LT(Engine::Vec2::Distance(v.cones[1].apex, seeker.Position()), 0.5f);
        EXPECT_TRUE(v.cones[1].closed);
    }
}

TEST_F(ScreenReader, ASeekGameShowsNoHiderOnceTheyAreUnseen) {
    ASSERT_TRUE(WaitFor(Panel::Menu, Buttons::kSeek));
    ASSERT_TRUE(Engine::ui::ClickButtonByPath(Buttons::kSeek));
    game.Seconds(5);
    const ScreenView v = Read();
    // An empty list would pass this loop; the check of Mine() after it rules that out.
    for (const Bots::SeenUnit& u : v.units)
        EXPECT_TRUE(u.mine || u.caught) << u.position.x;
    ASSERT_NE(v.Mine(), nullptr);
    EXPECT_TRUE(v.Mine()->seeker);
    EXPECT_FALSE(v.HasButton(Buttons::kHide)) << "the menu's buttons are gone with the menu";
}

}  // namespace
