/*
 * Runs the whole shell and checks how it starts, changes level and recovers from bad stored data.
 * Most tests build a harness, put preferences in place, start the shell, let frames pass and then
 * read the log, the scenes, the preferences and the menu. The order of state changes is proved
 * from positions in the log, so an added or removed log line can break a test though the game
 * still works. Preferences must be set after the harness is built and before the shell starts, as
 * the start reads them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/Timer.h"
#include "core/injection/Context.h"
#include "engine/Camera.h"
#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/ClickByPath.h"
#include "game/GameStartBehaviour.h"
#include "game/config/GameConfig.h"
#include "game/model/GameModel.h"
#include "game/model/GameView.h"
#include "game/model/LevelView.h"
#include "game/states/GameLoadState.h"
#include "game/states/GameMenuState.h"
#include "game/states/GameState.h"
#include "shell/MenuHud.h"
#include "shell/MyGameManager.h"
#include "support/GameHarness.h"
#include "units/UnitView.h"

using TestSupport::GameHarness;

namespace {
// The pointer is borrowed from the state manager and goes stale with the next change of state, so
// ask again after running frames.
Game::States::GameState* CurrentState() {
    return Game::GameStartBehaviour::obj->gameStatManager->Current();
}
}  // namespace

TEST(StartupTest, StartsThroughInitializeAndLoadIntoTheMenuOverLevelOne) {
    GameHarness game;
    game.StartShell();
    game.Frames(1);
    // The first frame already finds the load state current and the level loading.
    EXPECT_NE(dynamic_cast<Game::States::GameLoadState*>(CurrentState()), nullptr);
    EXPECT_NE(Game::GameStartBehaviour::obj->Context(), nullptr);
    game.Seconds(3);
    auto infos = GameHarness::Infos();
    // Each search begins at the entry found before it, so the positions prove the order and not
    // just the presence of the entries.
    int start = GameHarness::IndexOf("GameStartBehaviour");
    int init = GameHarness::IndexOf("Change state Game.States.GameInitializeState", start);
    int load = GameHarness::IndexOf("Change state Game.States.GameLoadState", init);
    int path = GameHarness::IndexOf("Pathlevels/Level1.json", load);
    int menu = GameHarness::IndexOf("Change state Game.States.GameMenuState", path);
    // Shell components that log as they wake (the advertisement controller, the level menu)
    // come before it.
    ASSERT_GE(start, 0);
    // Neighbouring positions prove that nothing else is logged in between: with the start at entry
    // 4, initialize is 5, load 6, the path 7 and the menu 10.
    EXPECT_EQ(init, start + 1);
    EXPECT_EQ(load, init + 1);
    EXPECT_EQ(path, load + 1);
    // Between them only the advertisement controller's note of the level's arrival.
    ASSERT_EQ(menu, path + 3);
    EXPECT_EQ(infos[path + 1], "OnSceneLoaded: Level1");
    EXPECT_EQ(infos[path + 2], "Scene Index0");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(GameHarness::Problems().empty()) << GameHarness::Problems().front();

    // The shell stays loaded at index 0 and the level is added beside it at index 1.
    ASSERT_EQ(Engine::SceneManager::SceneCount(), 2);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->Name(), "Level1");
    EXPECT_EQ(Engine::Preferences::GetString("SecondsScene"), "Shell")
        << "the shell was active while the level loaded";

    // The level view is installed, its units are listed with the seeker first, and the model
    // holds the nav mesh bounds.
    Injection::Context& ctx = *Game::GameStartBehaviour::obj->Context();
    auto levelView = ctx.Get<Game::LevelView>();
    ASSERT_TRUE(levelView);
    ASSERT_EQ(levelView->Units.size(), 5u);
    EXPECT_EQ(levelView->Units[0]->GetGameObject().Name(), "Seeker");
    EXPECT_EQ(levelView->Coins.size(), 6u);
    EXPECT_EQ(levelView->Doors.size(), 2u);
    // x and y hold the lower limits, z and w the upper ones, so the bounds must reach past -8 to 8
    // and -6 to 6.
    Engine::Vec4 b = ctx.Get<Game::GameModel>()->LevelBounds;
    EXPECT_LT(b.x, -8);
    EXPECT_GT(b.z, 8);
    EXPECT_LT(b.y, -6);
    EXPECT_GT(b.w, 6);
    EXPECT_EQ(ctx.Get<Game::GameModel>()->Level, 1);

    auto view = ctx.Get<Game::GameView>();
    EXPECT_TRUE(view->MenuHud->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->MenuHud->TxtLevelName->GetText(), "Level1");
}

TEST(StartupTest, MenuButtonsChooseTheModeZoomTheCameraAndStartTheGame) {
    struct Case {
        const char* button;
        Game::MyGameManager::EnumMode mode;
        float zoom;
        const char* state;
    };
    // Both modes start from the menu's field of view of 88 and narrow it: seek down to 15, hide
    // down to 60.
    for (const Case& c : {Case{"Canvas/MenuHud/BtnSeek", Game::MyGameManager::EnumMode::seek, 15,
                               "Change state Game.States.GamePlaySeekState"},
                          Case{"Canvas/MenuHud/BtnHide", Game::MyGameManager::EnumMode::Hide, 60,
                               "Change state Game.States.GamePlayHideState"}}) {
        SCOPED_TRACE(c.button);
        GameHarness game;
        game.StartShell();
        game.Seconds(2);
        // Kept from before the click, so that the listeners can still be counted once the menu is
        // hidden.
        auto menu = Game::GameView::obj->MenuHud;
        EXPECT_EQ(menu->BtnHide->onClick.ListenerCount(), 1u);
        EXPECT_EQ(menu->BtnSeek->onClick.ListenerCount(), 1u);
        EXPECT_FLOAT_EQ(Engine::Camera::Main()->FieldOfView(), 88)
            << "the menu zoom is applied at once";
        ASSERT_TRUE(Engine::ui::ClickButtonByPath(c.button));
        EXPECT_EQ(Game::MyGameManager::obj->enummMode, c.mode);
        EXPECT_GE(GameHarness::IndexOf(c.state), 0);
        // The game took the menu down with every listener of both buttons.
        EXPECT_FALSE(menu->GetGameObject().ActiveSelf());
        EXPECT_EQ(menu->BtnHide->onClick.ListenerCount(), 0u);
        EXPECT_EQ(menu->BtnSeek->onClick.ListenerCount(), 0u);
        // Six frames are a tenth of a second, so the zoom must be under way but not finished:
        // between 60 and 88 for hide. After 60 more it must have landed on its target.
        game.Frames(6);
        float during = Engine::Camera::Main()->FieldOfView();
        EXPECT_LT(during, 88) << "the game zoom animates";
        EXPECT_GT(during, c.zoom);
        game.Frames(60);
        EXPECT_FLOAT_EQ(Engine::Camera::Main()->FieldOfView(), c.zoom);
    }
}

TEST(StartupTest, KeyUMovesTheTimerTo40Seconds) {
    GameHarness game;
    game.StartShell();
    // The timer comes from the game's context, so the shell has to be running before the key is
    // sent.
    game.Seconds(1);
    Engine::InputFeed::KeyDown(Engine::KeyCode::U);
    game.Frames(1);
    int newTimer = GameHarness::IndexOf("New timer");
    ASSERT_GE(newTimer, 0);
    // The refresh must be the very next entry after the new timer.
    EXPECT_EQ(GameHarness::IndexOf("Refresh"), newTimer + 1);
    auto timer = Game::GameStartBehaviour::obj->Context()->Get<Game::Core::Timer>();
    // The timer counts upwards: 40 plus one frame of 1/60 gives about 40.0167. The tolerance of
    // 0.001 is far smaller than a frame, so a missing or doubled update would fail.
    EXPECT_NEAR(timer->Time(), 40.0f + 1.0f / 60, 1e-3f)
        << "the same frame's update ran after the jump";
}

TEST(StartupTest, LevelStartedAloneStoresItselfAndReopensThroughTheShell) {
    GameHarness game;
    game.StartLevelAlone(3);
    game.Seconds(3);
    // Exactly one redirect: the level is opened again through the shell and must not redirect a
    // second time.
    EXPECT_EQ(GameHarness::Count("Test12333"), 1);
    int redirect = GameHarness::IndexOf("Test12333");
    int start = GameHarness::IndexOf("GameStartBehaviour", redirect);
    EXPECT_GT(start, redirect);
    // Searching from the shell's start entry shows that level 3 is loaded by the shell, after the
    // redirect.
    EXPECT_GE(GameHarness::IndexOf("Pathlevels/Level3.json", start), 0);
    EXPECT_GE(GameHarness::IndexOf("Change state Game.States.GameMenuState", start), 0);
    EXPECT_EQ(Engine::Preferences::GetString("model"), "{\"Level\":3}");
    EXPECT_EQ(Engine::SceneManager::GetSceneAt(1).Name(), "Level3");
}

TEST(StartupTest, StoredLevelBeyondTheBuildListLoadsLevelOneWithAnError) {
    GameHarness game;
    // Stored before the shell starts, because the load state picks the level from it.
    Engine::Preferences::SetString("model", "{\"Level\":42}");
    game.StartShell();
    game.Seconds(2);
    ASSERT_FALSE(GameHarness::Problems().empty());
    // The bad number has to be the first problem logged, and it must not stop the start: level 1
    // and the menu still follow.
    EXPECT_NE(GameHarness::Problems().front().find("Stored level 42"), std::string::npos);
    EXPECT_GE(GameHarness::IndexOf("Pathlevels/Level1.json"), 0);
    EXPECT_GE(GameHarness::IndexOf("Change state Game.States.GameMenuState"), 0);
}

TEST(StartupTest, StoredTextThatIsNotARecordIsLoggedAndLevelOneLoads) {
    // A record with a misspelt key counts as an error just like text that does not parse, and both
    // fall back to level 1.
    struct {
        const char* stored;
        int level;
        bool error;
    } cases[] = {{"{\"Level\":2,\"IsTimeOut\":true}", 2, false},
                 {"not json", 1, true},
                 {"{\"Levle\":2}", 1, true},
                 {"", 1, false}};
    for (auto& c : cases) {
        GameHarness game;
        Engine::Preferences::SetString("model", c.stored);
        // Loads the model directly, without a shell, so that only the reading of the stored text
        // is tested.
        auto model = Game::GameModel::Load(Game::Config::GameConfig());
        EXPECT_EQ(model->Level, c.level) << c.stored;
        // The first case stores true for this flag, yet it must come back false: it is not carried
        // over from the store.
        EXPECT_FALSE(model->IsTimeOut);
        // Compares both ways, so a missing error fails as well as an unexpected one. Each case has
        // its own harness and must begin with no problems logged.
        EXPECT_EQ(!GameHarness::Problems().empty(), c.error) << c.stored;
    }
}

TEST(StartupTest, SelectingALevelStoresItRaisesLastOpenAndReloads) {
    GameHarness game;
    game.StartShell();
    game.Seconds(2);
    // Starting from 2 lets one test see both directions: choosing 3 raises the value, choosing 2
    // later must leave it at 3.
    Engine::Preferences::SetInt("LastOpen", 2);
    auto menu = Game::GameView::obj->MenuHud;
    Game::MyGameManager::obj->SelectLevel(3);
    // No frame has run since the choice, so the value is stored within the call itself.
    EXPECT_EQ(Engine::Preferences::GetInt("LastOpen"), 3);
    // The menu was taken down before the unload began.
    EXPECT_FALSE(menu->GetGameObject().ActiveSelf());
    EXPECT_EQ(menu->BtnHide->onClick.ListenerCount(), 0u);
    EXPECT_EQ(menu->BtnSeek->onClick.ListenerCount(), 0u);
    game.Seconds(2);
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 2);
    EXPECT_EQ(Engine::SceneManager::GetSceneAt(1).Name(), "Level3");
    int unload = GameHarness::IndexOf("Change state Game.States.GameUnloadState");
    ASSERT_GE(unload, 0);
    // Counted from the unload entry: load is 1 on, the path 2, the arrival 3 and the menu 5. Entry
    // 4 is left unchecked.
    EXPECT_EQ(GameHarness::IndexOf("Change state Game.States.GameLoadState", unload), unload + 1);
    EXPECT_EQ(GameHarness::IndexOf("Pathlevels/Level3.json", unload), unload + 2);
    // The advertisement controller notes the level's arrival in between.
    EXPECT_EQ(GameHarness::IndexOf("OnSceneLoaded: Level3", unload), unload + 3);
    EXPECT_EQ(GameHarness::IndexOf("Change state Game.States.GameMenuState", unload), unload + 5);
    // The listeners were removed with the old menu state and added once by the new one.
    EXPECT_EQ(menu->BtnHide->onClick.ListenerCount(), 1u) << "the menu's listeners do not pile up";
    EXPECT_EQ(menu->TxtLevelName->GetText(), "Level3");

    Game::MyGameManager::obj->SelectLevel(2);
    EXPECT_EQ(Engine::Preferences::GetInt("LastOpen"), 3) << "never lowered";
    // The chosen level is stored at once even when it lies below the highest one opened.
    EXPECT_EQ(Engine::Preferences::GetString("model"), "{\"Level\":2}");
}

// A level chosen while no level scene is loaded beside the shell (one is still on its way)
// is reached too: the arriving scene is unloaded in turn instead of the game stopping.
TEST(StartupTest, LevelChosenWhileALevelIsOnItsWayIsReached) {
    // The frames are counted from the choice before, or from the start of the shell for the first
    // one.
    struct Choice {
        int framesBefore;
        int level;
    };
    // In the second case 120 frames, two seconds, bring up the menu; level 2 is chosen, and level
    // 3 one frame later. With 0 frames both choices fall into the same frame.
    struct {
        const char* name;
        std::vector<Choice> choices;
    } cases[] = {{"while the first level loads", {{1, 2}}},
                 {"while the next level loads", {{120, 2}, {1, 3}}},
                 {"twice in one frame", {{120, 2}, {0, 3}}}};
    for (auto& c : cases) {
        GameHarness game;
        game.StartShell();
        for (const Choice& choice : c.choices) {
            game.Frames(choice.framesBefore);
            Game::MyGameManager::obj->SelectLevel(choice.level);
        }
        // Long enough for an arriving level to be unloaded and the wanted one to load after it.
        game.Seconds(3);
        // The last choice wins, whatever was still loading.
        const std::string wanted = "Level" + std::to_string(c.choices.back().level);
        EXPECT_TRUE(GameHarness::Problems().empty())
            << c.name << ": " << GameHarness::Problems().front();
        ASSERT_EQ(Engine::SceneManager::SceneCount(), 2) << c.name;
        EXPECT_EQ(Engine::SceneManager::GetSceneAt(1).Name(), wanted) << c.name;
        EXPECT_NE(dynamic_cast<Game::States::GameMenuState*>(CurrentState()), nullptr) << c.name;
        EXPECT_EQ(Game::GameView::obj->MenuHud->TxtLevelName->GetText(), wanted) << c.name;
    }
}

TEST(StartupTest, CorruptStoreIsMovedAsideAndTheGameStartsAtLevelOne) {
    // Built with false and followed by an explicit Open, so that the damaged file is in place
    // before the store is opened.
    GameHarness game(false);
    {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before Open reads it.
        std::ofstream(game.DataDir() / "prefs.sqlite3", std::ios::binary)
            << "this is not a database at all";
    }
    Engine::Preferences::Open(game.DataDir());
    game.StartShell();
    game.Seconds(2);
    // The damage must be reported, and the start must go on regardless.
    ASSERT_FALSE(GameHarness::Problems().empty());
    EXPECT_GE(GameHarness::IndexOf("Pathlevels/Level1.json"), 0);
    bool movedAside = false;
    // Any entry with "corrupt" in its name will do, so the rest of the new file name may change
    // freely.
    for (auto& entry : std::filesystem::directory_iterator(game.DataDir()))
        movedAside =
            movedAside || entry.path().filename().string().find("corrupt") != std::string::npos;
    EXPECT_TRUE(movedAside);
}
