// Between games the bot presses what a person would, a moment after each screen comes up.

#include <gtest/gtest.h>

#include <string>

#include "bots/ButtonPaths.h"
#include "bots/MenuPlayer.h"

namespace {
using Bots::Panel;
using Bots::Role;
using Bots::ScreenView;
namespace Buttons = Bots::Buttons;

ScreenView Screen(float time, Panel panel, std::initializer_list<std::string_view> buttons) {
    ScreenView v;
    v.time = time;
    v.panel = panel;
    for (std::string_view b : buttons)
        v.buttons.emplace_back(b);
    return v;
}

TEST(MenuPlayer, PressesEachScreensButtonOnceItHasTakenItIn) {
    struct {
        Role role;
        Panel panel;
        std::string_view button;
    } cases[] = {
        {Role::Hide, Panel::Menu, Buttons::kHide},
        {Role::Seek, Panel::Menu, Buttons::kSeek},
        {Role::Hide, Panel::EndOfGame, Buttons::kGoOn},
        {Role::Seek, Panel::LevelWindow, Buttons::kCloseLevels},
        {Role::Hide, Panel::Advertisement, Buttons::kCloseAdvertisement},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button));
        Bots::MenuPlayer menu(c.role, 0.5f);
        const auto all = {Buttons::kHide, Buttons::kSeek, Buttons::kGoOn, Buttons::kCloseLevels,
                          Buttons::kCloseAdvertisement};
        EXPECT_EQ(menu.Press(Screen(1.0f, Panel::None, all)), "");
        EXPECT_EQ(menu.Press(Screen(1.1f, c.panel, all)), "");
        EXPECT_EQ(menu.Press(Screen(1.5f, c.panel, all)), "");
        EXPECT_EQ(menu.Press(Screen(1.65f, c.panel, all)), c.button);
        // A press that did not take is tried again, but not at once.
        EXPECT_EQ(menu.Press(Screen(1.7f, c.panel, all)), "");
        EXPECT_EQ(menu.Press(Screen(3.7f, c.panel, all)), c.button);
    }
}

TEST(MenuPlayer, WaitsOutWhatHasNothingToPress) {
    Bots::MenuPlayer menu(Role::Hide, 0.2f);
    // The start-up cover (no close button yet), the menu's buttons not pressable yet, a game.
    for (float t = 0; t < 3; t += 0.1f)
        EXPECT_EQ(menu.Press(Screen(t, Panel::Advertisement, {})), "");
    for (float t = 3; t < 5; t += 0.1f)
        EXPECT_EQ(menu.Press(Screen(t, Panel::Menu, {Buttons::kSeek})), "");
    for (float t = 5; t < 7; t += 0.1f)
        EXPECT_EQ(menu.Press(Screen(t, Panel::Game, {Buttons::kGoOn})), "");
}

}  // namespace
