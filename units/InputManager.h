#pragma once
// Maps keyboard keys to parameters of the animator on the same object.

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Input.h"

namespace Game {

enum class EventType : int { Trigger = 0, Boolean = 1 };

// One key mapping: a Trigger parameter fires on key-up; a Boolean one is true while held
// (set on key-down, cleared on key-up).
struct KeyMap {
    Engine::KeyCode key = Engine::KeyCode::None;
    std::string triggerName;
    EventType type = EventType::Trigger;
};

class InputManager final : public Engine::Script {
  public:
    // Scene-set; handled in this order every frame.
    std::vector<KeyMap> KeyMapping;

  protected:
    void Start() override;
    void Update() override;

  private:
    Engine::Ref<Engine::Animator> MonkeyAnimator;
};

}  // namespace Game
