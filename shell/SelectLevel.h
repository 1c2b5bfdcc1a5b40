#pragma once

#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game {

// One button of the level-selection menu: plays its level (1-based) when chosen. Its number
// is assigned by the menu's refresh.
class SelectLevel final : public Engine::Script {
  public:
    static constexpr const char* kNoShowMenuLevelKey = "NoShowMenuLevel";

    // Stores and loads this level; the lock is only shown, it does not stop a choice.
    void Select();

    int id = 0;
    Engine::Ref<Engine::ui::Image> image;
    Engine::Ref<Engine::ui::Text> level;
};

}  // namespace Game
