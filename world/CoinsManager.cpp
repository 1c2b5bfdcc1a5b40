#include "world/CoinsManager.h"
#include "world/PlayingEffects.h"

#include "core/ActionExtentions.h"
#include "core/Timer.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "game/config/GameConfig.h"
#include "game/model/GameView.h"
// The sparks come from the shell's pool.
#include "ui/pool/ComponentPoolFactory.h"
#include "units/GameManager.h"
#include "units/UnitView.h"
#include "units/player/PlayerController.h"
#include "world/CoinView.h"
#include "world/UnitBodies.h"

namespace Game {
namespace {
// Walls, doors and every unit of a crowded corner fit in.
constexpr int kMaxNearColliders = 32;
constexpr float kOthersCoinVolume = 0.5f;
}  // namespace

CoinsManager::~CoinsManager() {
    Unsubscribe();
}

void CoinsManager::Show() {
    // A spark per coin at most is ever playing: no growth during the game.
    _effects.reserve(_view->Coins.size());
    // Takes the storage for the units now, not in a frame of the game.
    _bodies.Gather(*_view);
    _timer->POST_TICK.Add(Core::Bind<&CoinsManager::TimerOnPOST_TICK>(this));
}

void CoinsManager::TimerOnPOST_TICK() {
    const float radius = _config->GetValue(Config::GameParam::CoinRadius);
    // A level unloaded under a manager still shown (a computer run's) has no coins left.
    const LevelView* level = _view.Get();
    if (!level) {
        ReleaseFinishedEffects(_effects, _gameView->SparksEffectPool.Get());
        return;
    }
    _bodies.Gather(*level);
    for (const Engine::Ref<CoinView>& ref : level->Coins) {
        CoinView* coin = ref.Get();
        if (!coin || !coin->Enabled()) continue;
        const Engine::Vec3 at = coin->GetTransform().Position();
        // Only a unit takes a coin: with every unit away the query would find none.
        if (!_bodies.AnyNear(at, radius)) continue;
        Engine::Collider* near[kMaxNearColliders];
        const int found =
            Engine::Physics::OverlapSphereNonAlloc(at, radius, near, kMaxNearColliders);
        for (int i = 0; i < found; ++i) {
            if (!_bodies.IsUnitBody(*near[i])) continue;
            if (UnitView* unit = near[i]->GetGameObject().GetComponent<UnitView>()) {
                Collect(*coin, *unit);
                break;
            }
        }
    }
    ReleaseFinishedEffects(_effects, _gameView->SparksEffectPool.Get());
}

void CoinsManager::Collect(CoinView& coin, UnitView& unit) {
    coin.Collect();
    const Engine::Vec3 at = coin.GetTransform().Position();
    if (UI::Pool::ComponentPoolFactory* pool = _gameView->SparksEffectPool.Get()) {
        if (auto* sparks = pool->Get<Engine::ParticleSystem>()) {
            sparks->GetTransform().SetPosition(at);
            sparks->Stop(true);
            sparks->Play(true);
            _effects.push_back(sparks);
        }
    }
    const Player::PlayerController* player = _gameManager->Player();
    const bool players = player && player->View() == &unit;
    Engine::Audio::Play("coin", players ? 1.0f : kOthersCoinVolume);
    Core::ActionExtentions::SafeInvoke(_gameManager->COINS_COLLECTED, &unit, coin.Value);
    // Seekers hear where a hider picked a coin up; a seeker collects silently.
    if (unit.IsVictim()) Core::ActionExtentions::SafeInvoke(_gameManager->UNIT_SOUND, at);
}

void CoinsManager::Hide() {
    _effects.clear();
    if (GameView* view = _gameView.Get())
        if (UI::Pool::ComponentPoolFactory* pool = view->SparksEffectPool.Get())
            pool->ReleaseAllInstances();
    Unsubscribe();
}

void CoinsManager::Unsubscribe() {
    if (Core::Timer* timer = _timer.Get())
        timer->POST_TICK.Remove(Core::Bind<&CoinsManager::TimerOnPOST_TICK>(this));
}

void CoinsManager::DeclareInjections(Injection::FieldList& f) {
    f(_timer, _config, _gameManager, _gameView);
}

}  // namespace Game
