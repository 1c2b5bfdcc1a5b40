/*
 * Builds the level window and its opening buttons. The menu object carries the LevelManager and
 * the LevelsWindow, and the window itself hangs below it as a child, which is what opening and
 * closing toggles. Each tile hands its image and number to a SelectLevel, through which the
 * manager later redraws locks and numbers. Clicks reach the window through references captured in
 * the listeners.
 */
#include "shell/LevelMenuLayout.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "shell/LevelManager.h"
#include "shell/LevelsWindow.h"
#include "shell/SelectLevel.h"
#include "shell/UiFactory.h"

namespace Game::Shell {
namespace {
using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::ui::SpriteKind;

constexpr int kColumns = 3;
constexpr float kCell = 130;
constexpr float kTile = 112;
const Color kTileColor = Color::Hex(0x3f86e0);

void AddLevelButton(Engine::Transform& grid, int index, int rows, LevelsWindow& window) {
    const int col = index % kColumns, row = index / kColumns;
    // Centres the grid on its parent, row 0 on top. With 2 rows, index 4 is column 1, row 1, so x
    // is (1 - 1) * 130 = 0 and y is (0.5 - 1) * 130 = -65.
    const Vec2 at{(col - (kColumns - 1) * 0.5f) * kCell, ((rows - 1) * 0.5f - row) * kCell};
    // Named by number, so that scripts and tests can press a given level.
    GameObject* slot = UiObject("Slot" + std::to_string(index + 1), grid, Anchor::At(0.5f, 0.5f),
                                at, {kTile, kTile});
    auto* plate = Panel(*slot, SpriteKind::RoundedRect, Color(0, 0, 0, 0.22f));
    plate->SetCornerRadius(kTile * 0.22f);
    plate->SetRaycastTarget(false);

    // The tile is a separate child because the manager swaps its sprite for a lock; the plate
    // behind it keeps its shape.
    GameObject* go = UiObject("Level", slot->GetTransform(), Anchor::Stretch(), {0, 0}, {0, 0});
    Engine::ui::Image* image = Panel(*go, SpriteKind::RoundedRect, kTileColor);
    image->SetCornerRadius(kTile * 0.22f);
    auto* button = go->AddComponent<Engine::ui::Button>();
    button->SetTargetGraphic(image);
    auto* select = go->AddComponent<SelectLevel>();
    select->image = image;
    select->level = Label("Number", go->GetTransform(), std::to_string(index + 1), 50,
                          Color::White(), Anchor::Stretch(), {0, 4}, {0, 0});
    Engine::Ref<SelectLevel> chosen = select;
    Engine::Ref<LevelsWindow> owner = &window;
    button->onClick.AddListener([chosen] { chosen->Select(); });
    button->onClick.AddListener([owner] {
        if (LevelsWindow* w = owner.Get()) w->Close();
    });
}
}  // namespace

LevelManager* BuildLevelMenu(Engine::Transform& canvas, int levelCount, LevelsWindow*& window) {
    GameObject* menuObject = UiObject("LevelsMenu", canvas, Anchor::Stretch(), {0, 0}, {0, 0});
    auto* menu = menuObject->AddComponent<LevelManager>();
    // Written before the tiles are made, since their listeners need the window.
    window = menuObject->AddComponent<LevelsWindow>();
    menu->spriteUnlock = SpriteKind::RoundedRect;
    menu->spriteLock = SpriteKind::Lock;

    GameObject* win =
        UiObject("Window", menuObject->GetTransform(), Anchor::Stretch(), {0, 0}, {0, 0});
    // The dim backdrop takes every press that misses the card.
    Panel(*win, SpriteKind::Rect, Color::Hex(0x0c1020, 0.6f));
    // Rounds up: 7 levels give (7 + 2) / 3 = 3 rows, and no levels still leave a card one row
    // high.
    const int rows = std::max(1, (levelCount + kColumns - 1) / kColumns);
    const float cardHeight = rows * kCell + 250;
    GameObject* card = UiObject("Card", win->GetTransform(), Anchor::At(0.5f, 0.5f), {0, 0},
                                {kColumns * kCell + 60, cardHeight});
    auto* face = Panel(*card, SpriteKind::RoundedRect, Color::Hex(0x26304d));
    face->SetCornerRadius(36);
    Engine::Transform& ct = card->GetTransform();
    Label("Title", ct, "Levels", 52, Color::Hex(0xffd23f), Anchor::At(0.5f, 1), {0, -60},
          {360, 70});
    GameObject* grid =
        UiObject("Grid", ct, Anchor::At(0.5f, 0.5f), {0, 10}, {kColumns * kCell, rows * kCell});
    for (int i = 0; i < levelCount; ++i)
        AddLevelButton(grid->GetTransform(), i, rows, *window);
    Engine::ui::Button* close = RoundButton("BtnClose", ct, "CLOSE", Color::Hex(0x8a94b3),
                                            Anchor::At(0.5f, 0), {0, 70}, {220, 80});
    Engine::Ref<LevelsWindow> owner = window;
    close->onClick.AddListener([owner] {
        if (LevelsWindow* w = owner.Get()) w->Close();
    });
    // Only the child is switched off, after everything in it is built: the menu object stays as it
    // is, so its scripts can still be reached by the buttons that open the window.
    win->SetActive(false);
    window->window = win;
    return menu;
}

void AddLevelsButton(Engine::Transform& parent, const Anchor& anchor, Vec2 position, Vec2 size,
                     LevelsWindow& window) {
    Engine::ui::Button* button =
        RoundButton("BtnLevels", parent, "LEVELS", Color::Hex(0x3f86e0), anchor, position, size);
    // The window is looked up at the click, so a press after it is gone does nothing.
    Engine::Ref<LevelsWindow> owner = &window;
    button->onClick.AddListener([owner] {
        if (LevelsWindow* w = owner.Get()) w->Open();
    });
}

}  // namespace Game::Shell
