/*
 * Puts a loaded level under computer control and follows the menu from level to level.
 * TryStartComputerRun, polled after each frame, waits for the menu state and a level it has not
 * started yet. StartComputerRun then makes controllers for the units that lack one and adds a
 * ComputerWorld to the level object. That component keeps the world's mediators until the menu
 * state is left or the level object is destroyed.
 */
#include "game/level/ComputerRun.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/ui/Mediator.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/GameStartBehaviour.h"
#include "game/model/GameModel.h"
#include "game/model/GameView.h"
#include "game/model/LevelView.h"
#include "game/states/GameMenuState.h"
#include "game/states/GameState.h"
#include "units/GameManager.h"
#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"
#include "world/CagesManager.h"
#include "world/CoinsManager.h"
#include "world/HearStepsManager.h"
#include "world/RescueUnitsManager.h"

namespace Game::Level {
namespace {
// The world's managers of a game, on the level's own object so that they go with the level.
class ComputerWorld final : public Engine::Script {
  public:
    void Attach(Injection::Context& root) {
        Injection::Injector& injector = *root.Get<Injection::Injector>();
        Engine::Ref<GameView> view = root.Get<GameView>();
        Engine::Ref<LevelView> level = root.Get<LevelView>();
        Add<GameView>(injector, std::make_shared<CagesManager>(), view.Get());
        Add<LevelView>(injector, std::make_shared<RescueUnitsManager>(), level.Get());
        Add<LevelView>(injector, std::make_shared<CoinsManager>(), level.Get());
        // Nobody watches for the marks of the steps.
        Add<LevelView>(injector, std::make_shared<HearStepsManager>(false), level.Get());
    }
    // The list is emptied before the mediators are released, so a repeated call, such as OnDestroy
    // after an explicit Detach, finds nothing left and releases none twice.
    void Detach() {
        std::vector<std::shared_ptr<Core::UI::Mediator<>>> mediators;
        mediators.swap(_mediators);
        for (const auto& mediator : mediators)
            mediator->Unmediate();
    }

  protected:
    void OnDestroy() override { Detach(); }

  private:
    template <class T>
    void Add(Injection::Injector& injector, std::shared_ptr<Core::UI::Mediator<T>> mediator,
             T* view) {
        // Injection comes first so that Mediate can use the injected members. The mediator is
        // listed before Mediate runs, so Detach reaches it even if that call throws.
        injector.Inject(static_cast<Injection::Injectable&>(*mediator));
        _mediators.push_back(mediator);
        mediator->Mediate(view);
    }

    std::vector<std::shared_ptr<Core::UI::Mediator<>>> _mediators;
};

// A person watching a headless run reads the catches from the log.
void LogCatch(UnitView* unit) {
    if (!unit) return;
    const Engine::Vec2 p = unit->Position();
    const std::string& name = unit->GetGameObject().Name();
    char where[96];
    const int n = std::snprintf(where, sizeof where, " at (%.1f, %.1f) after %.2f s", p.x, p.y,
                                Engine::Time::time());
    // snprintf returns the length it wanted, which may exceed the buffer, or a negative number on
    // failure; the clamp keeps the view within 0 to 95 characters.
    const std::string_view tail(where, size_t(std::clamp(n, 0, int(sizeof where) - 1)));
    constexpr std::string_view kHead = "Computer run: caught ";
    // Written in place: a catch touches the heap no more than any other frame.
    char text[256];
    // The head takes 21 characters and the tail at most 95, so names of up to 140 characters fit
    // the stack buffer. Longer ones are joined on the heap instead of being cut.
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
    // The manager is shared by the runs of successive levels; without the Contains test each
    // further run would log a catch once more.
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
        // The position in Units decides the role, not the order of creation: if entry 0 is empty,
        // the remaining units are still hiders and the run has no new seeker.
        manager->CreateEnemy(*unit, i != 0);
        ++made;
    }
    Engine::GameObject& levelObject = level->GetGameObject();
    // The component's presence marks the level as served, so a second call does not attach a
    // second set of managers.
    if (!levelObject.GetComponent<ComputerWorld>())
        levelObject.AddComponent<ComputerWorld>()->Attach(root);
    return made;
}

bool TryStartComputerRun() {
    GameStartBehaviour* start = GameStartBehaviour::obj.Get();
    // obj is set at the beginning of start-up but the context pointer only at its end, so both are
    // tested.
    if (!start || !start->Context() || !start->gameStatManager) return false;
    // The menu comes up once the level is loaded and its view and bounds are installed.
    static Engine::Ref<LevelView> startedFor;
    // Any state other than the menu ends up here on each frame; repeating Detach costs nothing
    // once the mediators are gone.
    if (!dynamic_cast<States::GameMenuState*>(start->gameStatManager->Current())) {
        // A game played meanwhile brings its own world.
        if (LevelView* level = startedFor.Get())
            if (auto* world = level->GetGameObject().GetComponent<ComputerWorld>()) world->Detach();
        return false;
    }
    Engine::Ref<LevelView> level = start->Context()->Get<LevelView>();
    if (level == startedFor) return false;
    // Recorded before the start, so that if StartComputerRun throws, the next frame does not try
    // the same level again.
    startedFor = level;
    const std::size_t made = StartComputerRun(*start->Context());
    Log::Info("Computer run: " + std::to_string(made) + " units");
    return true;
}

}  // namespace Game::Level
