#include "units/GameManager.h"

#include "core/ActionExtentions.h"

namespace Game {

void GameManager::CollectCoin(UnitView* unit, int value) {
    Core::ActionExtentions::SafeInvoke(COINS_COLLECTED, unit, value);
}

void GameManager::FireSound(Engine::Vec3 position) { Core::ActionExtentions::SafeInvoke(UNIT_SOUND, position); }

void GameManager::DeclareInjections(Injection::FieldList& f) { f(_injector, _context); }

}  // namespace Game
