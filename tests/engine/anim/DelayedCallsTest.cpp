/*
 * Checks calls scheduled by name on a component: when they fire, in what order, and what cancels
 * or drops them. The fixture makes one Menu component, the tests request calls on it and then step
 * frames of 1/60 s, because nothing fires until a frame runs. Menu's callbacks write to a shared
 * log that shows where in a frame a delayed call falls, while the other tests count or list the
 * firings in locals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestFixture.h"
#include "engine/DelayedCalls.h"
#include "engine/GameObject.h"

using namespace Engine;

namespace {
// Outlives the single test, so SetUp empties it; otherwise entries of an earlier test would show
// up in the comparisons.
std::vector<std::string> calls;

class Menu : public Script {
  public:
    bool invokeFromUpdate = false;

  protected:
    void Update() override {
        calls.push_back("Update");
        if (invokeFromUpdate) {
            // Cleared before the request, so a single Update schedules "Now" and later frames do
            // not repeat it.
            invokeFromUpdate = false;
            DelayedCalls::Invoke(*this, "Now", 0, [] { calls.push_back("Now"); });
        }
    }
    void LateUpdate() override { calls.push_back("LateUpdate"); }
};

class DelayedCallsTest : public AnimTest {
  protected:
    void SetUp() override {
        AnimTest::SetUp();
        calls.clear();
        menu = GameObject::Create("menu")->AddComponent<Menu>();
    }
    Menu* menu = nullptr;
};
}  // namespace

TEST_F(DelayedCallsTest, FiresOnceAfterTheDelayOnGameTime) {
    int fired = 0;
    DelayedCalls::Invoke(*menu, "MyNextLevel", 0.2f, [&] { ++fired; });
    EXPECT_TRUE(DelayedCalls::IsInvoking(*menu, "MyNextLevel"));
    EXPECT_FALSE(DelayedCalls::IsInvoking(*menu, "Other"));
    Frames(11);  // 0.183 s
    EXPECT_EQ(fired, 0);
    Frames(1);  // 0.2 s
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(DelayedCalls::IsInvoking(*menu));
    Frames(30);
    EXPECT_EQ(fired, 1);
}

TEST_F(DelayedCallsTest, CancelByNameLeavesTheOtherCalls) {
    std::vector<std::string> fired;
    DelayedCalls::Invoke(*menu, "A", 0.1f, [&] { fired.push_back("A"); });
    DelayedCalls::Invoke(*menu, "B", 0.1f, [&] { fired.push_back("B"); });
    // A second pending call under the same name: requests do not replace each other, and one
    // cancel by name has to remove both.
    DelayedCalls::Invoke(*menu, "A", 0.05f, [&] { fired.push_back("A2"); });
    DelayedCalls::CancelInvoke(*menu, "A");
    EXPECT_FALSE(DelayedCalls::IsInvoking(*menu, "A"));
    Frames(20);
    EXPECT_EQ(fired, std::vector<std::string>{"B"});

    DelayedCalls::Invoke(*menu, "C", 0.1f, [&] { fired.push_back("C"); });
    DelayedCalls::CancelInvoke(*menu);
    Frames(20);
    EXPECT_EQ(fired, std::vector<std::string>{"B"});
}

TEST_F(DelayedCallsTest, CallsDueTogetherRunByDueTimeThenRequestOrder) {
    std::vector<std::string> fired;
    // Requested first but due last, so request order alone would give the wrong result. At 1/60 s
    // a frame, the two 0.01 s calls are due in frame 1 and this one in frame 2, at 0.033 s.
    DelayedCalls::Invoke(*menu, "late", 0.03f, [&] { fired.push_back("late"); });
    DelayedCalls::Invoke(*menu, "first", 0.01f, [&] { fired.push_back("first"); });
    DelayedCalls::Invoke(*menu, "second", 0.01f, [&] { fired.push_back("second"); });
    Frames(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second", "late"}));
}

TEST_F(DelayedCallsTest, RunsAfterUpdateAndBeforeLateUpdateOfTheSameFrame) {
    Frames(1);
    calls.clear();
    menu->invokeFromUpdate = true;
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Update", "Now", "LateUpdate"}));
}

TEST_F(DelayedCallsTest, DestroyedComponentsAndInactiveObjectsGetNoCall) {
    int fired = 0;
    GameObject* other = GameObject::Create("other");
    auto* doomed = other->AddComponent<Menu>();
    DelayedCalls::Invoke(*doomed, "X", 0.05f, [&] { ++fired; });
    GameObject::Destroy(other);

    DelayedCalls::Invoke(*menu, "Y", 0.05f, [&] { ++fired; });
    // The object stays inactive for 10 frames, about 0.167 s, so the 0.05 s due time passes while
    // it cannot receive the call.
    menu->GetGameObject().SetActive(false);
    Frames(10);
    menu->GetGameObject().SetActive(true);
    Frames(10);
    EXPECT_EQ(fired, 0) << "dropped, not postponed";
    EXPECT_EQ(DelayedCalls::PendingCount(), 0);

    menu->SetEnabled(false);
    DelayedCalls::Invoke(*menu, "Z", 0, [&] { ++fired; });
    Frames(1);
    EXPECT_EQ(fired, 1) << "a disabled behaviour on an active object still gets its call";
}

TEST_F(DelayedCallsTest, ACallMayScheduleAndCancelCalls) {
    std::vector<std::string> fired;
    DelayedCalls::Invoke(*menu, "Spawn", 0, [&] {
        fired.push_back("Spawn");
        DelayedCalls::CancelInvoke(*menu, "Doomed");
        // A zero delay requested from inside a running call waits for the next frame. If it ran in
        // the same pass, a call that requests itself again would keep the frame from ending.
        DelayedCalls::Invoke(*menu, "Next", 0, [&] { fired.push_back("Next"); });
    });
    DelayedCalls::Invoke(*menu, "Doomed", 0, [&] { fired.push_back("Doomed"); });
    Frames(1);
    EXPECT_EQ(fired, std::vector<std::string>{"Spawn"});
    EXPECT_TRUE(DelayedCalls::IsInvoking(*menu, "Next"));
    Frames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"Spawn", "Next"}));
}
