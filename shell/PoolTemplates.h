#pragma once
// The shell scene's three instance pools and the templates they copy: a cage of bars that
// goes over a caught unit, the spark burst of a collected coin and the dust puff of a
// footstep.

namespace Engine {
class Scene;
}
namespace Game::UI::Pool {
class ComponentPoolFactory;
}

namespace Game::Shell {

struct ShellPools {
    UI::Pool::ComponentPoolFactory* cages = nullptr;
    UI::Pool::ComponentPoolFactory* sparks = nullptr;
    UI::Pool::ComponentPoolFactory* steps = nullptr;
};

ShellPools BuildPools(Engine::Scene& scene);

}  // namespace Game::Shell
