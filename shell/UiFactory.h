#pragma once
// Small helpers that build UI objects for the shell's panels.

#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace Game::Shell {

struct Anchor {
    Engine::Vec2 min, max;
    static Anchor At(float x, float y) { return {{x, y}, {x, y}}; }
    static Anchor Stretch() { return {{0, 0}, {1, 1}}; }
};

// The panels' dark ink (text on light, translucent pills and banners over the level).
inline Engine::Color Ink(float alpha = 1) {
    return Engine::Color::Hex(0x1d2438, alpha);
}

// An object under `parent` with a rect at `position` (reference pixels from the anchor).
Engine::GameObject* UiObject(const std::string& name, Engine::Transform& parent, Anchor anchor,
                             Engine::Vec2 position, Engine::Vec2 size);
Engine::ui::Image* Panel(Engine::GameObject& go, Engine::ui::SpriteKind sprite,
                         Engine::Color color);
Engine::ui::Text* Label(const std::string& name, Engine::Transform& parent, const std::string& text,
                        int fontSize, Engine::Color color, Anchor anchor, Engine::Vec2 position,
                        Engine::Vec2 size, bool bold = true);
// A procedural icon that lets presses through to what lies below it.
Engine::ui::Image* Icon(const std::string& name, Engine::Transform& parent,
                        Engine::ui::SpriteKind sprite, Engine::Color color, Anchor anchor,
                        Engine::Vec2 position, Engine::Vec2 size);
// A rounded button with a caption; the button's object carries the Button component.
Engine::ui::Button* RoundButton(const std::string& name, Engine::Transform& parent,
                                const std::string& caption, Engine::Color color, Anchor anchor,
                                Engine::Vec2 position, Engine::Vec2 size);

}  // namespace Game::Shell
