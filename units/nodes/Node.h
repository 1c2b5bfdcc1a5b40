#pragma once
// A behaviour node: the work of one state of a unit's behaviour graph. Entering its state
// holds the graph there (speed 0) and reports the node to its unit, whose live state then
// makes it current, fills its injected fields and processes it every late phase until the
// node lets the graph go on (NextNode).
//
// A node is attached to its state and entered anew every time the state is entered; what an
// entry does not set keeps its value from the previous entry.

#include <memory>
#include <string>

#include "core/injection/Inject.h"
#include "core/injection/Injectable.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Object.h"

namespace Game {
class UnitView;
}

namespace Game::Enemy {

class EnemyController;

class Node : public Engine::StateBehaviour,
             public Injection::Injectable,
             public std::enable_shared_from_this<Node> {
  public:
    // The behaviour animator whose state entered this node; empty before the first entry.
    Engine::Animator* Animator() const { return _animator.Get(); }
    // The graph has been let go: the animator runs again.
    bool IsCompleted() const;

    // "(ClassName)"; the node types with a setting append it.
    virtual std::string ToString() const;
    // Holds the graph, reports the node to its unit and, when a live state took the entry,
    // runs the node's own entry work (Entered).
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state,
                      int layer) override;
    // Said by the live state that makes the node current at its entry.
    void Take() { _taken = true; }
    // Once, when the node stops being current.
    virtual void Dispose() = 0;
    // Every late phase while the node is current and not completed.
    virtual void Process() = 0;
    // The unit's enemy controller; a node type with more injected fields declares them after
    // these.
    void DeclareInjections(Injection::FieldList& f) override;

  protected:
    Node() = default;
    Node(const Node& other);
    Node& operator=(const Node&) = delete;

    // The node's own entry work: the live state has made the node current and filled its
    // injected fields. An entry that no live state took (its controller ended before a
    // pending entry came) gets none: it would start a walk after the game ended, or read
    // fields filled by a controller that is gone.
    virtual void Entered() {}
    // Lets the graph leave this state at the animator's next update.
    void NextNode();
    // The unit that owns the behaviour animator (found at entry); throws when it is gone.
    UnitView& View() const;
    const Engine::Ref<UnitView>& ViewRef() const { return _view; }
    // The short class name, for the text forms.
    std::string ClassName() const;

    // The controller of the unit, filled by its live state at every entry.
    Injection::Inject<EnemyController> _enemyController;

  private:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<UnitView> _view;
    bool _taken = false;
};

// The base of every node type: `Self` is the type, `Base` the node type it extends. It
// supplies the clone the animator makes of the authored node for each unit.
template <class Self, class Base = Node>
class NodeOf : public Base {
  public:
    std::shared_ptr<Engine::StateBehaviour> Clone() const override {
        return Engine::CloneBehaviour(static_cast<const Self&>(*this));
    }

  protected:
    using Base::Base;
};

// The text of a number as the node text forms write it: the shortest form that reads back.
std::string NodeNumberText(float value);

}  // namespace Game::Enemy
