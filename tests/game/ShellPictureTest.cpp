// The real shell and first level drawn by the real renderer (SDL's offscreen driver): what a
// player sees of the menu, and the level laid out where its file puts things.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Content.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "game/level/UnitBuilder.h"
#include "shell/MenuHud.h"
#include "support/GameHarness.h"
#include "support/Pictures.h"
#include "units/UnitView.h"

namespace {

using Engine::Color;
using Engine::Vec3;
using TestSupport::Luma;

float Diff(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class ShellPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        TestSupport::OpenPictureWindow();
        game_.StartShell();
        game_.Frames(60);
        TestSupport::GameHarness::PassStartCover();
        game_.Frames(1);
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::Window::Close();
    }

    static Game::MenuHud& Menu() {
        auto menus = Engine::FindObjectsOfType<Game::MenuHud>();
        EXPECT_EQ(menus.size(), 1u);
        return *menus.front();
    }
    // A point of a button's face beside its centred label.
    static Color FaceOf(Engine::Component& c) {
        auto r = c.GetGameObject().GetComponent<Engine::ui::UIRect>()->ScreenRect();
        return Engine::Window::ReadPixel(int(r.x + r.width * 0.12f), int(r.y + r.height / 2));
    }
    // The level alone: the overlay off, one frame drawn.
    static void HideOverlay() {
        for (auto* canvas : Engine::FindObjectsOfType<Engine::ui::Canvas>())
            canvas->GetGameObject().SetActive(false);
        Engine::Runtime::Step();
    }
    // A unit, its blob shadow or a coin stands on the cell.
    static bool Occupied(const Game::Level::LevelFile& level, int col, int row) {
        auto on = [&](Engine::Vec2 cell) {
            return std::abs(cell.x - float(col)) < 0.75f && std::abs(cell.y - float(row)) < 0.75f;
        };
        for (const auto& u : level.units)
            if (on(u.cell)) return true;
        for (const auto& c : level.coins)
            if (on(c.cell)) return true;
        return false;
    }
    // Screen pixel of a world point the camera sees unobstructed; false when off screen or
    // hidden behind a collider.
    static bool Visible(Vec3 world, Engine::Vec2& screen) {
        Engine::Camera* cam = Engine::Camera::Main();
        const Vec3 p = cam->WorldToScreenPoint(world);
        if (p.z <= 0 || p.x < 2 || p.y < 2 || p.x > Engine::Window::Width() - 3 ||
            p.y > Engine::Window::Height() - 3)
            return false;
        const Vec3 eye = cam->GetTransform().Position();
        const Vec3 towards = world - eye;
        // Stop short of the point, so the surface it lies on does not count.
        if (Engine::Physics::Linecast(eye, eye + towards * 0.97f)) return false;
        screen = {p.x, p.y};
        return true;
    }

    TestSupport::GameHarness game_;
};

TEST_F(ShellPicture, MenuShowsTheGreenHideAndRedSeekButtonsAndTheLevelNameAsText) {
    ASSERT_GE(Engine::Window::FramesDrawn(), 60);
    Game::MenuHud& menu = Menu();
    const Color hide = FaceOf(*menu.BtnHide);
    const Color seek = FaceOf(*menu.BtnSeek);
    EXPECT_GT(hide.g, hide.r + 0.3f) << "Hide is green";
    EXPECT_GT(hide.g, hide.b + 0.3f);
    EXPECT_GT(seek.r, seek.g + 0.3f) << "Seek is red";
    EXPECT_GT(seek.r, seek.b + 0.3f);

    Engine::ui::Text& name = *menu.TxtLevelName;
    EXPECT_EQ(name.GetText(), "Level1");
    // The name is light ink on a dark panel: count the ink inside its box.
    const auto box = name.GetGameObject().GetComponent<Engine::ui::UIRect>()->ScreenRect();
    int ink = 0, all = 0;
    for (int y = int(box.y); y < int(box.y + box.height); ++y)
        for (int x = int(box.x); x < int(box.x + box.width); ++x, ++all)
            if (Luma(Engine::Window::ReadPixel(x, y)) > 0.75f) ++ink;
    EXPECT_GT(ink, 150) << "the level name is drawn";
    EXPECT_LT(ink, all / 2) << "and it is text, not a filled box";
}

TEST_F(ShellPicture, LevelOneShowsWallsFloorAndUnitsWhereItsFileSaysSo) {
    const auto level = Game::Level::LevelFile::Parse(
        Engine::Content::ReadText("levels/Level1.json"), "levels/Level1.json");
    HideOverlay();
    Color wallLook{}, floorLook{};
    std::vector<Color> walls, floors;
    for (int row = 0; row < level.Rows(); ++row) {
        for (int col = 0; col < level.Columns(); ++col) {
            const char c = level.At(col, row);
            Vec3 at = level.CellCentre(col, row);
            at.y = c == '#' ? Game::Level::kWallHeight : 0.01f;
            Engine::Vec2 px;
            if (c == ' ' || Occupied(level, col, row) || !Visible(at, px)) continue;
            const Color seen = Engine::Window::ReadPixel(int(px.x), int(px.y));
            (c == '#' ? walls : floors).push_back(seen);
        }
    }
    ASSERT_GE(walls.size(), 10u);
    ASSERT_GE(floors.size(), 10u);
    // Wall tops are blue; the floor is a light, nearly grey checker.
    for (const Color& w : walls) {
        EXPECT_GT(w.b, w.r + 0.15f);
        EXPECT_GT(w.b, w.g + 0.05f);
    }
    for (const Color& f : floors) {
        EXPECT_GT(Luma(f), 0.5f);
        EXPECT_LT(std::abs(f.b - f.r), 0.2f);
    }

    // Each unit stands on its cell: its body covers that spot, and the spot turns back to
    // floor once the unit is gone.
    int checked = 0;
    for (const auto& entry : level.units) {
        Vec3 body = level.CellToWorld(entry.cell);
        body.y = Game::Level::kUnitHeight * 0.45f;
        const Vec3 p = Engine::Camera::Main()->WorldToScreenPoint(body);
        const Color withUnit = Engine::Window::ReadPixel(int(p.x), int(p.y));
        Game::UnitView* unit = nullptr;
        for (auto* u : Engine::FindObjectsOfType<Game::UnitView>())
            if (u->GetGameObject().Name() == entry.name) unit = u;
        ASSERT_NE(unit, nullptr) << entry.name;
        unit->GetGameObject().SetActive(false);
        Engine::Runtime::Step();
        const Color without = Engine::Window::ReadPixel(int(p.x), int(p.y));
        unit->GetGameObject().SetActive(true);
        Engine::Runtime::Step();
        EXPECT_GT(Diff(withUnit, without), 0.3f) << entry.name << " is drawn on its cell";
        EXPECT_GT(Luma(without), 0.4f) << entry.name << "'s cell is floor";
        ++checked;
    }
    EXPECT_EQ(checked, int(level.units.size()));
}

}  // namespace
