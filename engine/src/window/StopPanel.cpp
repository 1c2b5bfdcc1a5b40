/*
 * Replaces whatever was running with a single scene that shows an error message. The runtime is
 * reset first and the window installed again, then the error is reported, and only after that is
 * the new scene built, since a later reset would tear it down too. The scene is a camera for the
 * background and a canvas holding a panel, which in turn holds the text.
 */
#include "window/StopPanel.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace Engine::Desktop {
namespace {
// Fills the parent's rectangle but for `margin` reference pixels on every side.
void Stretch(GameObject& go, float margin) {
    auto* rect = go.AddComponent<ui::UIRect>();
    rect->SetAnchors({0, 0}, {1, 1});
    // With anchors on opposite corners the size delta is added to the parent's size, so it is
    // negative: a margin of 24 gives -48, and an 800 by 600 parent yields 752 by 552.
    rect->SetSizeDelta({-2 * margin, -2 * margin});
    rect->SetAnchoredPosition({0, 0});
}
}  // namespace

void ShowStopPanel(std::string message) {
    // Nothing of the game may run on under the panel: it could only fail again.
    const ClockMode clock = Runtime::GetClockMode();
    Runtime::Reset(clock);
    Window::Install();
    Runtime::ReportFatalError(message);

    Scene& scene = SceneManager::CreateScene("Stopped");
    auto* camera = GameObject::Create("Camera", &scene)->AddComponent<Camera>();
    camera->SetBackgroundColor({0.10f, 0.10f, 0.12f, 1});
    GameObject* canvas = GameObject::Create("Canvas", &scene);
    canvas->AddComponent<ui::Canvas>();

    GameObject* panel = GameObject::Create("Panel", canvas->GetTransform());
    Stretch(*panel, 24);
    auto* background = panel->AddComponent<ui::Image>();
    background->SetSprite(ui::SpriteKind::RoundedRect);
    background->SetColor({0.55f, 0.12f, 0.12f, 1});
    background->SetRaycastTarget(false);

    GameObject* text = GameObject::Create("Message", panel->GetTransform());
    Stretch(*text, 28);
    auto* label = text->AddComponent<ui::Text>();
    label->SetAlignment(ui::TextAnchor::UpperLeft);
    label->SetFontSize(24);
    label->SetColor({1, 1, 1, 1});
    label->SetText("The game cannot go on.\n\n" + message + "\n\nClose the window to quit.");
}

}  // namespace Engine::Desktop
