/*
 * Puts a pooled cage on a unit when it is caught and takes it back when the unit is rescued. Show
 * subscribes to the game manager's two events; their handlers keep a list that pairs units with
 * cages, which CageOf searches. Hide empties the list, returns the cages to the pool and
 * unsubscribes.
 */
#include "world/CagesManager.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
// The cages come from the shell's pool.
#include "ui/pool/ComponentPoolFactory.h"
#include "units/GameManager.h"
#include "units/UnitView.h"

namespace Game {
namespace {
// Room for the hiders of any shipped level, so that a catch finds its entry made.
constexpr size_t kExpectedCages = 16;
}  // namespace

CagesManager::CagesManager() {
    // Only a head start: the list still grows past 16 entries.
    _cagesMap.reserve(kExpectedCages);
}

// A manager dropped while shown must leave nothing subscribed behind.
CagesManager::~CagesManager() {
    Unsubscribe();
}

void CagesManager::Show() {
    _gameManager->UNIT_KILLED.Add(Core::Bind<&CagesManager::UnitKilled>(this));
    _gameManager->UNIT_RESCUED.Add(Core::Bind<&CagesManager::UnitRescued>(this));
}

void CagesManager::UnitKilled(UnitView* unit) {
    if (!unit) return;
    // Played before the pool is asked, so a catch is heard even when no cage is available.
    Engine::Audio::Play("caught");
    Engine::Transform* cage = _view->CagesPool->Get<Engine::Transform>();
    if (!cage) return;
    // Parented first, because the position and scale set next are relative to the parent: the cage
    // ends up at the unit's own origin.
    cage->SetParent(&unit->GetTransform(), true);
    cage->SetLocalPosition({0, 0, 0});
    cage->SetLocalScale({1, 1, 1});
    const Engine::Ref<UnitView> key(unit);
    auto found = std::find_if(_cagesMap.begin(), _cagesMap.end(),
                              [&](const auto& entry) { return entry.first == key; });
    if (found != _cagesMap.end())
        found->second = cage;
    else
        _cagesMap.emplace_back(key, cage);
}

void CagesManager::UnitRescued(UnitView* unit) {
    Log::Info("UnitRescue ");
    Engine::Audio::Play("rescue");
    const Engine::Ref<UnitView> key(unit);
    auto found = std::find_if(_cagesMap.begin(), _cagesMap.end(),
                              [&](const auto& entry) { return entry.first == key; });
    // A unit without a cage still gets the rescue sound, but there is nothing to release.
    if (found == _cagesMap.end()) return;
    if (UI::Pool::ComponentPoolFactory* pool = _view->CagesPool.Get())
        pool->Release(found->second.Get());
    // Erased after the release, which reads the entry, and even when the pool is gone.
    _cagesMap.erase(found);
}

Engine::Transform* CagesManager::CageOf(const UnitView& unit) const {
    for (const auto& [owner, cage] : _cagesMap)
        if (owner.Id() == unit.Id()) return cage.Get();
    return nullptr;
}

void CagesManager::Hide() {
    // Cleared first, so no entry refers to a cage that is back in the pool.
    _cagesMap.clear();
    if (GameView* view = _view.Get())
        if (UI::Pool::ComponentPoolFactory* pool = view->CagesPool.Get())
            pool->ReleaseAllInstances();
    Unsubscribe();
}

void CagesManager::Unsubscribe() {
    // Runs from Hide and again from the destructor, possibly after the game manager is gone or
    // with nothing subscribed.
    if (GameManager* manager = _gameManager.Get()) {
        manager->UNIT_KILLED.Remove(Core::Bind<&CagesManager::UnitKilled>(this));
        manager->UNIT_RESCUED.Remove(Core::Bind<&CagesManager::UnitRescued>(this));
    }
}

void CagesManager::DeclareInjections(Injection::FieldList& f) {
    f(_gameManager);
}

}  // namespace Game
