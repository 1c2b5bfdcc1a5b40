#pragma once
// The registry of the current game's controllers and the hub of the four unit events.
// The controllers (player and computer-driven) join with the units' control.

#include <memory>

#include "core/Action.h"
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "engine/Math.h"

namespace Game {

class UnitView;

class GameManager final : public Injection::Injectable {
public:
    void CollectCoin(UnitView* unit, int value);
    void FireSound(Engine::Vec3 position);
    int EnemiesCount() const { return _enemiesCount; }
    void Dispose() {}

    void DeclareInjections(Injection::FieldList& f) override;

    Core::Action<UnitView*> UNIT_KILLED;
    Core::Action<UnitView*> UNIT_RESCUED;
    Core::Action<UnitView*, int> COINS_COLLECTED;
    Core::Action<Engine::Vec3> UNIT_SOUND;

private:
    Injection::Inject<Injection::Injector> _injector;
    Injection::Inject<Injection::Context> _context;
    int _enemiesCount = 0;
};

}  // namespace Game
