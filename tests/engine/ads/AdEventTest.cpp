// An event's handlers changing its list while it is raised: what the raise under way
// calls, what the next one calls, and that a handler that throws leaves the others heard.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ads/AdEvent.h"
#include "support/AllocationCounter.h"

namespace {

using Engine::Ads::Event;

struct Case {
    const char* name;
    // Handler b's action on the event (a, b and c were added in that order).
    std::function<void(Event<int>&, std::string& heard, uint64_t a, uint64_t c)> duringB;
    const char* firstRaise;
    const char* secondRaise;
};

TEST(AdEvent, ChangesMadeByAHandlerDuringARaise) {
    const Case cases[] = {
        {"nothing", [](Event<int>&, std::string&, uint64_t, uint64_t) {}, "abc", "abc"},
        {"removes a later one",
         [](Event<int>& e, std::string&, uint64_t, uint64_t c) { e.Remove(c); }, "ab", "ab"},
        {"removes an earlier one",
         [](Event<int>& e, std::string&, uint64_t a, uint64_t) { e.Remove(a); }, "abc", "bc"},
        {"adds one, heard from the next raise",
         [](Event<int>& e, std::string& heard, uint64_t, uint64_t) {
             e.Add([&heard](const int&) { heard += 'd'; });
         },
         "abc", "abcd"},
        {"clears the event", [](Event<int>& e, std::string&, uint64_t, uint64_t) { e.Clear(); },
         "ab", ""},
        {"throws",
         [](Event<int>&, std::string&, uint64_t, uint64_t) { throw std::runtime_error("b"); },
         "abc", "abc"},
    };
    Engine::LogConsole::SetEchoToStderr(false);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Event<int> event;
        std::string heard;
        uint64_t a = 0, c = 0;
        a = event.Add([&](const int& v) { heard += v == 7 ? "a" : "?"; });
        const uint64_t b = event.Add([&](const int&) {
            heard += 'b';
            test.duringB(event, heard, a, c);
        });
        c = event.Add([&](const int&) { heard += 'c'; });
        EXPECT_NE(b, 0u);
        event.Raise(7);
        EXPECT_EQ(heard, test.firstRaise);
        // b makes its change again (nothing more to remove, one more to add).
        heard.clear();
        event.Raise(7);
        EXPECT_EQ(heard, test.secondRaise);
    }
}

// A handler that removes itself is not called again, and a raise from inside a handler
// reaches the others without entering the running one a second time.
TEST(AdEvent, AHandlerRemovingItselfOrRaisingAgain) {
    Event<> event;
    std::string heard;
    uint64_t self = 0;
    self = event.Add([&] {
        heard += 's';
        event.Remove(self);
    });
    int depth = 0;
    event.Add([&] {
        heard += 'r';
        if (depth++ == 0) event.Raise();
    });
    event.Raise();
    EXPECT_EQ(heard, "sr");
    EXPECT_EQ(event.Count(), 1u);
    heard.clear();
    depth = 1;
    event.Raise();
    EXPECT_EQ(heard, "r");
}

// Handlers that capture little, kept room for: adding, raising and removing touch no heap.
TEST(AdEvent, ReservedHandlersAddRaiseAndRemoveWithoutTheHeap) {
    Event<std::string> event;
    event.Reserve(4);
    int calls = 0;
    const std::string text = "a text longer than a short string keeps in place";
    const TestSupport::AllocationScope scope;
    const uint64_t one = event.Add([&](const std::string&) { ++calls; });
    const uint64_t two = event.Add([&calls, one](const std::string&) { calls += int(one); });
    event.Raise(text);
    event.Remove(one);
    event.Remove(two);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(event.Count(), 0u);
}

}  // namespace
