#include "shell/JoystickLayout.h"

#include "engine/GameObject.h"
#include "shell/UiFactory.h"
#include "units/Joystick.h"

namespace Game::Shell {
namespace {
using Engine::Color;

constexpr float kKnobRadius = 35;

// The stick reads the pointer itself, so its images must not catch presses meant for it.
Engine::GameObject* Disc(const char* name, Engine::Transform& parent, float radius, Color color) {
    Engine::GameObject* go =
        UiObject(name, parent, Anchor::At(0.5f, 0.5f), {0, 0}, {radius * 2, radius * 2});
    Panel(*go, Engine::ui::SpriteKind::Circle, color)->SetRaycastTarget(false);
    return go;
}
}  // namespace

Joystick* BuildJoystick(Engine::Transform& gameHudPanel) {
    Engine::GameObject* stick =
        UiObject("Joystick", gameHudPanel, Anchor::Stretch(), {0, 0}, {0, 0});
    auto* joystick = stick->AddComponent<Joystick>();
    joystick->maxRadius = kJoystickMaxRadius;
    // The knob is a child of the base, so the clamp is a circle around the base's centre.
    Engine::GameObject* circle =
        Disc("Circle", stick->GetTransform(), kJoystickMaxRadius + kKnobRadius, Ink(0.35f));
    Engine::GameObject* dot =
        Disc("Dot", circle->GetTransform(), kKnobRadius, Color(1, 1, 1, 0.92f));
    joystick->SetImages(circle, dot);
    return joystick;
}

}  // namespace Game::Shell
