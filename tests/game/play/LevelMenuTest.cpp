// The level-selection menu: which buttons are open, what choosing one stores, and that a
// chosen level is played whatever its lock shows.

#include "PlayFixture.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "shell/LevelManager.h"
#include "shell/LevelsWindow.h"
#include "shell/SelectLevel.h"

namespace {

using TestSupport::GameHarness;

class LevelMenu : public TestSupport::PlayFixture {
  protected:
    static Game::LevelManager& Menu() { return *Game::LevelManager::obj; }
    // Per button in order: 'o' open with its number shown, 'x' locked without it.
    static std::string Locks() {
        std::string out;
        for (const auto& ref : Menu().levels) {
            const Game::SelectLevel& b = *ref;
            const bool open = b.image->Sprite() == Menu().spriteUnlock;
            const bool number = b.level->GetGameObject().ActiveSelf();
            out += open && number ? 'o' : !open && !number ? 'x' : '?';
            EXPECT_EQ(b.level->GetText(), std::to_string(b.id));
        }
        return out;
    }
};

// The locks the level window should show: open up to `opened`, locked after.
std::string Opened(int opened) {
    const int levels = Engine::SceneManager::SceneCountInBuildSettings() - 1;
    std::string out;
    for (int level = 1; level <= levels; ++level)
        out += level <= std::max(1, opened) ? 'o' : 'x';
    return out;
}

TEST_F(LevelMenu, OpensTheFirstLevelAlwaysAndEveryLevelUpToTheHighestOpened) {
    struct Case {
        int lastOpen;  // -1: none stored
        int opened;
    } cases[] = {{-1, 1}, {1, 1}, {2, 2}, {7, 7}, {99, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastOpen);
        GameHarness fresh;
        StartOn(1, c.lastOpen);
        Press("Canvas/MenuHud/BtnLevels");
        EXPECT_EQ(Locks(), Opened(c.opened));
    }
}

TEST_F(LevelMenu, ChoosingALevelStoresItRaisesTheHighestOpenedAndShowsTheSecondPanel) {
    StartOn(1, 2);
    Press("Canvas/MenuHud/BtnLevels");
    ASSERT_EQ(Locks(), Opened(2));
    // The lock is only shown: level 3 can be chosen all the same.
    ASSERT_TRUE(Engine::ui::ClickButtonByPath("Canvas/LevelsMenu/Window/Card/Grid/Slot3/Level"));
    EXPECT_EQ(Engine::Preferences::GetString("model"), "{\"Level\":3}");
    EXPECT_EQ(Engine::Preferences::GetInt("LastOpen"), 3);
    EXPECT_EQ(Locks(), Opened(3)) << "the same choice's refresh shows the new level open";
    EXPECT_EQ(Engine::Preferences::GetInt(Game::SelectLevel::kNoShowMenuLevelKey), 0)
        << "stored as 1, then as 0 by the refresh";
    EXPECT_GE(GameHarness::IndexOf("SoExecutat", GameHarness::IndexOf("Select")), 0);
    EXPECT_FALSE(Menu().showMenu);
    EXPECT_TRUE(Menu().secondsMenu->ActiveSelf());
    EXPECT_FALSE(Menu().currentMenu->ActiveSelf());
    EXPECT_FALSE(Game::LevelsWindow::obj->IsOpen());
    ASSERT_TRUE(game.RunToMenu());
    EXPECT_EQ(Engine::SceneManager::GetSceneAt(1).Name(), "Level3");

    // A lower level leaves the highest opened where it is.
    PressLevel("MenuHud", 2);
    EXPECT_EQ(Engine::Preferences::GetString("model"), "{\"Level\":2}");
    EXPECT_EQ(Engine::Preferences::GetInt("LastOpen"), 3);
}

}  // namespace
