/*
 * Passes key presses and releases on to the animator found at start; without one, keys do nothing.
 */
#include "units/InputManager.h"

#include "engine/GameObject.h"

namespace Game {

void InputManager::Start() {
    MonkeyAnimator = GetComponent<Engine::Animator>();
}

void InputManager::Update() {
    Engine::Animator* animator = MonkeyAnimator.Get();
    if (!animator) return;
    for (const KeyMap& map : KeyMapping) {
        if (Engine::Input::GetKeyDown(map.key) && map.type == EventType::Boolean)
            animator->SetBool(map.triggerName, true);
        // A separate test, not an else: a key pressed and released within one frame sets a Boolean
        // and clears it again.
        if (Engine::Input::GetKeyUp(map.key)) {
            if (map.type == EventType::Trigger)
                animator->SetTrigger(map.triggerName);
            else
                animator->SetBool(map.triggerName, false);
        }
    }
}

}  // namespace Game
