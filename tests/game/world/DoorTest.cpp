// A swinging door in a room: pushed by a unit's body on its line, held while the pusher stays
// near the hinge, swinging back in a damped oscillation once it has gone; and the pure rules
// of the push (the deflection and the side of the line).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Time.h"
#include "support/Scenarios.h"
#include "world/DoorView.h"

namespace {
using Engine::Vec3;
using Game::DoorView;

// The room of the scenarios with one door of its own: hinged at (-6, 0), running 2 m along
// +x at rest, turned 60 degrees past its pusher and fading by 0.9 a step as it swings back.
std::string DoorRoom() {
    std::string text = TestSupport::RoomLevelText();
    const std::string door = R"("doors": [{"cell": [2, 2], "heading": 0}])";
    text.replace(text.find(door), door.size(),
                 R"("doors": [{"cell": [4, 10], "heading": 0, "width": 2, "angleOffset": 60,
                               "lerpFactor": 8, "speedFading": 0.9}])");
    return text;
}

// The yaw as a signed angle, for comparing turns either way.
float Signed(float yaw) {
    return yaw > 180 ? yaw - 360 : yaw;
}

class DoorTest : public ::testing::Test {
  protected:
    DoorTest() : room(DoorRoom()) {
        door().COLLISION.Add(Game::Core::Bind<&DoorTest::OnPushed>(this));
        hinge = door().GetTransform().Position();
        // Everybody out of the door's reach.
        room.Put("Hider", 6, -6);
        room.Put("Seeker", 6, 6);
        room.Frames(2);
    }
    ~DoorTest() override { door().COLLISION.Remove(Game::Core::Bind<&DoorTest::OnPushed>(this)); }

    DoorView& door() const { return *room.Door().GetComponent<DoorView>(); }
    float Yaw() const { return door().GetTransform().EulerAngles().y; }
    void OnPushed(Engine::Collider* collider) { pushers.push_back(collider); }
    // Physics steps until the swing has run `steps` of them (its phase counts them).
    void SwingSteps(int steps) {
        const float perStep = door()._lerpFactor * Engine::Time::fixedDeltaTime();
        for (int f = 0; f < 600 && door().Phase() < (steps - 0.5f) * perStep; ++f)
            room.Frames(1);
        ASSERT_NEAR(door().Phase(), steps * perStep, 1e-4f);
    }

    TestSupport::Scenario room;
    Vec3 hinge;
    std::vector<Engine::Collider*> pushers;
};

TEST_F(DoorTest, APusherOnTheLineTurnsTheLeafAwayTheLeafHoldsWhileItIsNearAndSwingsBackFading) {
    ASSERT_EQ(door().StartAngle(), 0.0f);
    // Exactly on the line, at its middle: the side counts +1, so the leaf turns by +60.
    room.Put("Hider", hinge.x + 1, hinge.z);
    room.Frames(2);
    ASSERT_FALSE(pushers.empty());
    EXPECT_EQ(pushers.front(), room.Unit("Hider")._capsuleCollider.Get());
    EXPECT_FLOAT_EQ(door().Speed(), 60);
    EXPECT_NEAR(Signed(Yaw()), -60, 1e-3f);

    // Off the line but within the leaf's length and 0.8 of the hinge: the leaf stays.
    room.Put("Hider", hinge.x - 1.5f, hinge.z - 1.5f);
    room.Frames(30);
    EXPECT_FLOAT_EQ(door().Speed(), 60);
    EXPECT_NEAR(Signed(Yaw()), -60, 1e-3f);
    EXPECT_EQ(door().Phase(), 0.0f);

    // Gone beyond: it swings back from full amplitude, fading by 0.9 a step.
    pushers.clear();
    room.Put("Hider", hinge.x + 4, hinge.z - 4);
    SwingSteps(1);
    EXPECT_NEAR(Signed(Yaw()), -60 * std::cos(8 * 0.02f), 1e-3f);
    SwingSteps(10);
    EXPECT_NEAR(door().Speed(), 60 * std::pow(0.9f, 10), 1e-3f);
    EXPECT_NEAR(door().Speed(), 20.92f, 0.01f);
    EXPECT_TRUE(pushers.empty()) << "a swing is no push";

    // Faded below a thousandth of a degree, it is at rest: exactly its rest yaw, and its
    // transform no longer changes.
    for (int f = 0; f < 600 && door().Speed() != 0; ++f)
        room.Frames(1);
    EXPECT_EQ(door().Speed(), 0.0f);
    EXPECT_EQ(Yaw(), 0.0f);
    const uint64_t version = door().GetTransform().WorldVersion();
    room.Frames(30);
    EXPECT_EQ(door().GetTransform().WorldVersion(), version) << "a door at rest is left alone";
}

TEST_F(DoorTest, EveryPushingStepIsToldWithThePushersBody) {
    // Turned by nothing beyond the pusher, the leaf points at it and it stays on the line.
    door()._angleOffset = 0;
    room.Put("Seeker", hinge.x + 1.6f, hinge.z + 0.2f);
    const float from = Engine::Time::fixedTime();
    room.Frames(30);
    const int steps =
        int(std::lround((Engine::Time::fixedTime() - from) / Engine::Time::fixedDeltaTime()));
    ASSERT_GT(steps, 20);
    EXPECT_EQ(int(pushers.size()), steps);
    for (Engine::Collider* c : pushers)
        EXPECT_EQ(c, room.Seeker()._capsuleCollider.Get()) << "a door reports its pusher";
    EXPECT_TRUE(door().IsPushed());
}

TEST_F(DoorTest, AWallOnTheLineIsNobodyAndHidesAUnitBehindIt) {
    // A block across the line near the hinge, a hider on the line beyond it: looking from
    // the hinge finds the wall first, and then the door does not look back from its end.
    room.PlaceBlock({hinge.x + 0.5f, 0.7f, hinge.z}, {0.2f, 1.4f, 0.6f});
    room.Put("Hider", hinge.x + 1.6f, hinge.z);
    room.Frames(30);
    EXPECT_TRUE(pushers.empty());
    EXPECT_EQ(door().Speed(), 0.0f);
    EXPECT_NEAR(Signed(Yaw()), 0, 1e-4f);
    // Without the wall the same hider pushes.
    room.ParkBlock();
    room.Frames(2);
    EXPECT_FALSE(pushers.empty());
}

struct DeflectionCase {
    const char* name;
    float startAngle, pusherAngle, side, angleOffset;
    float deflection;
};
void PrintTo(const DeflectionCase& c, std::ostream* os) {
    *os << c.name;
}

class Deflection : public ::testing::TestWithParam<DeflectionCase> {};

TEST_P(Deflection, WrapsIntoAHalfTurnEitherWayThenClampsToAQuarter) {
    const DeflectionCase& c = GetParam();
    EXPECT_NEAR(DoorView::Deflection(c.startAngle, c.pusherAngle, c.side, c.angleOffset),
                c.deflection, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Deflection,
                         testing::Values(DeflectionCase{"Within", 30, 10, 1, 25, 65},
                                         DeflectionCase{"OtherSide", 30, 10, -1, 25, 15},
                                         // 200 wraps to -160, then clamps to -90.
                                         DeflectionCase{"PastAHalfTurn", 100, 75, 1, 25, -90},
                                         DeflectionCase{"JustPastAQuarter", 40, 30, 1, 25, 90},
                                         // -30 wraps to 330 and back to -30.
                                         DeflectionCase{"Negative", 0, -55, 1, 25, -30},
                                         DeflectionCase{"ManyTurns", 720, 20, 1, 25, 45},
                                         DeflectionCase{"HalfTurnExactly", 90, 65, 1, 25, 90}),
                         [](const testing::TestParamInfo<DeflectionCase>& info) {
                             return info.param.name;
                         });

TEST(DoorLine, APointOnTheLineCountsAsTheLeftSide) {
    const Vec3 start{1, 0.5f, 2}, end{3, 0.5f, 2};
    EXPECT_EQ(DoorView::DirectionPointByTheLine({2, 0, 2}, start, end), 1);
    EXPECT_EQ(DoorView::DirectionPointByTheLine({2, 9, 1}, start, end), 1);
    EXPECT_EQ(DoorView::DirectionPointByTheLine({2, 0, 3}, start, end), -1);
    EXPECT_EQ(DoorView::DirectionPointByTheLine({2, 0, 3}, end, start), 1);
}

}  // namespace
