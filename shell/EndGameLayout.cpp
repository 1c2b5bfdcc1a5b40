/*
 * Builds the end-of-game screen in code: a dimming panel with a title, a coin counter and buttons
 * for more time, restart and home. The widgets are stored in the EndGameHud component, which is
 * how other code reaches them; the more-time button is handed back beside it in EndGameScreen.
 * Only that button gets its click handler here. The panel is left inactive.
 */
#include "shell/EndGameLayout.h"

#include "engine/GameObject.h"
#include "shell/MoreTime.h"
#include "shell/RefreshSubscription.h"
#include "shell/UiFactory.h"
#include "ui/EndGameHud.h"

namespace Game::Shell {
namespace {
using Engine::Color;
using Engine::GameObject;
using Engine::ui::SpriteKind;

// A round button carrying an icon instead of a caption.
Engine::ui::Button* IconButton(const char* name, Engine::Transform& parent, SpriteKind icon,
                               Color color, Engine::Vec2 at) {
    // The caption is empty because the icon takes its place: 54 by 54 inside a button of 104 by
    // 104, set 4 units off the centre.
    Engine::ui::Button* button =
        RoundButton(name, parent, "", color, Anchor::At(0.5f, 0.5f), at, {104, 104});
    Icon("Icon", button->GetTransform(), icon, Color::White(), Anchor::At(0.5f, 0.5f), {0, 4},
         {54, 54});
    return button;
}
}  // namespace

EndGameScreen BuildEndGameHud(Engine::Transform& canvas) {
    GameObject* panel = UiObject("EndGameHud", canvas, Anchor::Stretch(), {0, 0}, {0, 0});
    // Dims the level and takes every press that misses the buttons.
    Panel(*panel, SpriteKind::Rect, Color::Hex(0x0c1020, 0.62f));
    auto* hud = panel->AddComponent<UI::EndGameHud>();
    // Each time the screen shows, the buttons are connected again to the newest game end.
    panel->AddComponent<RefreshSubscription>();
    Engine::Transform& t = panel->GetTransform();

    hud->TxtTitle = Label("TxtTitle", t, "", 72, Color::Hex(0xffd23f), Anchor::At(0.5f, 0.5f),
                          {0, 250}, {520, 100});
    GameObject* coins = UiObject("Coins", t, Anchor::At(0.5f, 0.5f), {0, 150}, {220, 70});
    auto* pill = Panel(*coins, SpriteKind::RoundedRect, Ink(0.85f));
    // Half of the pill's height of 70, which rounds its ends into half circles.
    pill->SetCornerRadius(35);
    // The pill is only decoration, so it lets presses through to the dimming panel behind it.
    pill->SetRaycastTarget(false);
    Icon("Coin", coins->GetTransform(), SpriteKind::Coin, Color::Hex(0xffcc22), Anchor::At(0, 0.5f),
         {40, 0}, {50, 50});
    hud->TxtCoins = Label("TxtCoins", coins->GetTransform(), "0", 40, Color::White(),
                          Anchor::At(0, 0.5f), {130, 0}, {110, 60});

    EndGameScreen screen;
    Engine::ui::Button* moreTime =
        RoundButton("BtnMoreTime", t, "+10 SECONDS", Color::Hex(0xf29a1f), Anchor::At(0.5f, 0.5f),
                    {0, 30}, {340, 96});
    screen.btnMoreTime = &moreTime->GetGameObject();
    MoreTime* reward = screen.btnMoreTime->AddComponent<MoreTime>();
    // Captures a Ref and tests it at each press instead of keeping the raw pointer, so a press
    // does nothing when the component is no longer there.
    moreTime->onClick.AddListener([reward = Engine::Ref<MoreTime>(reward)] {
        if (MoreTime* more = reward.Get()) more->MoreTimeNow();
    });

    hud->BtnRestart = RoundButton("BtnRestart", t, "Next", Color::Hex(0x3cc45a),
                                  Anchor::At(0.5f, 0.5f), {0, -100}, {340, 120});
    // The caption is looked up by its child name, so "Label" here and the name RoundButton gives
    // that child must change together. Keeping the text lets the caption "Next" be replaced later
    // without searching again.
    hud->TxtRestartLabel = hud->BtnRestart->GetTransform()
                               .Find("Label")
                               ->GetGameObject()
                               .GetComponent<Engine::ui::Text>();
    hud->BtnHome = IconButton("BtnHome", t, SpriteKind::Home, Color::Hex(0x8a94b3), {-118, -250});
    // Hidden only after all children and components are in place; the screen appears when the
    // panel is activated.
    panel->SetActive(false);
    screen.hud = hud;
    return screen;
}

}  // namespace Game::Shell
