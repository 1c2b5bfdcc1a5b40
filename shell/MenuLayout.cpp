/*
 * Builds the panel shown between games and returns the parts that other code switches or fills:
 * the two titles, the level name and the mode buttons. No click handlers are attached here, and
 * the panel starts hidden.
 */
#include "shell/MenuLayout.h"

#include "engine/GameObject.h"
#include "shell/MenuHud.h"
#include "shell/UiFactory.h"

namespace Game::Shell {
namespace {
using Engine::Color;
using Engine::GameObject;

GameObject* Title(const char* name, Engine::Transform& parent, const char* title,
                  const char* hint) {
    GameObject* group = UiObject(name, parent, Anchor::Stretch(), {0, 0}, {0, 0});
    Engine::Transform& g = group->GetTransform();
    Label("Title", g, title, 54, Color::Hex(0xffd23f), Anchor::At(0.5f, 1), {0, -58}, {520, 76});
    Label("Hint", g, hint, 24, Color(1, 1, 1, 0.85f), Anchor::At(0.5f, 0), {0, 260}, {480, 40},
          false);
    return group;
}
}  // namespace

MenuPanels BuildMenu(Engine::Transform& canvas) {
    GameObject* panel = UiObject("MenuHud", canvas, Anchor::Stretch(), {0, 0}, {0, 0});
    MenuPanels out;
    out.menu = panel->AddComponent<MenuHud>();
    Engine::Transform& t = panel->GetTransform();
    // Anchored across the full top edge: a width of 0 adds nothing to the parent's, and the offset
    // of -85, half the height of 170, keeps the strip flush with the top.
    GameObject* banner = UiObject("Banner", t, {{0, 1}, {1, 1}}, {0, -85}, {0, 170});
    Panel(*banner, Engine::ui::SpriteKind::Rect, Ink(0.55f))->SetRaycastTarget(false);
    out.mainTitle = Title("MainTitle", t, "Hide & Seek", "Choose how to play");
    out.levelTitle = Title("LevelTitle", t, "Ready?", "Hide or seek on this level");
    // Both titles share the same place, so one must be off at a time.
    out.levelTitle->SetActive(false);
    out.menu->TxtLevelName =
        Label("TxtLevelName", t, "", 32, Color::White(), Anchor::At(0.5f, 1), {0, -126}, {480, 46});
    out.menu->BtnHide = RoundButton("BtnHide", t, "HIDE", Color::Hex(0x3cc45a), Anchor::At(0.5f, 0),
                                    {-125, 185}, {220, 100});
    out.menu->BtnSeek = RoundButton("BtnSeek", t, "SEEK", Color::Hex(0xf0593e), Anchor::At(0.5f, 0),
                                    {125, 185}, {220, 100});
    panel->SetActive(false);
    return out;
}

}  // namespace Game::Shell
