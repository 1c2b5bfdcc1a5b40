/*
 * Turns the start of a walk and the push of a door into sound events. Show subscribes to the timer
 * and to every door; each tick then compares every unit's animation with the one remembered from
 * the tick before, and a change to walking triggers the sound and the mark. Marks taken from the
 * pool are tracked in a list until they finish or Hide returns them all.
 */
#include "world/HearStepsManager.h"
#include "world/PlayingEffects.h"

#include <algorithm>

#include "core/ActionExtentions.h"
#include "core/Timer.h"
#include "core/utils/LayerUtils.h"
#include "engine/Audio.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "game/model/GameView.h"
// The footstep marks come from the shell's pool.
#include "ui/pool/ComponentPoolFactory.h"
#include "units/GameManager.h"
#include "units/UnitView.h"
#include "units/player/PlayerController.h"
#include "world/DoorView.h"

namespace Game {
namespace {
// Marks live under a second; a few per unit cover a level where everybody sets off at once.
constexpr size_t kEffectsPerUnit = 3;
constexpr float kFootstepVolume = 0.6f;
}  // namespace

HearStepsManager::HearStepsManager(bool isShowEffects) : _isShowEffects(isShowEffects) {}

// The bound callbacks hold this object's address, so they must be removed even if Hide never ran.
HearStepsManager::~HearStepsManager() {
    Unsubscribe();
}

void HearStepsManager::Show() {
    const LevelView& level = *_levelView;
    // Entries match the level's units by index. Starting from Idle makes a unit already walking at
    // the first look count as setting off.
    _animations.assign(level.Units.size(), AnimationType::Idle);
    _effects.reserve(kEffectsPerUnit * level.Units.size());
    for (const Engine::Ref<DoorView>& ref : level.Doors)
        if (DoorView* door = ref.Get())
            door->COLLISION.Add(Core::Bind<&HearStepsManager::OnDoorPushed>(this));
    _timer->POST_TICK.Add(Core::Bind<&HearStepsManager::TimerOnPostTick>(this));
}

void HearStepsManager::TimerOnPostTick() {
    const Player::PlayerController* player = _gameManager->Player();
    const LevelView* levelView = _levelView.Get();
    // Leaving before the loop keeps the remembered animations as they were, so a unit that began
    // walking before the player had a controller is noticed on the first full pass.
    if (!player || !levelView) return;
    const LevelView& level = *levelView;
    // The unit list may have changed length since Show; the shorter length keeps both indexes in
    // range.
    const size_t count = std::min(level.Units.size(), _animations.size());
    for (size_t i = 0; i < count; ++i) {
        UnitView* unit = level.Units[i].Get();
        if (!unit) continue;
        const AnimationType now = unit->GetAnimationType();
        // Only the change into walking counts: Idle, Walk, Walk, Idle, Walk gives two starts, not
        // three.
        if (now == AnimationType::Walk && _animations[i] != AnimationType::Walk) {
            if (_isShowEffects && unit != player->View()) CreateEffect(*unit);
            if (unit->IsVictim()) {
                Engine::Audio::Play("footstep", kFootstepVolume);
                Core::ActionExtentions::SafeInvoke(_gameManager->UNIT_SOUND,
                                                   unit->GetTransform().Position());
            }
        }
        _animations[i] = now;
    }
    ReleaseFinishedEffects(_effects, _gameView->StepsEffectPool.Get());
}

void HearStepsManager::CreateEffect(UnitView& unit) {
    UI::Pool::ComponentPoolFactory* pool = _gameView->StepsEffectPool.Get();
    if (!pool) return;
    auto* effect = pool->Get<Engine::ParticleSystem>();
    if (!effect) return;
    Engine::Transform& t = effect->GetTransform();
    t.SetPosition(unit.GetTransform().Position());
    // Flat on the ground, pointing where the unit faces.
    t.SetLocalEulerAngles({90, unit.GetTransform().LocalEulerAngles().y, 0});
    _effects.push_back(effect);
}

void HearStepsManager::OnDoorPushed(Engine::Collider* collider) {
    if (!collider) return;
    // The door reports every pushing physics step, so a hider leaning on it raises a sound each
    // step, while pushers on other layers raise none.
    if (collider->GetGameObject().Layer() != Utils::LayerUtils::VictimLayer()) return;
    Core::ActionExtentions::SafeInvoke(_gameManager->UNIT_SOUND,
                                       collider->GetTransform().Position());
}

void HearStepsManager::Hide() {
    Unsubscribe();
    // The view or its pool may already be gone at shutdown, hence the tests.
    if (GameView* view = _gameView.Get())
        if (UI::Pool::ComponentPoolFactory* pool = view->StepsEffectPool.Get())
            pool->ReleaseAllInstances();
    _effects.clear();
}

void HearStepsManager::Unsubscribe() {
    if (const LevelView* level = _levelView.Get())
        for (const Engine::Ref<DoorView>& ref : level->Doors)
            if (DoorView* door = ref.Get())
                door->COLLISION.Remove(Core::Bind<&HearStepsManager::OnDoorPushed>(this));
    if (Core::Timer* timer = _timer.Get())
        timer->POST_TICK.Remove(Core::Bind<&HearStepsManager::TimerOnPostTick>(this));
}

void HearStepsManager::DeclareInjections(Injection::FieldList& f) {
    f(_timer, _gameView, _gameManager, _levelView);
}

}  // namespace Game
