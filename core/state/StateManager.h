#pragma once
// A state machine over states of type T. Each switch injects the new state, disposes the
// old one, logs "Change state <type>", initializes the new one and announces it. A state's
// Initialize may itself switch: the inner switch completes first, then the outer one
// announces whatever is current by then.
//
// Concrete machines derive from it (class GameStateManager final : public
// StateManager<GameState> {}); the injector fills their _injector through the inherited
// DeclareInjections.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "core/Log.h"
#include "core/OneListener.h"
#include "core/injection/Inject.h"
#include "core/injection/Injectable.h"
#include "core/injection/Injector.h"
#include "core/state/StateChangeLine.h"

namespace Game::Core {

template <class T>
class StateManager : public Injection::Injectable {
  public:
    StateManager() { _statesMap.reserve(kInitialCapacity); }
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;
    ~StateManager() override = default;

  private:
    OneListener<T*> _onChangeState;

  public:
    // Raised with the state that is current after a switch.
    ListenerEvent<T*> CHANGE_STATE{_onChangeState};

    // Enters a fresh instance; it is not remembered and is dropped once another state is
    // current.
    void SwitchToState(std::shared_ptr<T> state) {
        if (!state) throw std::invalid_argument("StateManager: cannot switch to an empty state");
        InjectState(*state);
        SetCurrent(std::move(state));
    }

    // Enters the one instance of S, created on first use and kept for the manager's life;
    // it is re-injected on every entry.
    template <class S>
    void SwitchToState() {
        static_assert(std::is_base_of_v<T, S>, "the state must be one of this machine's");
        static_assert(std::is_default_constructible_v<S>, "states entered by type need S()");
        auto found = _statesMap.find(typeid(S));
        if (found == _statesMap.end())
            found = _statesMap.emplace(typeid(S), std::make_shared<S>()).first;
        std::shared_ptr<T> state = found->second;
        InjectState(*state);
        SetCurrent(std::move(state));
    }

    // Disposes the current state, which stays current.
    virtual void Dispose() {
        if (_state) _state->Dispose();
    }
    // Null before the first switch.
    virtual T* Current() const { return _state.get(); }

  protected:
    void DeclareInjections(Injection::FieldList& fields) override { fields(_injector); }

    virtual void SetCurrent(std::shared_ptr<T> state) {
        if (!state) throw std::invalid_argument("StateManager: cannot make an empty state current");
        if (_state) _state->Dispose();
        _state = state;
        Game::Log::Info(StateChangeLine(typeid(*state)));
        // `state` keeps an instance alive while its Initialize switches away from it.
        state->Initialize();
        _onChangeState.Invoke(_state.get());
    }

    Injection::Inject<Injection::Injector> _injector;

  private:
    void InjectState(T& state) {
        if (!_injector)
            throw std::logic_error("StateManager: no injector (inject the manager first)");
        _injector->Inject(state);
    }

    static constexpr size_t kInitialCapacity = 10;
    std::unordered_map<std::type_index, std::shared_ptr<T>> _statesMap;
    std::shared_ptr<T> _state;
};

}  // namespace Game::Core
