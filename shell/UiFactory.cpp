/*
 * Builds the panels' widgets in layers: UiObject makes an object with a placed rect, Panel and
 * Label put a picture or text on one, and Icon and RoundButton combine these. Every object is
 * created under the parent it is given, and the returned pointer is for further set-up.
 */
#include "shell/UiFactory.h"

namespace Game::Shell {

using Engine::Color;
using Engine::Vec2;

Engine::GameObject* UiObject(const std::string& name, Engine::Transform& parent, Anchor anchor,
                             Vec2 position, Vec2 size) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<Engine::ui::UIRect>();
    // The anchors decide what size means: at a single point it is the rect's own size, while with
    // stretched anchors it is added to the parent's, so {0, 0} fills the parent.
    rect->SetAnchors(anchor.min, anchor.max);
    // With the pivot in the middle, position places the rect's centre, not a corner.
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return go;
}

Engine::ui::Image* Panel(Engine::GameObject& go, Engine::ui::SpriteKind sprite, Color color) {
    auto* image = go.AddComponent<Engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    return image;
}

Engine::ui::Text* Label(const std::string& name, Engine::Transform& parent, const std::string& text,
                        int fontSize, Color color, Anchor anchor, Vec2 position, Vec2 size,
                        bool bold) {
    Engine::GameObject* go = UiObject(name, parent, anchor, position, size);
    auto* label = go->AddComponent<Engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetBold(bold);
    label->SetColor(color);
    label->SetAlignment(Engine::ui::TextAnchor::MiddleCenter);
    return label;
}

Engine::ui::Image* Icon(const std::string& name, Engine::Transform& parent,
                        Engine::ui::SpriteKind sprite, Color color, Anchor anchor, Vec2 position,
                        Vec2 size) {
    Engine::ui::Image* image =
        Panel(*UiObject(name, parent, anchor, position, size), sprite, color);
    image->SetRaycastTarget(false);
    return image;
}

Engine::ui::Button* RoundButton(const std::string& name, Engine::Transform& parent,
                                const std::string& caption, Color color, Anchor anchor,
                                Vec2 position, Vec2 size) {
    Engine::GameObject* go = UiObject(name, parent, anchor, position, size);
    Engine::ui::Image* image = Panel(*go, Engine::ui::SpriteKind::RoundedRect, color);
    // Radius and caption follow the height: a button 60 high gets a radius of 18 and a font size
    // of 21, cut down from 21.6.
    image->SetCornerRadius(size.y * 0.3f);
    auto* button = go->AddComponent<Engine::ui::Button>();
    button->SetTargetGraphic(image);
    Label("Label", go->GetTransform(), caption, int(size.y * 0.36f), Color::White(),
          Anchor::Stretch(), {0, 0}, {0, 0});
    return button;
}

}  // namespace Game::Shell
