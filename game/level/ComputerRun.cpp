#include "game/level/ComputerRun.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/Log.h"
#include "core/injection/Context.h"
#include "game/GameModel.h"
#include "game/GameStartBehaviour.h"
#include "game/LevelView.h"
#include "game/states/GameMenuState.h"
#include "game/states/GameState.h"
#include "units/GameManager.h"
#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"

namespace Game::Level {

std::size_t StartComputerRun(Injection::Context& root) {
    Engine::Ref<LevelView> level = root.Get<LevelView>();
    std::shared_ptr<GameManager> manager = root.Get<GameManager>();
    // The random patrol reads the level's bounds from the model: fail here, not in a node.
    (void)root.Get<GameModel>();
    if (!level) throw std::runtime_error("StartComputerRun: the level view is gone");
    std::size_t made = 0;
    for (std::size_t i = 0; i < level->Units.size(); ++i) {
        UnitView* unit = level->Units[i].Get();
        if (!unit) continue;
        const auto& enemies = manager->Enemies();
        if (std::any_of(enemies.begin(), enemies.end(),
                        [unit](const auto& e) { return e->View() == unit; }))
            continue;
        manager->CreateEnemy(*unit, i != 0);
        ++made;
    }
    return made;
}

bool TryStartComputerRun() {
    GameStartBehaviour* start = GameStartBehaviour::obj.Get();
    if (!start || !start->Context() || !start->gameStatManager) return false;
    // The menu comes up once the level is loaded and its view and bounds are installed.
    if (!dynamic_cast<States::GameMenuState*>(start->gameStatManager->Current())) return false;
    const std::size_t made = StartComputerRun(*start->Context());
    Log::Info("Computer run: " + std::to_string(made) + " units");
    return true;
}

}  // namespace Game::Level
