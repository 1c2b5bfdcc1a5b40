/*
 * Checks how pause notifications reach their listeners: order, removal by id, changes made during
 * a notification, and a listener that throws. AddPauseListener returns the id that Remove takes,
 * and NotifyPause both calls the listeners and sets what IsPaused reports. The listeners are
 * static state and capture locals of the test by reference, so the fixture clears them before and
 * after each test.
 */
#include "engine/AppEvents.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace {

using Engine::AppEvents;

class PauseEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        AppEvents::Clear();
        // The log is emptied so that the exception entry looked for later can only come from the
        // test itself.
        Engine::LogConsole::Clear();
        Engine::LogConsole::SetEchoToStderr(false);
    }
    void TearDown() override { AppEvents::Clear(); }
};

TEST_F(PauseEvents, ListenersHearEveryNotificationInOrderUntilRemoved) {
    std::vector<std::string> heard;
    const uint64_t a =
        AppEvents::AddPauseListener([&](bool p) { heard.push_back(p ? "a+" : "a-"); });
    const uint64_t b =
        AppEvents::AddPauseListener([&](bool p) { heard.push_back(p ? "b+" : "b-"); });
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    AppEvents::NotifyPause(true);
    AppEvents::NotifyPause(true);  // repeats are delivered too
    EXPECT_TRUE(AppEvents::IsPaused());
    AppEvents::Remove(a);
    AppEvents::Remove(a);  // twice is harmless
    AppEvents::NotifyPause(false);
    EXPECT_FALSE(AppEvents::IsPaused());
    // Both listeners hear the two true notifications, and the false one reaches only b because a
    // is gone by then.
    EXPECT_EQ(heard, (std::vector<std::string>{"a+", "b+", "a+", "b+", "b-"}));
}

// A listener may remove itself or another one, or add one, while being told.
TEST_F(PauseEvents, ChangesFromInsideAListenerAreSafe) {
    std::vector<std::string> heard;
    uint64_t second = 0;
    uint64_t first = 0;
    // The ids are captured by reference because they are assigned only after the listeners are
    // added; copies would still hold 0.
    first = AppEvents::AddPauseListener([&](bool) {
        heard.push_back("first");
        // The lambda goes on using its captures after removing itself, so the callable must stay
        // alive until it returns.
        AppEvents::Remove(first);
        AppEvents::Remove(second);
        AppEvents::AddPauseListener([&](bool) { heard.push_back("added"); });
    });
    second = AppEvents::AddPauseListener([&](bool) { heard.push_back("second"); });
    AppEvents::NotifyPause(true);
    // The second listener was removed before its turn and is skipped in the same round, while the
    // added one waits for the next notification.
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    AppEvents::NotifyPause(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

TEST_F(PauseEvents, AThrowingListenerIsLoggedAndTheOthersStillHear) {
    bool heard = false;
    // The throwing listener is registered first, so the other one is reached only if the exception
    // is caught per listener.
    AppEvents::AddPauseListener([](bool) { throw std::runtime_error("ad service down"); });
    AppEvents::AddPauseListener([&](bool) { heard = true; });
    AppEvents::NotifyPause(true);
    EXPECT_TRUE(heard);
    bool logged = false;
    for (const auto& e : Engine::LogConsole::Entries())
        logged |= e.level == Engine::LogLevel::Exception &&
                  e.text.find("ad service down") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
