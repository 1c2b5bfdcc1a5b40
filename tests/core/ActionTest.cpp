/*
 * Checks the callback list behind Action and the SafeInvoke helpers around it. Recorder methods
 * are bound into delegates and append to one string, so the order, number and arguments of the
 * calls can be read from its text. The first tests cover adding, removing, copying and changing
 * the list during a call, and some of them count heap allocations as well. The SafeInvoke tests
 * then cover unset actions and errors, with and without a handler.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/Action.h"
#include "core/ActionExtentions.h"
#include "support/AllocationCounter.h"

using Game::Core::Action;
using Game::Core::ActionExtentions;
using Game::Core::Delegate;

namespace {
// Delegates are bound to a recorder's address, and the recorder writes through a pointer to the
// test's string, so both must outlive the calls.
struct Recorder {
    std::string* out;
    char name;
    void Call() { *out += name; }
    void Take(int v) { *out += name + std::to_string(v); }
    void Two(int a, const std::string& b) { *out += std::to_string(a) + b; }
    // Writes the sum, so arguments 1, 2, 3 leave "6" in the text.
    void Three(int a, int b, int c) { *out += std::to_string(a + b + c); }
    void Four(int a, int b, int c, int d) { *out += std::to_string(a + b + c + d); }
    void Fail() { throw std::runtime_error("callback failed"); }
};
using D0 = Delegate<void()>;
}  // namespace

TEST(ActionTest, CallsEveryCallbackInOrderDuplicatesIncluded) {
    std::string out;
    Recorder a{&out, 'a'}, b{&out, 'b'};
    Action<> action;
    EXPECT_FALSE(action);
    action += D0::From<&Recorder::Call>(&a);
    action += D0::From<&Recorder::Call>(&b);
    action += D0::From<&Recorder::Call>(&a);
    EXPECT_TRUE(action);
    EXPECT_EQ(action.Count(), 3);
    action.Invoke();
    EXPECT_EQ(out, "aba");
}

TEST(ActionTest, RemoveTakesTheLastEqualCallback) {
    std::string out;
    Recorder a{&out, 'a'}, b{&out, 'b'};
    Action<> action;
    action += D0::From<&Recorder::Call>(&a);
    action += D0::From<&Recorder::Call>(&b);
    action += D0::From<&Recorder::Call>(&a);
    // The list is a, b, a. Taking the last a leaves "ab"; taking the first would leave "ba".
    action -= D0::From<&Recorder::Call>(&a);
    action.Invoke();
    EXPECT_EQ(out, "ab");
    action -= D0::From<&Recorder::Call>(&a);
    action -= D0::From<&Recorder::Call>(&a);  // absent: nothing
    action -= D0::From<&Recorder::Call>(&b);
    EXPECT_FALSE(action) << "no callback left means unset";
    EXPECT_THROW(action.Invoke(), std::bad_function_call);
}

TEST(ActionTest, InvocationWalksTheCallbacksAsTheyWereWhenItBegan) {
    std::string out;
    Action<> action;
    Recorder c{&out, 'c'};
    // The lambda has a name because the delegate is given its address, which must stay valid for
    // both invocations.
    auto removeC = [&] {
        out += 'r';
        action -= D0::From<&Recorder::Call>(&c);
    };
    // The remover has to come before c: c is then already off the list when its turn comes, and
    // only the list as it was at the start still calls it.
    action += D0::FromCallable(&removeC);
    action += D0::From<&Recorder::Call>(&c);
    action.Invoke();
    EXPECT_EQ(out, "rc") << "removed during the call, still called in it";
    out.clear();
    action.Invoke();
    EXPECT_EQ(out, "r");
}

TEST(ActionTest, CopiesShareTheCallbacksOfTheirMoment) {
    std::string out;
    Recorder a{&out, 'a'}, b{&out, 'b'};
    Action<> action;
    action += D0::From<&Recorder::Call>(&a);
    // Copied while a is the only callback; if the two shared later changes, the copy would write
    // "ab".
    Action<> copy = action;
    action += D0::From<&Recorder::Call>(&b);
    copy.Invoke();
    EXPECT_EQ(out, "a");
}

TEST(ActionTest, InvocationDoesNotAllocate) {
    std::string out;
    // Room is reserved up front so that the string's own growth cannot add to the count.
    out.reserve(16);
    Recorder a{&out, 'a'};
    Action<int> action;
    action += Delegate<void(int)>::From<&Recorder::Take>(&a);
    // Opened only after the callback is added, since building the list may allocate.
    TestSupport::AllocationScope scope;
    action.Invoke(1);
    ActionExtentions::SafeInvoke(action, 2);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(out, "a1a2");
}

// A listener that leaves and comes back (a state left and entered again) changes the list in
// place: no allocation once it has room, while copies and invocations still see theirs.
TEST(ActionTest, ListenersComingAndGoingReuseTheList) {
    std::string out;
    out.reserve(16);
    Recorder a{&out, 'a'}, b{&out, 'b'};
    Action<> action;
    action += D0::From<&Recorder::Call>(&a);
    action += D0::From<&Recorder::Call>(&b);
    TestSupport::AllocationScope scope;
    // The list goes from two callbacks to one and back each time, never past the size it had
    // before the scope opened.
    for (int i = 0; i < 3; ++i) {
        action -= D0::From<&Recorder::Call>(&b);
        action += D0::From<&Recorder::Call>(&b);
    }
    EXPECT_EQ(scope.Count(), 0u);
    // The copy is made after the count is checked, because changing a list that a copy still needs
    // may allocate. The copy then writes "ab" and the action, left with b, adds one more "b".
    Action<> copy = action;
    action -= D0::From<&Recorder::Call>(&a);
    copy.Invoke();
    action.Invoke();
    EXPECT_EQ(out, "abb") << "the copy kept both";
}

// The one listener leaving and coming back keeps the list too; emptied, the action reads
// as unset: false, Invoke throws as an unset one does, SafeInvoke skips it.
TEST(ActionTest, TheLastListenerLeavingKeepsTheListAndLeavesTheActionUnset) {
    std::string out;
    out.reserve(16);
    Recorder a{&out, 'a'};
    Action<> action;
    action += D0::From<&Recorder::Call>(&a);
    TestSupport::AllocationScope scope;
    action -= D0::From<&Recorder::Call>(&a);
    EXPECT_FALSE(action);
    EXPECT_EQ(action.Count(), 0);
    EXPECT_THROW(action.Invoke(), std::bad_function_call);
    // Writes nothing, so the single "a" at the end comes from the Invoke after the listener is
    // back.
    ActionExtentions::SafeInvoke(action);
    action += D0::From<&Recorder::Call>(&a);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_TRUE(action);
    action.Invoke();
    EXPECT_EQ(out, "a");
}

TEST(SafeInvokeTest, SkipsAnUnsetCallbackAndPassesArguments) {
    std::string out;
    Recorder r{&out, 'r'};
    Action<> none;
    ActionExtentions::SafeInvoke(none);
    Action<int> one;
    // An argument makes no difference to an unset action: it is dropped and nothing is called.
    ActionExtentions::SafeInvoke(one, 1);
    EXPECT_EQ(out, "");

    one += Delegate<void(int)>::From<&Recorder::Take>(&r);
    Action<int, const std::string&> two;
    two += Delegate<void(int, const std::string&)>::From<&Recorder::Two>(&r);
    Action<int, int, int> three;
    three += Delegate<void(int, int, int)>::From<&Recorder::Three>(&r);
    Action<int, int, int, int> four;
    four += Delegate<void(int, int, int, int)>::From<&Recorder::Four>(&r);
    ActionExtentions::SafeInvoke(one, 7);
    ActionExtentions::SafeInvoke(two, 2, "x");
    ActionExtentions::SafeInvoke(three, 1, 2, 3);
    ActionExtentions::SafeInvoke(four, 1, 2, 3, 4);
    // Reads as "r7" from one argument, "2x" from two, then the sums 6 and 10.
    EXPECT_EQ(out, "r72x610");
}

TEST(SafeInvokeTest, FormsWithoutHandlerLetErrorsThrough) {
    std::string out;
    Recorder r{&out, 'r'};
    Action<> failing;
    // The failing callback is added first, so an empty string shows that the one after it was
    // never reached.
    failing += D0::From<&Recorder::Fail>(&r);
    failing += D0::From<&Recorder::Call>(&r);
    EXPECT_THROW(ActionExtentions::SafeInvoke(failing), std::runtime_error);
    EXPECT_EQ(out, "") << "callbacks after the failing one are not called";
}

TEST(SafeInvokeTest, HandlerFormsPassTheErrorToTheHandler) {
    std::string out;
    Recorder r{&out, 'r'};
    std::string caught;
    // The text is copied out because the exception may be gone once the handler returns.
    auto handler = [&](const std::exception& e) { caught = e.what(); };
    ActionExtentions::ExceptionAction onError;
    onError += Delegate<void(const std::exception&)>::FromCallable(&handler);

    Action<> failing;
    failing += D0::From<&Recorder::Fail>(&r);
    EXPECT_NO_THROW(ActionExtentions::SafeInvoke(failing, onError));
    EXPECT_EQ(caught, "callback failed");

    // Cleared so that the message of the earlier failure cannot be taken for a new one.
    caught.clear();
    Action<int> fine;
    fine += Delegate<void(int)>::From<&Recorder::Take>(&r);
    // The handler comes last, after the callback's own arguments.
    ActionExtentions::SafeInvoke(fine, 3, onError);
    EXPECT_EQ(out, "r3");
    EXPECT_EQ(caught, "");

    Action<> unset;
    EXPECT_NO_THROW(ActionExtentions::SafeInvoke(unset, onError));
    ActionExtentions::ExceptionAction noHandler;
    EXPECT_THROW(ActionExtentions::SafeInvoke(failing, noHandler), std::runtime_error)
        << "with no handler subscribed the error escapes";
}
