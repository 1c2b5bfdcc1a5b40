#pragma once
// The shell scene's references for the game logic: panels, camera rig, pools and the
// outline materials. Set by the shell scene when it is built.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Material.h"

namespace Game {

namespace UI {
class GameHud;
class EndGameHud;
class UnitsHolderHud;
}  // namespace UI
namespace UI::Pool {
class ComponentPoolFactory;
}
class MenuHud;
class CameraFollower;

class GameView final : public Engine::Script {
  public:
    static inline Engine::Ref<GameView> obj;

    Engine::Ref<Engine::GameObject> btnMoreTime;
    Engine::Ref<Game::MenuHud> MenuHud;
    Engine::Ref<UI::GameHud> GameHud;
    Engine::Ref<UI::UnitsHolderHud> UnitsHolderHud;
    Engine::Ref<UI::EndGameHud> EndGameHud;
    Engine::Ref<Game::CameraFollower> CameraFollower;
    Engine::Ref<UI::Pool::ComponentPoolFactory> CagesPool;
    // Drawn over the player's unit after its own material.
    std::vector<std::shared_ptr<Engine::Material>> OutlineMaterials;
    Engine::Ref<UI::Pool::ComponentPoolFactory> SparksEffectPool;
    Engine::Ref<UI::Pool::ComponentPoolFactory> StepsEffectPool;

  protected:
    void Awake() override { obj = this; }
};

}  // namespace Game
