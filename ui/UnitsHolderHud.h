#pragma once
// The row of caught hiders on the game HUD: one slot per hider of the level, in which an
// icon lights up for every caught hider. Green icons and a "one left" label in a seek game,
// yellow icons and no label in a hide game.

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace Game::UI {

class UnitsHolderHud final : public Engine::Script {
  public:
    // Scene wiring: the icons in slot order (each icon's parent is the slot's frame) and
    // the label.
    struct Widgets {
        std::vector<Engine::Ref<Engine::GameObject>> greenHolders;
        std::vector<Engine::Ref<Engine::GameObject>> yellowHolders;
        Engine::Ref<Engine::ui::Text> txtOnlyOneLeft;
    };
    void SetWidgets(const Widgets& widgets);

    // Resets the row for a game with `maxCount` slots.
    void SwitchToMode(bool isGreen, int maxCount);
    int Count() const { return _count; }
    // Lights the first `value` icons of the colour in use; not clamped.
    void SetCount(int value);

    int MaxCount() const { return _maxCount; }
    bool IsGreen() const { return _isGreen; }

  private:
    std::vector<Engine::Ref<Engine::GameObject>> _greenHolders;
    std::vector<Engine::Ref<Engine::GameObject>> _yellowHolders;
    Engine::Ref<Engine::ui::Text> _txtOnlyOneLeft;
    int _count = 0;
    int _maxCount = 0;
    bool _isGreen = false;
};

}  // namespace Game::UI
