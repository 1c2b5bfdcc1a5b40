// Holds on game time: each owner of a pause keeps its own, and the game runs again only
// when the last one lets go, at the scale it had.

#include <gtest/gtest.h>

#include <utility>

#include "engine/Runtime.h"
#include "engine/Time.h"

using namespace Engine;

namespace {

class TimeHolds : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
    // Game time that one frame of the 60 fps virtual clock adds now.
    static float Step() {
        const float before = Time::time();
        Runtime::Step();
        return Time::time() - before;
    }
};

TEST_F(TimeHolds, TheGameRunsAgainOnlyWhenTheLastHolderLetsGoAtTheScaleLastSet) {
    TimeHold ad = Time::Hold();
    TimeHold window = Time::Hold();
    EXPECT_TRUE(Time::IsHeld());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Step(), 0);
    // Setting a scale under a hold (a menu asking for normal speed) lifts nothing.
    Time::SetTimeScale(2);
    EXPECT_EQ(Step(), 0);
    ad.Release();
    ad.Release();  // twice is once
    EXPECT_TRUE(Time::IsHeld()) << "the other owner still holds";
    EXPECT_EQ(Step(), 0);
    {
        TimeHold moved = std::move(window);
        EXPECT_FALSE(window.Holds());
        EXPECT_TRUE(moved.Holds());
        EXPECT_EQ(Step(), 0);
    }
    EXPECT_FALSE(Time::IsHeld()) << "a hold lets go when it goes";
    EXPECT_EQ(Time::timeScale(), 2);
    EXPECT_NEAR(Step(), 2.0f / 60, 1e-5f);
}

TEST_F(TimeHolds, AHoldFromBeforeAResetHoldsNothingAfterIt) {
    TimeHold old = Time::Hold();
    Runtime::Reset();
    EXPECT_FALSE(old.Holds());
    EXPECT_FALSE(Time::IsHeld());
    TimeHold now = Time::Hold();
    old.Release();
    EXPECT_TRUE(Time::IsHeld()) << "letting go of the old one leaves the new one alone";
    now.Release();
    EXPECT_NEAR(Step(), 1.0f / 60, 1e-5f);
}

}  // namespace
