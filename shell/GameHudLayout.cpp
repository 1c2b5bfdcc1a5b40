#include "shell/GameHudLayout.h"

#include "engine/GameObject.h"
#include "shell/JoystickLayout.h"
#include "shell/UiFactory.h"
#include "ui/GameHud.h"
#include "ui/TimeCounterColors.h"

namespace Game::Shell {
namespace {
using Engine::Color;
using Engine::GameObject;
using Engine::ui::SpriteKind;

const Color kPill = Ink(0.72f);
const Color kInk = Ink();

GameObject* Pill(const char* name, Engine::Transform& parent, Anchor anchor, Engine::Vec2 at,
                 Engine::Vec2 size) {
    GameObject* go = UiObject(name, parent, anchor, at, size);
    auto* image = Panel(*go, SpriteKind::RoundedRect, kPill);
    image->SetCornerRadius(size.y * 0.5f);
    image->SetRaycastTarget(false);
    return go;
}
}  // namespace

UI::GameHud* BuildGameHud(Engine::Transform& canvas) {
    GameObject* panel = UiObject("GameHud", canvas, Anchor::Stretch(), {0, 0}, {0, 0});
    auto* hud = panel->AddComponent<UI::GameHud>();
    Engine::Transform& t = panel->GetTransform();
    // The stick first, so that everything else is drawn over its images.
    hud->Joystick = BuildJoystick(t);

    auto* colors = panel->AddComponent<UI::TimeCounterColors>();
    colors->regular = Color::White();
    colors->green = Color::Hex(0x5ef07a);
    colors->pink = Color::Hex(0xff6fb5);

    UI::GameHud::Widgets widgets;
    widgets.colors = colors;
    // The time left: a clock gauge that empties and the seconds, in one pill.
    GameObject* timeLeft = Pill("TimeLeft", t, Anchor::At(0.5f, 1), {0, -62}, {210, 72});
    Engine::Transform& tl = timeLeft->GetTransform();
    Icon("GaugeBack", tl, SpriteKind::Circle, Color(1, 1, 1, 0.18f), Anchor::At(0, 0.5f), {42, 0},
         {50, 50});
    Engine::ui::Image* gauge = Icon("Gauge", tl, SpriteKind::Circle, Color::White(),
                                    Anchor::At(0, 0.5f), {42, 0}, {50, 50});
    gauge->SetType(Engine::ui::ImageType::Filled);
    gauge->SetFillMethod(Engine::ui::FillMethod::Radial360);
    gauge->SetFillOrigin(2);
    widgets.imgTimeLeft = gauge;
    // The gauge's parent holds the label too: the two are shown and hidden together.
    widgets.txtTimeLeft = Label("TxtTimeLeft", tl, "0:00", 44, Color::White(),
                                Anchor::At(0.5f, 0.5f), {26, 0}, {130, 64});

    // The coins: a coin and the count; the pill is what pulses.
    GameObject* coins = Pill("Coins", t, Anchor::At(1, 1), {-86, -62}, {140, 64});
    Engine::Transform& ct = coins->GetTransform();
    Icon("Coin", ct, SpriteKind::Coin, Color::Hex(0xffcc22), Anchor::At(0, 0.5f), {34, 0},
         {46, 46});
    widgets.txtCoins =
        Label("TxtCoins", ct, "0", 36, Color::White(), Anchor::At(0, 0.5f), {92, 0}, {80, 56});

    // The countdown of the start delay: its caption over a big number.
    widgets.txtTimeToHideLabel = Label("TxtTimeToHideLabel", t, "Time to Hide", 42, kInk,
                                       Anchor::At(0.5f, 0.5f), {0, 150}, {480, 60});
    widgets.txtTimeToHide = Label("TxtTimeToHide", t, "3", 150, Color::Hex(0xff7a1a),
                                  Anchor::At(0.5f, 0.5f), {0, 40}, {300, 170});
    hud->SetWidgets(widgets);
    panel->SetActive(false);
    return hud;
}

}  // namespace Game::Shell
