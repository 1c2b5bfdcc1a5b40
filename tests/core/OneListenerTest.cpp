/*
 * Checks a listener list that stays usable while its own listeners change it. Remove leaves an
 * empty slot instead of shifting the rest, a repeated Add among others moves the entry to the end,
 * and Invoke goes no further than the length it started with, then closes the holes. The fixture
 * turns letters into delegates: Add subscribes them, When gives a listener something to do while
 * it is called, Run returns the letters called and Layout shows the slots.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/OneListener.h"
#include "support/AllocationCounter.h"

using Game::Core::Delegate;
using Game::Core::OneListener;

namespace {
// Five listeners "a".."e" that record their calls and run an optional action when called.
class OneListenerTest : public ::testing::Test {
  protected:
    using D = Delegate<void()>;

    OneListenerTest() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i] = [this, i] {
                // The letter is recorded before the action runs, so a listener that throws or
                // removes itself still appears in calls.
                calls += char('a' + i);
                if (actions[i]) actions[i]();
            };
        }
    }
    // The delegate is keyed by the address of the array element, so each L('b') equals the one
    // subscribed earlier. The name must lie between 'a' and 'e', as the index is not checked.
    D L(char name) { return D::FromCallable(&bodies[size_t(name - 'a')]); }
    void When(char name, std::function<void()> action) {
        actions[size_t(name - 'a')] = std::move(action);
    }
    void Add(const std::string& names) {
        for (char n : names)
            list.Add(L(n));
    }
    // The underlying list with holes as '.'.
    std::string Layout() const {
        std::string out;
        for (const D& d : list) {
            // An empty slot equals none of the five delegates and so keeps the dot.
            char name = '.';
            for (size_t i = 0; i < bodies.size(); ++i)
                if (d == D::FromCallable(&bodies[i])) name = char('a' + i);
            out += name;
        }
        return out;
    }
    std::string Run() {
        calls.clear();
        list.Invoke();
        return calls;
    }

    OneListener<> list;
    std::string calls;
    std::array<std::function<void()>, 5> bodies;
    std::array<std::function<void()>, 5> actions;
};
}  // namespace

TEST_F(OneListenerTest, CallsInSubscriptionOrder) {
    Add("abc");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(Run(), "abc");
    EXPECT_TRUE(list.Contains(L('b')));
    EXPECT_FALSE(list.Contains(L('d')));
}

TEST_F(OneListenerTest, ResubscribingTheOnlyListenerKeepsOneEntry) {
    // A lone listener added again leaves no hole: the layout is "a", not ".a".
    Add("aa");
    EXPECT_EQ(Layout(), "a");
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(OneListenerTest, ResubscribingAmongOthersMovesToTheEnd) {
    Add("abc");
    list.Add(L('a'));
    // The first slot of "abc" becomes a hole and a is appended. Count gives 3 for these four
    // slots, so holes are not counted.
    EXPECT_EQ(Layout(), ".bca");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(Run(), "bca");
    EXPECT_EQ(Layout(), "bca") << "holes compacted after the invocation";
}

TEST_F(OneListenerTest, RemoveLeavesAHoleUntilTheNextInvocation) {
    Add("abc");
    list.Remove(L('b'));
    list.Remove(L('d'));  // not subscribed: nothing happens
    EXPECT_EQ(Layout(), "a.c");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(Run(), "ac");
    EXPECT_EQ(Layout(), "ac");
}

TEST_F(OneListenerTest, AllRemovedKeepsHolesUntilAnInvocationWithListeners) {
    Add("ab");
    list.Remove(L('a'));
    list.Remove(L('b'));
    EXPECT_EQ(Run(), "");
    EXPECT_EQ(Layout(), "..") << "an invocation with no live listener returns before cleaning";
    list.Add(L('c'));
    // The slots are "..c" at this point; one live listener is enough for the pass to run and close
    // both holes.
    EXPECT_EQ(Run(), "c");
    EXPECT_EQ(Layout(), "c");
}

TEST_F(OneListenerTest, ListenerRemovedByAnEarlierOneIsNotCalled) {
    Add("abc");
    // The slot of c is emptied before the pass gets there, so it is skipped like any other hole.
    When('a', [this] { list.Remove(L('c')); });
    EXPECT_EQ(Run(), "ab");
    EXPECT_EQ(Layout(), "ab");
}

TEST_F(OneListenerTest, ListenerMayRemoveItself) {
    Add("abc");
    // As b leaves a hole, c keeps its index and is not jumped over in the same pass.
    When('b', [this] { list.Remove(L('b')); });
    EXPECT_EQ(Run(), "abc");
    EXPECT_EQ(Run(), "ac");
}

TEST_F(OneListenerTest, ListenerAddedDuringInvocationWaitsForTheNextOne) {
    Add("ab");
    // The flag lives in the stored lambda and lasts over both runs. Without it the second run
    // would turn "abd" into "ab.d", and d, now past the starting length of 3, would not be called.
    When('a', [this, once = true]() mutable {
        if (once) list.Add(L('d'));
        once = false;
    });
    EXPECT_EQ(Run(), "ab");
    EXPECT_EQ(Run(), "abd");
}

TEST_F(OneListenerTest, ListenerResubscribedDuringInvocationIsNotCalledTwice) {
    Add("abc");
    // While b runs, "abc" becomes ".bca". The pass ends after three slots, so a at index 3 is not
    // called again, and closing the hole leaves "bca".
    When('b', [this] { list.Add(L('a')); });
    EXPECT_EQ(Run(), "abc");
    EXPECT_EQ(Layout(), "bca");
    When('b', [this] { list.Add(L('b')); });
    EXPECT_EQ(Run(), "bca") << "b moves itself past the starting length";
    EXPECT_EQ(Layout(), "cab");
}

TEST_F(OneListenerTest, RemoveAllDuringInvocationEndsThePass) {
    Add("abc");
    When('b', [this] {
        list.RemoveAll();
        // d is added after the list was emptied, so it has to wait for the next pass, and c is
        // gone.
        list.Add(L('d'));
    });
    EXPECT_EQ(Run(), "ab");
    EXPECT_EQ(Layout(), "d");
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(OneListenerTest, ErrorEndsThePassAndSkipsTheCleanUp) {
    Add("abc");
    list.Remove(L('a'));
    When('b', [] { throw std::runtime_error("boom"); });
    calls.clear();
    EXPECT_THROW(list.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, "b") << "c is not called";
    // The error leaves Invoke before the holes are closed, so the one left by a is still there;
    // the next complete pass removes it.
    EXPECT_EQ(Layout(), ".bc");
    // A null action makes the listener's own check skip it, so b is called again without throwing.
    When('b', nullptr);
    EXPECT_EQ(Run(), "bc");
    EXPECT_EQ(Layout(), "bc");
}

TEST_F(OneListenerTest, EmptyCallbackIsRejected) {
    EXPECT_THROW(list.Add(D{}), std::invalid_argument);
}

TEST_F(OneListenerTest, InvocationAndCompactionDoNotAllocate) {
    Add("abcde");
    list.Remove(L('a'));
    list.Add(L('b'));  // hole + append
    list.Invoke();     // settles the vector's capacity
    // The list has held six slots, "..cdeb", before the last pass. Now it grows only from "cdeb"
    // to "..ebc", five slots, which fits the capacity it already has.
    list.Add(L('c'));
    list.Remove(L('d'));
    // The listeners append to this string inside the measured part, so its room is reserved
    // beforehand.
    calls.reserve(64);
    TestSupport::AllocationScope scope;
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(scope.Count(), 0u);
}

namespace {
struct Sum {
    std::vector<std::string> seen;
    void Take(int a, std::string b, double c, char d) {
        seen.push_back(std::to_string(a) + b + std::to_string(int(c)) + d);
    }
};
}  // namespace

TEST(OneListenerArgs, PassesEveryArgumentToEveryListener) {
    OneListener<int, std::string, double, char> list;
    Sum first, second;
    using D = Delegate<void(int, std::string, double, char)>;
    list.Add(D::From<&Sum::Take>(&first));
    // Take receives its string by value. If the arguments were moved into the first call, this
    // second listener could get an emptied string.
    list.Add(D::From<&Sum::Take>(&second));
    list.Invoke(1, "x", 2.0, 'y');
    EXPECT_EQ(first.seen, std::vector<std::string>{"1x2y"});
    EXPECT_EQ(second.seen, std::vector<std::string>{"1x2y"});
    list.Remove(D::From<&Sum::Take>(&first));
    list.Invoke(3, "z", 4.0, 'w');
    EXPECT_EQ(first.seen.size(), 1u);
    EXPECT_EQ(second.seen.size(), 2u);
}
