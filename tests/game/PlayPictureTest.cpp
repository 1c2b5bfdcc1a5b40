// The screens of a game drawn by the real renderer (SDL's offscreen driver), as a player
// sees them: the game HUD, the countdown, the end of a game and the level window; and the
// framing of every level, in the menu and behind the HUD.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/injection/Context.h"
#include "engine/Camera.h"
#include "engine/Content.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Window.h"
#include "engine/ui/ClickByPath.h"
#include "engine/ui/UIRect.h"
#include "game/level/LevelFile.h"
#include "game/model/GameView.h"
#include "game/model/LevelView.h"
#include "shell/MenuHud.h"
#include "support/GameHarness.h"
#include "support/Pictures.h"
#include "ui/EndGameHud.h"
#include "ui/EndGameHudMediator.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/UnitView.h"
#include "world/RadarView.h"

namespace {

using Engine::Color;
using Engine::Vec3;
using Engine::ui::Rect;
using TestSupport::Blue;
using TestSupport::Green;
using TestSupport::Luma;
using TestSupport::Yellow;

// Red above 0.8, green strictly between 0.3 and 0.7, blue below 0.35: a green of 0.8 is already
// too yellow, one of 0.2 too red.
bool Orange(Color c) {
    return c.r > 0.8f && c.g > 0.3f && c.g < 0.7f && c.b < 0.35f;
}
// Red and blue must lie within 0.25 of each other; the brightness band from 0.4 to 0.8 keeps out
// dark plates and white ink.
bool Grey(Color c) {
    return std::abs(c.r - c.b) < 0.25f && Luma(c) > 0.4f && Luma(c) < 0.8f;
}

// SetUp opens only the window. Each test starts the shell itself through StartOn, because the
// level to open has to be stored first. TearDown resets the runtime while the window still exists,
// then closes it.
class PlayPicture : public ::testing::Test {
  protected:
    void SetUp() override { TestSupport::OpenPictureWindow(); }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::Window::Close();
    }
    // Stores the level number before the shell starts, since loading reads the "model" preference:
    // StartOn(3) writes {"Level":3}. It runs two more frames after the start cover is passed, so
    // that the pixels read next show the menu. A failed assertion leaves this helper, not the
    // calling test.
    void StartOn(int level) {
        Engine::Preferences::SetString("model", "{\"Level\":" + std::to_string(level) + "}");
        game_.StartShell();
        ASSERT_TRUE(game_.RunToMenu());
        TestSupport::GameHarness::PassStartCover();
        game_.Frames(2);
    }
    static void Press(const std::string& path) {
        ASSERT_TRUE(Engine::ui::ClickButtonByPath(path)) << path;
    }
    static Injection::Context& Ctx() { return *Game::GameStartBehaviour::obj->Context(); }
    static Game::GameView& View() { return *Game::GameView::obj; }
    static Rect RectOf(const Engine::Component& c) {
        return c.GetGameObject().GetComponent<Engine::ui::UIRect>()->ScreenRect();
    }
    // A missing path is recorded as a failure and gives an empty rectangle, over which Count finds
    // 0 pixels, so the test goes on without using a null object.
    static Rect RectAt(const std::string& path) {
        Engine::GameObject* go = Engine::FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<Engine::ui::UIRect>()->ScreenRect() : Rect{};
    }
    // Pixels of the rectangle for which `is` holds.
    static int Count(const Rect& r, const std::function<bool(Color)>& is) {
        int n = 0;
        // The edges are cut to whole pixels and the far ones left out: x from 10.6 to 14.2 reads
        // columns 10 to 13.
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x)
                n += is(Engine::Window::ReadPixel(x, y));
        return n;
    }
    // A point of a button's face beside its centred label.
    static Color FaceAt(const std::string& path) {
        const Rect r = RectAt(path);
        // A 200 by 80 button at (100, 50) is read at pixel (120, 86).
        return Engine::Window::ReadPixel(int(r.x + r.width * 0.1f), int(r.y + r.height * 0.45f));
    }
    // The depth is dropped, so the result has a meaning only for points in front of the camera.
    static Engine::Vec2 OnScreen(Vec3 world) {
        const Vec3 p = Engine::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    TestSupport::GameHarness game_;
};

TEST_F(PlayPicture, MenuShowsEveryLevelWholeBetweenTheTitleAndTheButtons) {
    // Levels are numbered from 1 and the count takes in scene 0 as well, so four scenes in the
    // build list mean levels 1, 2 and 3.
    for (int level = 1; level < Engine::SceneManager::SceneCountInBuildSettings(); ++level) {
        SCOPED_TRACE(level);
        // StartOn still drives game_. Nothing is called on this harness: it is there to be built
        // before each level is stored and destroyed after that level's checks.
        TestSupport::GameHarness fresh;
        StartOn(level);
        const std::string file = "levels/Level" + std::to_string(level) + ".json";
        const auto map = Game::Level::LevelFile::Parse(Engine::Content::ReadText(file), file);
        // Screen y grows upwards, so the free band runs from the higher of the two top edges, the
        // button's or the hint's, up to the banner's lower edge.
        const float top = RectAt("Canvas/MenuHud/Banner").y;
        const float bottom = std::max(RectOf(*View().MenuHud->BtnHide).yMax(),
                                      RectAt("Canvas/MenuHud/MainTitle/Hint").yMax());
        // Every floor cell's corners, and every unit, between them and inside the screen.
        for (int row = 0; row < map.Rows(); ++row)
            for (int col = 0; col < map.Columns(); ++col) {
                // Only floor has to be in view; wall cells may reach under the panels.
                if (map.At(col, row) != '.') continue;
                const Vec3 c = map.CellCentre(col, row);
                // With cells of size 1, a centre at x 2, z 3 gives corners at x 1.5 and 2.5, z 2.5
                // and 3.5.
                const float h = map.cellSize * 0.5f;
                for (Vec3 corner : {c + Vec3{-h, 0, -h}, c + Vec3{h, 0, -h}, c + Vec3{-h, 0, h},
                                    c + Vec3{h, 0, h}}) {
                    const Engine::Vec2 p = OnScreen(corner);
                    EXPECT_GE(p.x, 0) << col << "," << row;
                    EXPECT_LE(p.x, Engine::Window::Width()) << col << "," << row;
                    EXPECT_GT(p.y, bottom) << col << "," << row << " is under the buttons";
                    EXPECT_LT(p.y, top) << col << "," << row << " is under the title";
                }
            }
    }
}

TEST_F(PlayPicture, TheHudShowsTheTimeAtTheTopCentreTheCoinsAndTheCountdownInTheMiddle) {
    StartOn(1);
    Press("Canvas/MenuHud/BtnHide");
    // The countdown is still running 1.2 seconds after the press; by 3.7 seconds, after the next
    // wait, it has to be gone.
    game_.Seconds(1.2f);
    // The countdown: a big orange number in the middle of the screen.
    const Rect number = RectAt("Canvas/GameHud/TxtTimeToHide");
    EXPECT_NEAR(number.Center().x, Engine::Window::Width() / 2.0f, 2);
    EXPECT_GT(Count(number, Orange), 800) << "the countdown number is drawn";
    game_.Seconds(2.5f);
    // The rectangle was taken while the number was up, so both counts look at the same pixels.
    EXPECT_LT(Count(number, Orange), 100) << "gone once the game is on";

    const Rect time = RectAt("Canvas/GameHud/TimeLeft");
    EXPECT_NEAR(time.Center().x, Engine::Window::Width() / 2.0f, 2);
    EXPECT_GT(time.y, Engine::Window::Height() * 0.85f) << "at the top";
    const Rect label = RectAt("Canvas/GameHud/TimeLeft/TxtTimeLeft");
    const int ink = Count(label, [](Color c) { return Luma(c) > 0.8f; });
    EXPECT_GT(ink, 300) << "the time is drawn";
    // The two bounds work together: too little ink means no text, too much a filled box. A label
    // of 200 by 40 has 8000 pixels, so 301 to 3999 of them may be bright.
    EXPECT_LT(ink, int(label.width * label.height / 2)) << "as text on the dark pill";
    EXPECT_GT(Count(RectAt("Canvas/GameHud/Coins/Coin"), Yellow), 200) << "the coin icon";
    EXPECT_GT(
        Count(RectAt("Canvas/GameHud/Coins/TxtCoins"), [](Color c) { return Luma(c) > 0.8f; }), 50)
        << "the coins";
}

TEST_F(PlayPicture, ThePlayersUnitStaysClearOfThePanelsWhereverItStands) {
    for (int level = 1; level < Engine::SceneManager::SceneCountInBuildSettings(); ++level) {
        SCOPED_TRACE(level);
        TestSupport::GameHarness fresh;
        StartOn(level);
        Press("Canvas/MenuHud/BtnHide");
        game_.Seconds(1);
        const std::string file = "levels/Level" + std::to_string(level) + ".json";
        const auto map = Game::Level::LevelFile::Parse(Engine::Content::ReadText(file), file);
        // Index 0 is the seeker, so the player who hides is index 1. The unit belongs to the level
        // just loaded and has to be fetched again on each pass.
        Game::UnitView& player = *Ctx().Get<Game::LevelView>()->Units[1];
        const float hudBottom =
            std::min({RectAt("Canvas/GameHud/TimeLeft").y, RectAt("Canvas/GameHud/Coins").y,
                      RectAt("Canvas/GameHud/BtnLevels").y});
        // The level's four outermost floor cells: the camera follows the unit there too.
        const Vec3 corners[] = {map.CellCentre(1, 1), map.CellCentre(map.Columns() - 2, 1),
                                map.CellCentre(1, map.Rows() - 2),
                                map.CellCentre(map.Columns() - 2, map.Rows() - 2)};
        for (const Vec3& at : corners) {
            // A unit's position is a point on the ground plane, so the world z goes in as its
            // second coordinate.
            player.SetPosition({at.x, at.z});
            // The camera needs time to catch up with the jump; 90 frames are 1.5 seconds.
            game_.Frames(90);
            // The point checked is 1.2 above the floor, at head height, because the head comes
            // nearest to the panels at the top.
            const Engine::Vec2 p = OnScreen(at + Vec3{0, 1.2f, 0});
            EXPECT_GT(p.x, 40);
            EXPECT_LT(p.x, Engine::Window::Width() - 40);
            EXPECT_GT(p.y, Engine::Window::Height() * 0.2f);
            EXPECT_LT(p.y, hudBottom - 20) << "the unit's head is under the HUD";
        }
    }
}

TEST_F(PlayPicture, TheEndOfALostGameShowsTheOutcomeMoreTimeRestartAndHome) {
    StartOn(1);
    Press("Canvas/MenuHud/BtnHide");
    auto& manager = *Ctx().Get<Game::GameManager>();
    // Killing the player's unit directly loses the game at once, without waiting for the seeker to
    // find it.
    manager.Kill(Ctx().Get<Game::LevelView>()->Units[1].Get());
    game_.Seconds(1.1f);
    // The window has to be up before its texts and buttons are read, so the test stops here if it
    // is not.
    ASSERT_FALSE(Game::UI::EndGameHudMediator::obj.expired());
    EXPECT_EQ(View().EndGameHud->TxtTitle->GetText(), "Caught!");
    EXPECT_GT(Count(RectAt("Canvas/EndGameHud/TxtTitle"), Yellow), 1500) << "the outcome";
    EXPECT_TRUE(Green(FaceAt("Canvas/EndGameHud/BtnRestart")));
    EXPECT_TRUE(Orange(FaceAt("Canvas/EndGameHud/BtnMoreTime"))) << "more time, after a loss";
    EXPECT_TRUE(Grey(FaceAt("Canvas/EndGameHud/BtnHome")));
    EXPECT_TRUE(Blue(FaceAt("Canvas/EndGameHud/BtnLevels")));
    EXPECT_GT(Count(RectAt("Canvas/EndGameHud/Coins/Coin"), Yellow), 200);
    // The level behind is dimmed.
    EXPECT_LT(Luma(Engine::Window::ReadPixel(20, 20)), 0.35f);
}

TEST_F(PlayPicture, TheLevelWindowShowsTheOpenLevelsNumberedAndTheOthersLocked) {
    StartOn(1);
    Press("Canvas/MenuHud/BtnLevels");
    game_.Frames(2);
    const std::string grid = "Canvas/LevelsMenu/Window/Card/Grid/";
    EXPECT_TRUE(Blue(FaceAt(grid + "Slot1/Level"))) << "level 1 is an open tile";
    EXPECT_GT(Count(RectAt(grid + "Slot1/Level/Number"), [](Color c) { return Luma(c) > 0.85f; }),
              100)
        << "with its number";
    // A locked level: the lock stands on the dark plate; the plate's corner shows through.
    const Rect locked = RectAt(grid + "Slot2");
    const Color corner = Engine::Window::ReadPixel(int(locked.x + locked.width * 0.1f),
                                                   int(locked.y + locked.height * 0.1f));
    EXPECT_LT(Luma(corner), 0.3f);
    // More than a fifth of the tile must be blue: over 2000 pixels of a tile of 100 by 100.
    EXPECT_GT(Count(locked, Blue), int(locked.width * locked.height * 0.2f)) << "the lock";
    EXPECT_TRUE(Grey(FaceAt("Canvas/LevelsMenu/Window/Card/BtnClose")));
}

TEST_F(PlayPicture, TheSeekersConeStandsOutOnTheFloor) {
    StartOn(1);
    // The level's seeker as a game makes it, facing along the open corridor.
    Game::UnitView& seeker = *Ctx().Get<Game::LevelView>()->Units[0];
    // No game has been started here, the menu is still up, so the test sets the role and the
    // heading itself.
    seeker.SetIsVictim(false);
    seeker.SetRotation(90);
    game_.Frames(4);
    const Engine::Vec2 at = seeker.Position();
    // A third of the way into the cone, whatever depth the level gives it.
    const float into = seeker._radar->_size.y / 3;
    const Engine::Vec2 p = OnScreen({at.x + into, 0.01f, at.y});
    const Color withCone = Engine::Window::ReadPixel(int(p.x), int(p.y));
    // The same pixel is read with and without the cone. The frame in between is needed, or the
    // second read would still see the old picture.
    seeker._radar->GetGameObject().SetActive(false);
    game_.Frames(1);
    const Color floor = Engine::Window::ReadPixel(int(p.x), int(p.y));
    // The differences of the three channels are added up, so a change of 0.12 in each, 0.36 in
    // all, would just pass.
    EXPECT_GT(std::abs(withCone.r - floor.r) + std::abs(withCone.g - floor.g) +
                  std::abs(withCone.b - floor.b),
              0.35f)
        << "the cone is clearly seen on the floor";
    EXPECT_GT(withCone.r, withCone.g + 0.2f) << "in red";
}

}  // namespace
