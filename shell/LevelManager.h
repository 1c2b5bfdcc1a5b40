#pragma once
// The level-selection menu: its buttons show which levels are open (the first always, then
// every level up to the highest opened, "LastOpen"), and it chooses which of its two panels
// the menu shows: the main one for the first menu of the run and after the home button, the
// other after a level was chosen.

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"

namespace Game {

class SelectLevel;

class LevelManager final : public Engine::Script {
  public:
    static constexpr const char* kLastOpenKey = "LastOpen";

    static inline Engine::Ref<LevelManager> obj;

    // Redraws the buttons among the menu's active descendants and shows the chosen panel.
    void Refresh();
    void UnloadAllScene();

    Engine::ui::SpriteKind spriteUnlock = Engine::ui::SpriteKind::RoundedRect;
    Engine::ui::SpriteKind spriteLock = Engine::ui::SpriteKind::Lock;
    Engine::Ref<Engine::GameObject> currentMenu;
    Engine::Ref<Engine::GameObject> secondsMenu;
    // Gathered at each refresh, in hierarchy order.
    std::vector<Engine::Ref<SelectLevel>> levels;
    bool showMenu = false;

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Game
