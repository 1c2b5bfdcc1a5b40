#pragma once
// The shell scene's references for the game logic: panels, camera rig, pools and the
// outline materials. Set by the shell scene when it is built.

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Game {

namespace UI {
class GameHud;
}
class MenuHud;
class CameraFollower;

class GameView final : public Engine::Script {
public:
    static inline Engine::Ref<GameView> obj;

    Engine::Ref<Engine::GameObject> btnMoreTime;
    Engine::Ref<Game::MenuHud> MenuHud;
    Engine::Ref<UI::GameHud> GameHud;
    Engine::Ref<Game::CameraFollower> CameraFollower;

protected:
    void Awake() override { obj = this; }
};

}  // namespace Game
