#pragma once
// Mediators: per-game services attached to a view. Attaching shows a mediator (it
// subscribes its handlers), detaching hides it (it unsubscribes them). Mediator<> is the
// common base, so mediators of different views sit in one list and are taken down together.

#include "core/injection/Injectable.h"
#include "engine/Object.h"

namespace Game::Core::UI {

template <class T = void>
class Mediator;

template <>
class Mediator<void> : public Injection::Injectable {
  public:
    virtual void Unmediate() = 0;
};

// T is a scene component; the view is held weakly and reads as null once destroyed.
template <class T>
class Mediator : public Mediator<> {
  public:
    // Attaching again without Unmediate shows again.
    void Mediate(T* view) {
        _view = Engine::Ref<T>(view);
        Show();
    }
    void Unmediate() override {
        Hide();
        _view.Reset();
    }

  protected:
    virtual void Show() = 0;
    virtual void Hide() = 0;

    Engine::Ref<T> _view;
};

}  // namespace Game::Core::UI
