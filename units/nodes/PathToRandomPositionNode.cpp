/*
 * Picks a walk target at entry and may replace it while the unit is under way. Entry uses up the
 * controller's remembered sound; processing compares the distance to the level's first unit with
 * that of the previous frame, redirects a hider when it shrinks, and only then checks for arrival.
 */
#include "units/nodes/PathToRandomPositionNode.h"

#include "core/utilities/MathUtil.h"
#include "game/config/GameConfig.h"
#include "game/model/GameModel.h"
#include "game/model/LevelView.h"
#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"
#include "units/nodes/Walk.h"

namespace Game::Enemy {
namespace {
// Compared with a squared length, so a sound within 0.00001 of the origin counts as none.
constexpr float kNothingHeard = 1e-10f;
}

Engine::Vec3 PathToRandomPositionNode::RandomPoint() const {
    // Minimum x, minimum z, maximum x, maximum z of the walkable area.
    const Engine::Vec4 bounds = _model->LevelBounds;
    const float x = Utilities::MathUtil::RandomSystem(bounds.x, bounds.z);
    const float z = Utilities::MathUtil::RandomSystem(bounds.y, bounds.w);
    return {x, 0, z};
}

void PathToRandomPositionNode::Entered() {
    EnemyController& controller = *_enemyController;
    const Engine::Vec2 heard = controller.LastHearVictim;
    const Engine::Vec3 target = Engine::Vec3{heard.x, 0, heard.y}.SqrLength() < kNothingHeard
                                    ? RandomPoint()
                                    : Engine::Vec3{heard.x, 0, heard.y};
    controller.LastHearVictim = {0, 0};
    Walk::Start(View(), _meshAgent, target);
}

void PathToRandomPositionNode::Dispose() {
    Walk::Stop(ViewRef(), _meshAgent);
}

void PathToRandomPositionNode::Process() {
    UnitView& view = View();
    const auto& units = _levelView->Units;
    // With no first unit, or a destroyed one, the flight check is skipped but the walk can still
    // complete.
    if (UnitView* seeker = units.empty() ? nullptr : units.front().Get()) {
        const float d = Engine::Vec2::Distance(view.Position(), seeker->Position());
        // With a limit of 6, distances of 5 and then 4.8 start a flight; 4.8 and then 4.9 do not.
        if (view.IsVictim() && d < _config->GetValue(Config::GameParam::MinDistanceToEnemy) &&
            d < _previousDistanceToEnemy)
            if (Engine::NavMeshAgent* agent = _meshAgent.Get())
                Walk::Redirect(*agent, RandomPoint());
        _previousDistanceToEnemy = d;
    }
    if (Walk::Arrived(_meshAgent)) NextNode();
}

void PathToRandomPositionNode::DeclareInjections(Injection::FieldList& f) {
    Node::DeclareInjections(f);
    f(_model, _levelView, _config);
}

}  // namespace Game::Enemy
