// The end-of-game screen's buttons: the progress they store, the level that loads next, and
// the more-time button after a loss.

#include "PlayFixture.h"
#include "engine/DelayedCalls.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/states/GameUnloadState.h"
#include "shell/LevelManager.h"
#include "shell/MyReferenceMenu.h"
#include "ui/EndGameHud.h"

namespace {

using TestSupport::GameHarness;

class EndGame : public TestSupport::PlayFixture {
  protected:
    // A hide game on the level of the menu that ends as asked: won by a short play time
    // run out, lost by a catch.
    void PlayHideGame(bool win) {
        if (win) Level().Duration = 0.5f;
        Press(kHide);
        if (!win) {
            game.Seconds(3.5f);
            Manager().Kill(&Unit(1));
        }
        ASSERT_TRUE(RunUntil([] { return Ended(); }, 6));
        ASSERT_EQ(EndedWon(), win);
    }
    static std::string Stored() { return Engine::Preferences::GetString("model"); }
    static int LastOpen() { return Engine::Preferences::GetInt("LastOpen"); }
    static std::string LoadedLevel() { return Engine::SceneManager::GetSceneAt(1).Name(); }
};

TEST_F(EndGame, TheMainButtonStoresTheProgressAndLoadsTheLevelItNames) {
    const int last = Engine::SceneManager::SceneCountInBuildSettings() - 1;
    struct Case {
        const char* name;
        int level, lastOpen;
        bool win;
        const char* stored;  // empty: no record
        int lastOpenAfter;
        const char* next;
    } cases[] = {
        {"a win opens the next level", 1, 0, true, "{\"Level\":2}", 2, "Level2"},
        {"a win below the highest opened keeps it", 1, 3, true, "{\"Level\":2}", 3, "Level2"},
        {"a loss replays the level", 2, 2, false, "{\"Level\":2}", 2, "Level2"},
        // Past the last level play starts again at level 1; every level stays open.
        {"a win on the last level deletes the record", last, last, true, "", last + 1, "Level1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness fresh;
        StartOn(c.level, c.lastOpen);
        PlayHideGame(c.win);
        Press(kMain);
        // A second quick press finds the button disconnected (or the screen already gone).
        EXPECT_EQ(View().EndGameHud->BtnRestart->onClick.ListenerCount(), 0u);
        Engine::ui::ClickButtonByPath(kMain);
        ASSERT_TRUE(game.RunToMenu());
        EXPECT_EQ(GameHarness::Count("RefreshNextLevel"), 1);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(LastOpen(), c.lastOpenAfter);
        EXPECT_EQ(LoadedLevel(), c.next);
    }
}

TEST_F(EndGame, AfterALossTheRestartWaitsAFifthOfASecond) {
    StartOn(1);
    PlayHideGame(false);
    Press(kMain);
    EXPECT_EQ(GameHarness::Count("RefreshNextLevel"), 0);
    game.Seconds(0.15f);
    EXPECT_EQ(GameHarness::Count("RefreshNextLevel"), 0);
    game.Seconds(0.1f);
    EXPECT_EQ(GameHarness::Count("RefreshNextLevel"), 1);
}

TEST_F(EndGame, HomeAfterAWinAlsoAdvancesButBringsTheMainMenuBack) {
    StartOn(1);
    // A level chosen from the window shows the second menu panel from then on.
    PressLevel("MenuHud", 2);
    ASSERT_TRUE(game.RunToMenu());
    Game::LevelManager& menu = *Game::LevelManager::obj;
    EXPECT_FALSE(menu.showMenu);
    EXPECT_FALSE(menu.currentMenu->ActiveSelf());
    EXPECT_TRUE(menu.secondsMenu->ActiveSelf());

    PlayHideGame(true);
    Press(kHome);
    ASSERT_TRUE(game.RunToMenu());
    EXPECT_EQ(GameHarness::Count("OnHome"), 1);
    EXPECT_EQ(Stored(), "{\"Level\":3}");
    EXPECT_TRUE(menu.showMenu);
    EXPECT_TRUE(menu.currentMenu->ActiveSelf());
    EXPECT_FALSE(menu.secondsMenu->ActiveSelf());
}

TEST_F(EndGame, TheEndButtonsAreConnectedAgainAfterTheScreenShowsEvenWhenEnabledTwiceQuickly) {
    StartOn(1);
    Engine::GameObject& screen = View().EndGameHud->GetGameObject();
    // Shown before any game has ended: nothing to connect.
    screen.SetActive(true);
    game.Seconds(0.2f);
    EXPECT_EQ(GameHarness::Problems().back(), "MyScriptRefreshSubscriptuionElse");
    screen.SetActive(false);

    PlayHideGame(false);
    Game::UI::EndGameHud& hud = *View().EndGameHud;
    screen.SetActive(false);
    screen.SetActive(true);
    game.Seconds(0.05f);
    screen.SetActive(false);
    screen.SetActive(true);
    game.Seconds(0.2f);
    long reconnected = 0;
    for (const std::string& p : GameHarness::Problems())
        reconnected += p == "MyScriptRefreshSubscriptuion";
    EXPECT_EQ(reconnected, 3) << "once as the screen showed and twice after";
    EXPECT_EQ(hud.BtnRestart->onClick.ListenerCount(), 1u);
    EXPECT_EQ(hud.BtnHome->onClick.ListenerCount(), 1u);
}

}  // namespace
