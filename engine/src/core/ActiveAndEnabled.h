#pragma once
// Behaviour::IsActiveAndEnabled as an inline rule: the frame's passes ask it of every script
// in every pass, where a call would cost more than the test.

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Engine {

inline bool ActiveAndEnabled(const Behaviour& b) {
    return b.Enabled() && b.GetGameObject().ActiveInHierarchy() && !b.IsDestroying();
}

}  // namespace Engine
