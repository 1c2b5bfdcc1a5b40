/*
 * Sets up a level for enemy tests and gives units small behaviour graphs built in code. The
 * constructor installs the game model and the level view in the player rig's context. SetGraph
 * turns a list of states into an animator controller, while Enemy, Current and StateNode look up
 * what the manager and the animator then hold.
 */
#include "EnemyRig.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/utilities/MathUtil.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "game/model/LevelView.h"
#include "units/enemy/EnemyLiveState.h"

namespace EnemyTests {

EnemyRig::EnemyRig(std::string_view levelText) : rig(levelText) {
    Utilities::MathUtil::ResetRandom();
    model = std::make_shared<Game::GameModel>();
    // The room's floor, as the load state would measure it from the nav mesh.
    model->LevelBounds = {-9.5f, -9.5f, 9.5f, 9.5f};
    rig.context->Install(model);
    // Stops at the first root object with a level view; if there is none, nothing is installed.
    for (Engine::GameObject* root : rig.scenario.Scene().RootObjects())
        if (auto* level = root->GetComponent<Game::LevelView>()) {
            rig.context->InstallComponent(level);
            break;
        }
}

Game::Config::GameConfig& EnemyRig::Config() const {
    return *rig.context->Get<Game::Config::GameConfig>();
}

// A gate applies to each transition of its state: next {"A", "B"} with gate "go" gives two
// transitions, each with one condition on "go", and one bool parameter.
void EnemyRig::SetGraph(Game::UnitView& unit, std::initializer_list<GraphState> states) {
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->name = "Test graph";
    Engine::AnimatorLayer layer;
    layer.name = "Base Layer";
    for (const GraphState& s : states) {
        Engine::AnimatorState state{.name = s.name};
        state.behaviours.push_back(s.node);
        for (const std::string& to : s.next) {
            Engine::AnimatorTransition t{.destination = to, .hasExitTime = true, .exitTime = 1};
            if (!s.gate.empty()) t.conditions.push_back({.parameter = s.gate});
            state.transitions.push_back(std::move(t));
        }
        if (!s.gate.empty())
            controller->parameters.push_back(
                {.name = s.gate, .type = Engine::AnimatorParameterType::Bool});
        layer.states.push_back(std::move(state));
    }
    controller->layers.push_back(std::move(layer));
    unit._enemyBehaviour->SetController(std::move(controller));
}

// Matches by the address of the view. A reference can't be null, so a miss records a failure with
// the unit's name and then throws.
Game::Enemy::EnemyController& EnemyRig::Enemy(const Game::UnitView& unit) const {
    for (const auto& enemy : rig.manager->Enemies())
        if (enemy->View() == &unit) return *enemy;
    ADD_FAILURE() << unit.GetGameObject().Name() << " has no enemy controller";
    throw std::logic_error("no enemy controller");
}

// Null means either that the enemy is in some other state or that its live state holds no node.
Game::Enemy::Node* EnemyRig::Current(const Game::Enemy::EnemyController& enemy) {
    auto* live = dynamic_cast<Game::Enemy::EnemyLiveState*>(enemy.State());
    return live ? live->CurrentNode().get() : nullptr;
}

std::shared_ptr<Game::Enemy::Node> EnemyRig::StateNode(const Game::UnitView& unit,
                                                       std::string_view state) {
    // Looks in layer 0, the one layer SetGraph creates, and considers just the first behaviour of
    // the state.
    const auto& behaviours =
        unit._enemyBehaviour->GetBehaviours(0, Engine::Animator::StringToHash(state));
    return behaviours.empty() ? nullptr
                              : std::dynamic_pointer_cast<Game::Enemy::Node>(behaviours.front());
}

}  // namespace EnemyTests
