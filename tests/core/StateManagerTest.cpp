/*
 * Checks the state machine that injects, enters and leaves states. A switch injects the new state
 * first, then disposes the old one, initializes the new one and raises CHANGE_STATE; the states
 * and the fixture's listener write to one journal, so this order can be compared as a list. States
 * entered by type are kept and used again, while instances handed in are dropped once they are no
 * longer current. A manager gets its injector through ApplyInstall, which therefore has to come
 * before its first switch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "InjectionFixtures.h"
#include "core/state/State.h"
#include "core/state/StateManager.h"
#include "engine/Log.h"

using namespace CoreTest;
using Game::Core::Delegate;
using Game::Core::State;
using Game::Core::StateManager;
using Injection::Context;
using Injection::FieldList;
using Injection::Inject;
using Injection::Injector;

namespace Game::TestStates {

std::vector<std::string> journal;

class TestState : public State {
  public:
    void Initialize() override {
        ++initialized;
        journal.push_back(Name() + ".Initialize");
        // Runs after the state has written its own journal line, so whatever a nested switch
        // writes comes later in the list.
        if (onInitialize) onInitialize();
    }
    void Dispose() override {
        ++disposed;
        journal.push_back(Name() + ".Dispose");
    }
    virtual std::string Name() const = 0;
    int initialized = 0;
    int disposed = 0;
    std::function<void()> onInitialize;
};

// Gives the manager a concrete type, which is the key under which it is installed and under which
// MenuState asks for it.
class TestStateManager final : public StateManager<TestState> {};

class MenuState final : public TestState {
  public:
    std::string Name() const override { return "Menu"; }
    Inject<Config> _config;
    Inject<TestStateManager> _manager;

  protected:
    void DeclareInjections(FieldList& f) override { f(_config, _manager); }
};

// Declares no fields, so it can be entered even in a context that holds no Config; the test of a
// failing injection relies on that.
class LoadState final : public TestState {
  public:
    std::string Name() const override { return "Load"; }
};

class UnloadState final : public TestState {
  public:
    std::string Name() const override { return "Unload"; }
};

}  // namespace Game::TestStates

using namespace Game::TestStates;

namespace {
class StateManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::LogConsole::SetEchoToStderr(false);
        Engine::LogConsole::Clear();
        journal.clear();
        manager = std::make_shared<TestStateManager>();
        // The manager and the injector both have to be in the context before ApplyInstall, which
        // uses the one to inject the other.
        context.Install(config, manager, std::make_shared<Injector>(context));
        context.ApplyInstall();
        // The delegate refers to onChange by its address, so the function is a member of the
        // fixture and not a temporary.
        manager->CHANGE_STATE.Add(Delegate<void(TestState*)>::FromCallable(&onChange));
    }
    // Collects the change messages in order; searching with rfind from position 0 matches only at
    // the start of the text.
    std::vector<std::string> ChangeLines() const {
        std::vector<std::string> lines;
        for (const auto& e : Engine::LogConsole::Entries())
            if (e.text.rfind("Change state ", 0) == 0) lines.push_back(e.text);
        return lines;
    }

    Context context;
    std::shared_ptr<Config> config = std::make_shared<Config>(Config{1});
    std::shared_ptr<TestStateManager> manager;
    std::function<void(TestState*)> onChange = [](TestState* s) {
        journal.push_back("CHANGE " + s->Name());
    };
};
}  // namespace

TEST_F(StateManagerTest, SubclassReceivesItsInjectorThroughApplyInstall) {
    manager->SwitchToState<LoadState>();
    EXPECT_EQ(manager->Current()->Name(), "Load");
}

TEST_F(StateManagerTest, SwitchDisposesLogsInitializesAndAnnounces) {
    manager->SwitchToState<LoadState>();
    journal.clear();
    manager->SwitchToState<MenuState>();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Load.Dispose", "Menu.Initialize", "CHANGE Menu"}));
    EXPECT_EQ(ChangeLines(), (std::vector<std::string>{"Change state Game.TestStates.LoadState",
                                                       "Change state Game.TestStates.MenuState"}));
}

TEST_F(StateManagerTest, StateEnteredByTypeIsReusedAndReinjected) {
    manager->SwitchToState<MenuState>();
    auto* menu = static_cast<MenuState*>(manager->Current());
    EXPECT_EQ(menu->_config.Get(), config.get());
    EXPECT_EQ(menu->_manager.Get(), manager.get());

    manager->SwitchToState<LoadState>();
    auto newer = std::make_shared<Config>(Config{2});
    context.Install(newer);
    // Menu was entered by type before, so the same object comes back, but with its fields filled
    // again from the context.
    manager->SwitchToState<MenuState>();
    EXPECT_EQ(manager->Current(), menu) << "one instance per type";
    EXPECT_EQ(menu->_config.Get(), newer.get()) << "injected again on entry";
    // Menu was entered twice and left once, when Load took over.
    EXPECT_EQ(menu->initialized, 2);
    EXPECT_EQ(menu->disposed, 1);
}

TEST_F(StateManagerTest, InstanceIsNotRememberedAndReenteringItRestartsIt) {
    auto unload = std::make_shared<UnloadState>();
    manager->SwitchToState(unload);
    // Switching to the state that is already current is not skipped: it is disposed once and
    // initialized a second time.
    manager->SwitchToState(unload);
    EXPECT_EQ(unload->disposed, 1);
    EXPECT_EQ(unload->initialized, 2);
    std::weak_ptr<UnloadState> watch = unload;
    // The test's own reference has to go first, or the weak pointer could not show that the
    // manager let go.
    unload.reset();
    manager->SwitchToState<LoadState>();
    EXPECT_TRUE(watch.expired()) << "dropped once another state is current";
    manager->SwitchToState(std::make_shared<UnloadState>());
    EXPECT_NE(manager->Current(), nullptr);
}

TEST_F(StateManagerTest, SwitchInsideInitializeCompletesFirst) {
    auto first = std::make_shared<UnloadState>();
    // Switches again while the outer switch is still inside Initialize of the first state.
    first->onInitialize = [this] { manager->SwitchToState<LoadState>(); };
    std::weak_ptr<UnloadState> watch = first;
    // Moving the pointer leaves the manager as the owner, so it must keep the state alive until
    // Initialize returns, although the inner switch has already replaced it.
    manager->SwitchToState(std::move(first));
    // The inner switch disposes Unload, enters Load and announces it. The outer switch then goes
    // on and announces whatever is current, so Load appears twice and Unload is not announced.
    EXPECT_EQ(journal, (std::vector<std::string>{"Unload.Initialize", "Unload.Dispose",
                                                 "Load.Initialize", "CHANGE Load", "CHANGE Load"}));
    EXPECT_EQ(manager->Current()->Name(), "Load");
    EXPECT_TRUE(watch.expired()) << "kept alive only until its Initialize returned";
    EXPECT_EQ(ChangeLines().size(), 2u);
}

TEST_F(StateManagerTest, DisposeKeepsTheStateCurrentSoItIsDisposedAgainLater) {
    manager->Dispose();  // nothing current: nothing happens
    manager->SwitchToState<LoadState>();
    // The pointer can still be read after the switch to Menu because the manager keeps states
    // entered by type.
    auto* load = manager->Current();
    manager->Dispose();
    EXPECT_EQ(manager->Current(), load);
    manager->SwitchToState<MenuState>();
    // One call came from the manager's Dispose, which left the state current, and one from the
    // switch to Menu.
    EXPECT_EQ(load->disposed, 2);
}

TEST_F(StateManagerTest, InjectionFailureStopsTheSwitch) {
    manager->SwitchToState<LoadState>();
    Context bare;
    auto lonely = std::make_shared<TestStateManager>();
    // No Config is installed here, so Load can be entered but Menu, which asks for one, cannot.
    bare.Install(lonely, std::make_shared<Injector>(bare));
    bare.ApplyInstall();
    lonely->SwitchToState<LoadState>();
    journal.clear();
    // Injection comes before anything is disposed, so a failure leaves the old state running and
    // the journal empty.
    EXPECT_THROW(lonely->SwitchToState<MenuState>(), Injection::NotFoundError);
    EXPECT_EQ(lonely->Current()->Name(), "Load") << "the old state stays current";
    EXPECT_TRUE(journal.empty()) << "nothing disposed or initialized";
}

TEST(StateManagerLifetime, MachineAndItsStatesReferringToEachOtherAreFreed) {
    std::weak_ptr<TestStateManager> watchManager;
    std::weak_ptr<Config> watchConfig;
    {
        Context context;
        auto manager = std::make_shared<TestStateManager>();
        auto config = std::make_shared<Config>();
        watchManager = manager;
        watchConfig = config;
        context.Install(config, manager, std::make_shared<Injector>(context));
        context.ApplyInstall();
        // The manager keeps this state and the state's field points back at the manager. If the
        // field owned its target, the two would keep each other alive and the weak pointers below
        // would not expire.
        manager->SwitchToState<MenuState>();  // refers back to the manager
        EXPECT_EQ(static_cast<MenuState*>(manager->Current())->_manager.Get(), manager.get());
    }
    EXPECT_TRUE(watchManager.expired());
    EXPECT_TRUE(watchConfig.expired());
}

TEST_F(StateManagerTest, MisuseIsReported) {
    EXPECT_THROW(manager->SwitchToState(std::shared_ptr<TestState>()), std::invalid_argument);
    TestStateManager uninjected;
    // This manager did not go through ApplyInstall, so it has no injector to prepare a state with.
    EXPECT_THROW(uninjected.SwitchToState<LoadState>(), std::logic_error);
}
