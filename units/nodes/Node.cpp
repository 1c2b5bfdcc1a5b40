/*
 * Runs behaviour nodes as animator states by using the animator's speed as a switch. Entering a
 * state sets the speed to 0, which holds the animator there while the node works, and NextNode
 * raises it so that the state runs out. IsCompleted reads the same speed, so other code that
 * changes it also changes what counts as finished.
 */
#include "units/nodes/Node.h"

#include <charconv>
#include <stdexcept>

#include "core/TypeName.h"
#include "engine/GameObject.h"
#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"

namespace Game::Enemy {
namespace {
// Speed at which the animator runs through a finished node's state in its next update.
constexpr float kReleaseSpeed = 10000;

// The graph's animator may sit on the unit itself or on one of its children.
UnitView* FindUnit(Engine::Animator& animator) {
    for (Engine::Transform* t = &animator.GetTransform(); t; t = t->Parent())
        if (auto* view = t->GetGameObject().GetComponent<UnitView>()) return view;
    return nullptr;
}
}  // namespace

// Only the bases are copied; Node's own members start at their defaults, so a copy doesn't take
// over the source's animator or unit. Copying enable_shared_from_this doesn't share ownership
// either.
Node::Node(const Node& other)
    : Engine::StateBehaviour(other),
      Injection::Injectable(other),
      std::enable_shared_from_this<Node>(other) {}

// False as well when the animator is gone.
bool Node::IsCompleted() const {
    Engine::Animator* animator = _animator.Get();
    return animator && animator->speed() > 0;
}

std::string Node::ToString() const {
    return "(" + ClassName() + ")";
}

void Node::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    _animator = &animator;
    // Must come before the calls below: if one of them leads to NextNode, a later SetSpeed(0)
    // would undo the release.
    animator.SetSpeed(0);
    UnitView* view = FindUnit(animator);
    if (!view)
        throw std::runtime_error("behaviour node " + ClassName() + " on '" +
                                 animator.GetGameObject().Path() + "': expected a unit view");
    _view = view;
    // Cleared before FireNodeEnter so that a value from an earlier entry can't count; Entered runs
    // only if the flag was set during that call. shared_from_this needs the node to be owned by a
    // shared_ptr.
    _taken = false;
    view->FireNodeEnter(shared_from_this());
    if (_taken) Entered();
}

void Node::DeclareInjections(Injection::FieldList& f) {
    f(_enemyController);
}

void Node::NextNode() {
    if (Engine::Animator* animator = _animator.Get()) animator->SetSpeed(kReleaseSpeed);
}

UnitView& Node::View() const {
    if (UnitView* view = _view.Get()) return *view;
    throw std::runtime_error("behaviour node " + ClassName() + ": its unit is gone");
}

std::string Node::ClassName() const {
    // typeid on *this gives the derived class, so "Game::Enemy::TimeNode" comes out as "TimeNode".
    std::string name = Core::DemangledName(typeid(*this));
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string NodeNumberText(float value) {
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same float: 3 gives "3", where
    // to_string would give "3.000000".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace Game::Enemy
