/*
 * Checks a timer that reads a millisecond clock. Update works out the scaled and unscaled times,
 * raises TICK, and then raises ONE_SECOND_TICK if the clock has entered another whole second;
 * PostTick raises POST_TICK alone. Probe moves the clock by hand and records the events as the
 * letters T, S and P, so that a run reads as a string such as "TTS".
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "support/AllocationCounter.h"

using Game::Core::Delegate;
using Game::Core::Timer;

namespace {
// A timer on a hand-driven millisecond clock, recording which events it raised.
struct Probe {
    int32_t ms = 0;
    Timer timer;
    std::string events;
    std::vector<float> deltaSeenByTick;

    void OnTick() {
        events += 'T';
        // Reads the timer from inside the listener, which shows whether the times are updated
        // before TICK is raised.
        deltaSeenByTick.push_back(timer.DeltaTime());
    }
    void OnSecond() { events += 'S'; }
    void OnPost() { events += 'P'; }

    // The clock function and the three delegates hold this object's address, so a Probe must stay
    // where it was built. ms is declared before timer and so has its start value before the timer
    // is constructed.
    Probe(int32_t startMs) : ms(startMs), timer([this] { return ms; }) {
        timer.TICK.Add(Delegate<void()>::From<&Probe::OnTick>(this));
        timer.ONE_SECOND_TICK.Add(Delegate<void()>::From<&Probe::OnSecond>(this));
        timer.POST_TICK.Add(Delegate<void()>::From<&Probe::OnPost>(this));
    }
    void StepTo(int32_t now) {
        ms = now;
        timer.Update();
    }
};

struct SecondCase {
    const char* name;
    int32_t start;
    std::vector<int32_t> steps;
    const char* events;
};
// GoogleTest finds this function by its name and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const SecondCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerSecondTest : public ::testing::TestWithParam<SecondCase> {};
}  // namespace

TEST_P(TimerSecondTest, OneSecondTickFollowsTheClocksWholeSecond) {
    const SecondCase& c = GetParam();
    Probe p(c.start);
    for (int32_t step : c.steps)
        p.StepTo(step);
    EXPECT_EQ(p.events, c.events);
}

// The second is that of the clock, not one second since the last event: 41970 to 42010 raises S
// after only 40 ms. A slow frame from 41500 to 44500 passes three boundaries but raises a single
// S. The boundary itself counts, as 999 to 1000 shows, and 1999 is still in the same second.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerSecondTest,
    ::testing::Values(SecondCase{"SameSecond", 41100, {41500, 41970}, "TT"},
                      SecondCase{"Crossing", 41970, {42010}, "TS"},
                      SecondCase{"CrossingAfterSameSecond", 41500, {41970, 42010}, "TTS"},
                      SecondCase{"SlowFrameManySeconds", 41500, {44500}, "TS"},
                      SecondCase{"NoTimePassed", 5000, {5000}, "T"},
                      SecondCase{"ExactSecondBoundary", 999, {1000, 1999}, "TST"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimerTest, StartsAtZeroAndAccumulatesClockSteps) {
    Probe p(41970);
    EXPECT_EQ(p.timer.Time(), 0.0f);
    EXPECT_EQ(p.timer.DeltaTime(), 0.0f);
    EXPECT_EQ(p.timer.UnscaladeTime(), 0.0f);
    EXPECT_EQ(p.timer.TimeScale(), 1.0f);
    p.StepTo(42010);
    // Subtracts the two float times instead of using 0.04f, since rounding near 42 is coarser than
    // the tolerance of EXPECT_FLOAT_EQ for so small a number.
    const float step = 42.01f - 41.97f;
    EXPECT_FLOAT_EQ(p.timer.DeltaTime(), step);
    EXPECT_FLOAT_EQ(p.timer.UnscaladeTime(), step);
    EXPECT_FLOAT_EQ(p.timer.Time(), step);
    ASSERT_EQ(p.deltaSeenByTick.size(), 1u);
    EXPECT_FLOAT_EQ(p.deltaSeenByTick[0], step) << "TICK listeners see the new values";
}

TEST(TimerTest, NegativeTimeScaleStoresZeroAndStopsScaledTime) {
    Probe p(1000);
    p.timer.SetTimeScale(-2);
    // A scale of -2 is stored as 0, so scaled time stands still while the unscaled time gains 0.5
    // s.
    EXPECT_EQ(p.timer.TimeScale(), 0.0f);
    p.StepTo(1500);
    EXPECT_EQ(p.timer.DeltaTime(), 0.0f);
    EXPECT_EQ(p.timer.Time(), 0.0f);
    EXPECT_FLOAT_EQ(p.timer.UnscaladeTime(), 0.5f);
    p.timer.SetTimeScale(2);
    p.StepTo(2000);
    // The step of 500 ms counts double, 0.5 * 2 = 1.0, while unscaled time goes from 0.5 to 1.0.
    EXPECT_FLOAT_EQ(p.timer.DeltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(p.timer.Time(), 1.0f);
    EXPECT_FLOAT_EQ(p.timer.UnscaladeTime(), 1.0f);
    EXPECT_EQ(p.events, "TTS") << "the second tick ignores the time scale";
}

TEST(TimerTest, WrittenTimeKeepsAccumulating) {
    Probe p(0);
    p.timer.SetTime(40);
    p.StepTo(250);
    // The step of 250 ms is added to the written value: 40 + 0.25.
    EXPECT_FLOAT_EQ(p.timer.Time(), 40.25f);
}

TEST(TimerTest, PostTickRaisesOnlyPostTick) {
    Probe p(0);
    p.timer.PostTick();
    EXPECT_EQ(p.events, "P");
    // A delegate built anew equals the one added in the constructor, so it is enough to remove
    // that listener.
    p.timer.POST_TICK.Remove(Delegate<void()>::From<&Probe::OnPost>(&p));
    p.timer.PostTick();
    EXPECT_EQ(p.events, "P");
}

TEST(TimerTest, ListenerErrorLeavesTheStep) {
    struct Thrower {
        void Throw() { throw std::runtime_error("listener failed"); }
    } thrower;
    Probe p(41970);
    p.timer.TICK.Add(Delegate<void()>::From<&Thrower::Throw>(&thrower));
    p.ms = 42010;
    EXPECT_THROW(p.timer.Update(), std::runtime_error);
    // Probe's listener was added first and still records its T. The clock did enter second 42, so
    // without the error an S would follow.
    EXPECT_EQ(p.events, "T") << "no ONE_SECOND_TICK after a failing TICK";
    EXPECT_FLOAT_EQ(p.timer.UnscaladeTime(), 42.01f - 41.97f) << "times were already updated";
}

TEST(TimerTest, FrameStepsDoNotAllocate) {
    // A plain counter replaces Probe here, because Probe's growing string and vector would
    // allocate inside the measured part.
    struct Count {
        int n = 0;
        void Hit() { ++n; }
    } ticks, seconds, posts;
    int32_t ms = 900;
    Timer timer([&ms] { return ms; });
    timer.TICK.Add(Delegate<void()>::From<&Count::Hit>(&ticks));
    timer.ONE_SECOND_TICK.Add(Delegate<void()>::From<&Count::Hit>(&seconds));
    timer.POST_TICK.Add(Delegate<void()>::From<&Count::Hit>(&posts));
    // Counting begins after the timer is built and its listeners are added, so only the frames are
    // measured.
    TestSupport::AllocationScope scope;
    for (int frame = 0; frame < 120; ++frame) {
        ms += 16;
        timer.Update();
        timer.PostTick();
    }
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(ticks.n, 120);
    EXPECT_EQ(posts.n, 120);
    EXPECT_EQ(seconds.n, 2);  // 0.9 s -> 2.82 s crosses 1 and 2
}

TEST(TimerTest, DefaultClockFollowsTheEnginesVirtualClock) {
    Engine::LogConsole::SetEchoToStderr(false);
    Engine::Runtime::Reset(Engine::ClockMode::Virtual);
    // Built after the reset, so that its start is taken from the virtual clock.
    Timer timer;
    for (int i = 0; i < 30; ++i)
        Engine::Runtime::Step();
    timer.Update();
    // Thirty steps should make about half a second, roughly 1/60 s each; the tolerance leaves room
    // for rounding to milliseconds.
    EXPECT_NEAR(timer.UnscaladeTime(), 0.5f, 0.002f);
    EXPECT_EQ(Timer::time(), Engine::Time::time());
    Engine::Runtime::Reset();
}
