/*
 * Checks the life of a mediator bound to a view: Mediate attaches the view and calls Show, and
 * Unmediate calls Hide and then clears the view. Show and Hide each add a letter to a shared
 * journal, so the order of calls reads as a string such as "SH". The view belongs to its game
 * object, and the mediator sees null once that is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InjectionFixtures.h"
#include "core/ui/Mediator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

using namespace CoreTest;
using Game::Core::UI::Mediator;

namespace {
std::string journal;

class HudMediator final : public Mediator<View> {
  public:
    View* CurrentView() const { return _view.Get(); }
    // Taken during Hide, because the mediator's own reference is already null when the test can
    // look at it.
    View* viewSeenInHide = nullptr;

  protected:
    void Show() override {
        journal += "S";
        // Dereferences the view, so Mediate has to attach it before it calls Show.
        ++_view->shown;
    }
    void Hide() override {
        journal += "H";
        viewSeenInHide = _view.Get();
    }
};

class MediatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::LogConsole::SetEchoToStderr(false);
        Engine::Runtime::Reset();
        journal.clear();
        view = Engine::GameObject::Create("hud")->AddComponent<View>();
    }
    void TearDown() override { Engine::Runtime::Reset(); }
    View* view = nullptr;
};
}  // namespace

TEST_F(MediatorTest, MediateShowsAndUnmediateHidesThenDetaches) {
    HudMediator m;
    m.Mediate(view);
    EXPECT_EQ(m.CurrentView(), view);
    m.Unmediate();
    EXPECT_EQ(journal, "SH");
    EXPECT_EQ(m.viewSeenInHide, view) << "the view is cleared after Hide";
    EXPECT_EQ(m.CurrentView(), nullptr);
}

TEST_F(MediatorTest, MediatingTwiceShowsTwice) {
    HudMediator m;
    m.Mediate(view);
    // No Hide comes in between: a repeated Mediate does not take the view down first.
    m.Mediate(view);
    EXPECT_EQ(journal, "SS");
    EXPECT_EQ(view->shown, 2);
}

TEST_F(MediatorTest, MediatorsOfAnyViewAreTakenDownTogether) {
    // Mediator<> without a view type is a common base, so one container can hold mediators of
    // different views.
    std::vector<std::unique_ptr<Mediator<>>> mediators;
    auto first = std::make_unique<HudMediator>();
    auto second = std::make_unique<HudMediator>();
    first->Mediate(view);
    second->Mediate(view);
    mediators.push_back(std::move(first));
    mediators.push_back(std::move(second));
    for (auto& m : mediators)
        m->Unmediate();
    EXPECT_EQ(journal, "SSHH");
}

TEST_F(MediatorTest, DestroyedViewReadsAsNull) {
    HudMediator m;
    m.Mediate(view);
    Engine::GameObject::DestroyImmediate(&view->GetGameObject());
    EXPECT_EQ(m.CurrentView(), nullptr);
}
