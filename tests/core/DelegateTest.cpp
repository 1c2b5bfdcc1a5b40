/*
 * Checks how delegates compare, how they call and what an empty one does. Equality rests on the
 * function together with its target object, so a delegate built afresh from the same pair stands
 * for the same listener. Calls must reach the original object through the pointer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Delegate.h"

using Game::Core::Bind;
using Game::Core::Delegate;

namespace {
struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() { hits += 100; }
    int Peek() const { return hits; }
    void Add(int n) { hits += n; }
};

int freeCalls = 0;
void FreeHit() {
    ++freeCalls;
}
void FreeOther() {}
}  // namespace

TEST(DelegateTest, EqualWhenSameFunctionOnSameObject) {
    Counter a, b;
    using D = Delegate<void()>;
    EXPECT_EQ(D::From<&Counter::Hit>(&a), D::From<&Counter::Hit>(&a)) << "rebuilt equals";
    EXPECT_NE(D::From<&Counter::Hit>(&a), D::From<&Counter::Hit>(&b));
    EXPECT_NE(D::From<&Counter::Hit>(&a), D::From<&Counter::Other>(&a));
    EXPECT_EQ(D::From<&FreeHit>(), D::From<&FreeHit>());
    EXPECT_NE(D::From<&FreeHit>(), D::From<&FreeOther>());
    EXPECT_NE(D::From<&FreeHit>(), D{});
    EXPECT_EQ(D{}, D{});
}

TEST(DelegateTest, CallsTheBoundFunction) {
    Counter c;
    auto hit = Bind<&Counter::Hit>(&c);
    hit();
    hit();
    // Add(5) on top of two hits gives 2 + 5 = 7, which shows that separately built delegates all
    // work on the same c.
    Bind<&Counter::Add> (&c)(5);
    EXPECT_EQ(Bind<&Counter::Peek>(&c)(), 7);
    freeCalls = 0;
    Bind<&FreeHit>()();
    EXPECT_EQ(freeCalls, 1);
}

TEST(DelegateTest, CallableIsKeyedByItsAddress) {
    std::string seen;
    // The delegates are built from the addresses of these lambdas, so the lambdas have to be named
    // variables that outlive the calls.
    auto first = [&](int v) { seen += "a" + std::to_string(v); };
    auto second = [&](int v) { seen += "b" + std::to_string(v); };
    using D = Delegate<void(int)>;
    EXPECT_EQ(D::FromCallable(&first), D::FromCallable(&first));
    EXPECT_NE(D::FromCallable(&first), D::FromCallable(&second));
    D::FromCallable (&first)(1);
    D::FromCallable (&second)(2);
    EXPECT_EQ(seen, "a1b2");
}

TEST(DelegateTest, EmptyIsFalseAndThrowsWhenCalled) {
    Delegate<void()> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(), std::bad_function_call);
}
