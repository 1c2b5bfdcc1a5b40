#include "shell/WorldHudLayout.h"

#include <string>
#include <tuple>

#include "engine/GameObject.h"
#include "shell/UiFactory.h"
#include "ui/UnitsHolderHud.h"

namespace Game::Shell {
namespace {
using Engine::Color;
using Engine::GameObject;
using Engine::ui::SpriteKind;

const Color kPill = Ink(0.72f);
const Color kGreen = Color::Hex(0x5ef07a);
const Color kYellow = Color::Hex(0xffcc22);
// The seeker's own red, so that the arrow reads as "the seeker is there".
const Color kSeekerRed = Color::Hex(0xff3d1f);

// More slots than any shipped level has hiders; a level uses the first ones.
constexpr int kSlots = 8;
constexpr float kSlotSize = 46;
constexpr float kSlotStep = 52;
}  // namespace

UI::UnitsHolderHud* BuildUnitsHolder(Engine::Transform& gameHud) {
    GameObject* row = UiObject("UnitsHolderHud", gameHud, Anchor::At(0, 1), {0, 0}, {0, 0});
    auto* holder = row->AddComponent<UI::UnitsHolderHud>();
    Engine::Transform& t = row->GetTransform();
    UI::UnitsHolderHud::Widgets widgets;
    for (int i = 0; i < kSlots; ++i) {
        // A dark disc holding a faint hider; a caught hider's icon covers it, in the colour
        // of the game's mode.
        GameObject* frame = UiObject("Slot" + std::to_string(i), t, Anchor::At(0, 0),
                                     {38 + i * kSlotStep, -134}, {kSlotSize, kSlotSize});
        Panel(*frame, SpriteKind::Circle, kPill)->SetRaycastTarget(false);
        Engine::Transform& ft = frame->GetTransform();
        Icon("Free", ft, SpriteKind::Person, Color(1, 1, 1, 0.35f), Anchor::At(0.5f, 0.5f), {0, 0},
             {30, 30});
        for (auto [name, colour, list] : {std::tuple{"Green", kGreen, &widgets.greenHolders},
                                          std::tuple{"Yellow", kYellow, &widgets.yellowHolders}}) {
            Engine::ui::Image* icon =
                Icon(name, ft, SpriteKind::Cage, colour, Anchor::At(0.5f, 0.5f), {0, 0}, {38, 38});
            icon->GetGameObject().SetActive(false);
            list->push_back(&icon->GetGameObject());
        }
    }
    widgets.txtOnlyOneLeft = Label("TxtOnlyOneLeft", gameHud, "Only one hider left!", 30, kGreen,
                                   Anchor::At(0.5f, 1), {0, -184}, {420, 44});
    widgets.txtOnlyOneLeft->GetGameObject().SetActive(false);
    holder->SetWidgets(widgets);
    return holder;
}

// One object without children: it is shown and hidden as the seeker leaves and enters the
// screen, which should cost nothing.
Engine::Transform* BuildRadarIcon(Engine::Transform& gameHud) {
    Engine::ui::Image* icon = Icon("RadarIcon", gameHud, SpriteKind::Arrow, kSeekerRed,
                                   Anchor::At(0.5f, 0.5f), {0, 0}, {56, 64});
    icon->GetGameObject().SetActive(false);
    return &icon->GetTransform();
}

}  // namespace Game::Shell
