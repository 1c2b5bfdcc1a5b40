#pragma once
// What a unit is showing. The member names are also the animator states that show them.

#include <string_view>

namespace Game {

enum class AnimationType : int { Idle = 0, Walk = 1, Died = 2 };

// "Idle", "Walk" or "Died": the animator state of the type.
constexpr std::string_view AnimationTypeName(AnimationType type) {
    switch (type) {
        case AnimationType::Idle:
            return "Idle";
        case AnimationType::Walk:
            return "Walk";
        case AnimationType::Died:
            return "Died";
    }
    return "";
}

}  // namespace Game
