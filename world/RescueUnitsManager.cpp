#include "world/RescueUnitsManager.h"

#include <algorithm>

#include "core/ActionExtentions.h"
#include "core/Timer.h"
#include "core/utils/LayerUtils.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "game/config/GameConfig.h"
#include "units/GameManager.h"
#include "units/UnitView.h"

namespace Game {
namespace {
// More hiders than any level holds could touch one cage at once.
constexpr int kMaxToucherColliders = 16;
}  // namespace

RescueUnitsManager::~RescueUnitsManager() {
    Unsubscribe();
}

void RescueUnitsManager::Show() {
    _lastRescueTime.assign(_view->Units.size(), 0.0f);
    _victimLayerMask = Utils::LayerUtils::GetVictimLayerMask();
    // Takes the storage for the units now, not at the first catch.
    _bodies.Gather(*_view);
    _timer->POST_TICK.Add(Core::Bind<&RescueUnitsManager::TimerOnPOST_TICK>(this));
}

void RescueUnitsManager::TimerOnPOST_TICK() {
    if (Engine::Time::frameCount() % 2 == 0) return;
    // A level unloaded under a manager still shown (a computer run's) has nobody to free.
    const LevelView* levelView = _view.Get();
    if (!levelView) return;
    const LevelView& level = *levelView;
    const float reload = _config->GetValue(Config::GameParam::RescueReloadDuration);
    const size_t count = std::min(level.Units.size(), _lastRescueTime.size());
    bool gathered = false;
    for (size_t i = 0; i < count; ++i) {
        UnitView* unit = level.Units[i].Get();
        if (!unit || !unit->IsDied()) continue;
        const float now = Engine::Time::time();
        if (now - _lastRescueTime[i] < reload) continue;
        // A caught unit has left the layer "Victim": only living hiders are found, and with
        // nobody else near there is no need to look.
        const Engine::Vec3 at = unit->GetTransform().Position();
        if (!gathered) {
            _bodies.Gather(level);
            gathered = true;
        }
        if (!_bodies.AnyNear(at, unit->Radius(), &unit->GetGameObject())) continue;
        Engine::Collider* touching[kMaxToucherColliders];
        const int found = Engine::Physics::OverlapSphereNonAlloc(
            at, unit->Radius(), touching, kMaxToucherColliders, _victimLayerMask);
        if (found == 0) continue;
        _lastRescueTime[i] = now;
        UnitView* rescuer = touching[0]->GetGameObject().GetComponent<UnitView>();
        _gameManager->Rescue(*unit);
        const int coins = int(_config->GetValue(Config::GameParam::CoinsByRescue));
        Core::ActionExtentions::SafeInvoke(_gameManager->COINS_COLLECTED, rescuer, coins);
        Core::ActionExtentions::SafeInvoke(_gameManager->UNIT_SOUND, at);
    }
}

void RescueUnitsManager::Hide() {
    Unsubscribe();
}

void RescueUnitsManager::Unsubscribe() {
    if (Core::Timer* timer = _timer.Get())
        timer->POST_TICK.Remove(Core::Bind<&RescueUnitsManager::TimerOnPOST_TICK>(this));
}

void RescueUnitsManager::DeclareInjections(Injection::FieldList& f) {
    f(_timer, _gameManager, _config);
}

}  // namespace Game
