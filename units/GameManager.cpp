#include "units/GameManager.h"

#include "core/ActionExtentions.h"
#include "units/UnitView.h"
#include "units/player/PlayerController.h"

namespace Game {

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::CreatePlayer(UnitView& unit, bool isVictim) {
    _player = std::make_unique<Game::Player::PlayerController>(*_context, unit);
    _injector->Inject(_player.get());
    _player->Live(isVictim);
}

void GameManager::Kill(UnitView* unitView) {
    if (!unitView) return;
    Core::ActionExtentions::SafeInvoke(UNIT_KILLED, unitView);
    if (_player && _player->View() == unitView) {
        _player->Kill();
        return;
    }
    // The computer-driven controllers join with their own control. A unit that no
    // controller drives is caught all the same: it dies.
    unitView->Die();
}

void GameManager::CollectCoin(UnitView* unit, int value) {
    Core::ActionExtentions::SafeInvoke(COINS_COLLECTED, unit, value);
}

void GameManager::FireSound(Engine::Vec3 position) {
    Core::ActionExtentions::SafeInvoke(UNIT_SOUND, position);
}

void GameManager::Dispose() {
    // Disposing the computer-driven controllers joins with their control.
    _enemies.clear();
    if (_player) _player->Dispose();
    _player.reset();
}

void GameManager::DeclareInjections(Injection::FieldList& f) {
    f(_injector, _context);
}

}  // namespace Game
