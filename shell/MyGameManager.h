#pragma once

#include "engine/Component.h"

namespace Game {

// Holds the play mode chosen in the menu and starts a level chosen in the level selection.
class MyGameManager final : public Engine::Script {
public:
    enum class EnumMode : int { Hide = 0, seek = 1 };

    static inline Engine::Ref<MyGameManager> obj;
    EnumMode enummMode = EnumMode::Hide;

    void SelectLevel(int level);
    void UnloadAllScene();

protected:
    void Awake() override { obj = this; }
};

}  // namespace Game
