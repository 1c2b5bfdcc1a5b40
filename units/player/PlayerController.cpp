/*
 * Sets up the player's unit and passes orders to it and to its state machine. The constructor
 * builds a child context that the state machine is injected from; Live then prepares the unit and
 * switches to a new live state, which Kill and Dispose stop. Calls that need the unit throw once
 * it is destroyed, while View returns null.
 */
#include "units/player/PlayerController.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "game/model/GameView.h"
#include "units/UnitView.h"
#include "units/player/PlayerLiveState.h"

namespace Game::Player {
namespace {
UnitView& Required(const Engine::Ref<UnitView>& view) {
    if (!view) throw std::runtime_error("PlayerController: the player's unit is destroyed");
    return *view;
}
}  // namespace

PlayerController::PlayerController(Injection::Context& context, UnitView& player)
    : _childContext(std::make_unique<Injection::Context>(context)) {
    auto injector = std::make_shared<Injection::Injector>(*_childContext);
    // Unowned, because this controller itself owns the context. Both installs come before the
    // state machine is injected, so that it can find them.
    _childContext->InstallUnowned(*this);
    _childContext->Install(injector);
    _view = &player;
    _playerStateManager = std::make_unique<Core::StateManager<PlayerState>>();
    injector->Inject(*_playerStateManager);
    player.GetGameObject().SetName("Player");
    Engine::Ref<GameView> sceneView = context.Get<GameView>();
    if (!sceneView) throw std::runtime_error("PlayerController: the scene view is destroyed");
    player.SetOutline(sceneView->OutlineMaterials);
}

PlayerController::~PlayerController() = default;

// Does not throw: the live state tests this for null each tick to notice a destroyed unit.
UnitView* PlayerController::View() const {
    return _view.Get();
}

Engine::Vec2 PlayerController::Position() const {
    return Required(_view).Position();
}

bool PlayerController::IsDied() const {
    return Required(_view).IsDied();
}

void PlayerController::Live(bool isVictim) {
    UnitView& view = Required(_view);
    view.SetIsVictim(isVictim);
    // No behaviour graph for the player's unit.
    view.SetIsAI(false);
    view.SetIsVissible(true);
    view.Idle();
    _playerStateManager->SwitchToState(PlayerLiveState::Create());
}

void PlayerController::Kill() {
    // The state goes first, so no tick steers a dead unit, and it is stopped even if the unit is
    // already destroyed and the next line throws.
    _playerStateManager->Dispose();
    Required(_view).Die();
}

void PlayerController::Dispose() {
    _playerStateManager->Dispose();
}

Engine::Collider* PlayerController::RaycastVictim() const {
    return Required(_view).GetSeenVictim();
}

}  // namespace Game::Player
