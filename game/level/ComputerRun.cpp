#include "game/level/ComputerRun.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/Log.h"
#include "core/injection/Context.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/GameStartBehaviour.h"
#include "game/model/GameModel.h"
#include "game/model/LevelView.h"
#include "game/states/GameMenuState.h"
#include "game/states/GameState.h"
#include "units/GameManager.h"
#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"

namespace Game::Level {
namespace {
// A person watching a headless run reads the catches from the log.
void LogCatch(UnitView* unit) {
    if (!unit) return;
    const Engine::Vec2 p = unit->Position();
    const std::string& name = unit->GetGameObject().Name();
    char where[96];
    const int n = std::snprintf(where, sizeof where, " at (%.1f, %.1f) after %.2f s", p.x, p.y,
                                Engine::Time::time());
    const std::string_view tail(where, size_t(std::clamp(n, 0, int(sizeof where) - 1)));
    constexpr std::string_view kHead = "Computer run: caught ";
    // Written in place: a catch touches the heap no more than any other frame.
    char text[256];
    if (kHead.size() + name.size() + tail.size() > sizeof text) {
        Log::Info(std::string(kHead) + name + std::string(tail));
        return;
    }
    char* end = std::copy(kHead.begin(), kHead.end(), text);
    end = std::copy(name.begin(), name.end(), end);
    end = std::copy(tail.begin(), tail.end(), end);
    Log::Info(std::string_view(text, size_t(end - text)));
}
}  // namespace

std::size_t StartComputerRun(Injection::Context& root) {
    Engine::Ref<LevelView> level = root.Get<LevelView>();
    std::shared_ptr<GameManager> manager = root.Get<GameManager>();
    // The random patrol reads the level's bounds from the model: fail here, not in a node.
    (void)root.Get<GameModel>();
    if (!level) throw std::runtime_error("StartComputerRun: the level view is gone");
    const auto logCatch = Core::Bind<&LogCatch>();
    if (!manager->UNIT_KILLED.Contains(logCatch)) manager->UNIT_KILLED.Add(logCatch);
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
    static Engine::Ref<LevelView> startedFor;
    Engine::Ref<LevelView> level = start->Context()->Get<LevelView>();
    if (level == startedFor) return false;
    startedFor = level;
    const std::size_t made = StartComputerRun(*start->Context());
    Log::Info("Computer run: " + std::to_string(made) + " units");
    return true;
}

}  // namespace Game::Level
