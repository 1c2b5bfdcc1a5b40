#include "units/GameManager.h"

#include <algorithm>

#include "core/ActionExtentions.h"
#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"
#include "units/player/PlayerController.h"

namespace Game {

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::CreatePlayer(UnitView& unit, bool isVictim) {
    _player = std::make_unique<Game::Player::PlayerController>(*_context, unit);
    _injector->Inject(_player.get());
    _player->Live(isVictim);
}

void GameManager::CreateEnemy(UnitView& unit, bool isVictim) {
    std::shared_ptr<Game::Enemy::EnemyController> enemy;
    // A caught unit lives again through the controller it had: a rescue makes nothing new.
    auto caught = std::find_if(_caught.begin(), _caught.end(),
                               [&](const auto& e) { return e->View() == &unit; });
    if (caught != _caught.end()) {
        enemy = std::move(*caught);
        _caught.erase(caught);
        enemy->Reset();
    } else {
        enemy = std::make_shared<Game::Enemy::EnemyController>(unit, *_context);
        _injector->Inject(enemy);
    }
    _enemies.push_back(enemy);
    // Room for every controller to be caught at once: a catch keeps its controller without
    // growing the list.
    _caught.reserve(_enemies.size() + _caught.size());
    enemy->Live(isVictim);
}

void GameManager::Kill(UnitView* unitView) {
    if (!unitView) return;
    Core::ActionExtentions::SafeInvoke(UNIT_KILLED, unitView);
    if (_player && _player->View() == unitView) {
        _player->Kill();
        return;
    }
    auto found = std::find_if(_enemies.begin(), _enemies.end(),
                              [&](const auto& enemy) { return enemy->View() == unitView; });
    if (found == _enemies.end()) {
        // A unit that no controller drives is caught all the same: it dies.
        unitView->Die();
        return;
    }
    // Held here: the controller's own frame step may be what is catching.
    std::shared_ptr<Game::Enemy::EnemyController> enemy = *found;
    _enemies.erase(found);
    enemy->Kill();
    _caught.push_back(std::move(enemy));
}

void GameManager::Rescue(UnitView& unit) {
    if (_player && _player->View() == &unit) return;
    Core::ActionExtentions::SafeInvoke(UNIT_RESCUED, &unit);
    const bool visible = unit.IsVissible();
    CreateEnemy(unit, true);
    unit.SetIsVissible(visible);
}

void GameManager::MyRescue(UnitView& unit) {
    Core::ActionExtentions::SafeInvoke(UNIT_RESCUED, &unit);
    CreateEnemy(unit, true);
    unit.SetIsAI(false);
    unit.SetIsVissible(true);
}

void GameManager::CollectCoin(UnitView* unit, int value) {
    Core::ActionExtentions::SafeInvoke(COINS_COLLECTED, unit, value);
}

void GameManager::FireSound(Engine::Vec3 position) {
    Core::ActionExtentions::SafeInvoke(UNIT_SOUND, position);
}

void GameManager::Dispose() {
    for (const auto& enemy : _enemies)
        enemy->Dispose();
    _enemies.clear();
    _caught.clear();
    if (_player) _player->Dispose();
    _player.reset();
}

void GameManager::DeclareInjections(Injection::FieldList& f) {
    f(_injector, _context);
}

}  // namespace Game
