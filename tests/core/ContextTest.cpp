/*
 * Checks a container that holds objects under their exact run-time type and hands them back by
 * that type. Plain objects are installed as shared pointers and kept alive by the context, while
 * components and objects installed unowned are not. A child context starts from its parent's
 * entries as they are at that moment and does not keep them alive. The tests therefore tell apart
 * a type that was never installed, which throws, from an entry whose object is gone, which reads
 * as null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "InjectionFixtures.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

using namespace CoreTest;
using Injection::Context;
using Injection::NotFoundError;

namespace {
// The runtime is reset on both sides of a test, so game objects left by one cannot reach the next.
class ContextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::LogConsole::SetEchoToStderr(false);
        Engine::Runtime::Reset();
    }
    void TearDown() override { Engine::Runtime::Reset(); }
};
}  // namespace

TEST_F(ContextTest, RootHoldsOnlyItself) {
    Context context;
    ASSERT_EQ(context.Entries().size(), 1u);
    EXPECT_EQ(context.Get<Context>().get(), &context);
    EXPECT_EQ(context.Get(typeid(Context)), &context);
}

TEST_F(ContextTest, SameClassTwiceKeepsTheSecondInItsPlace) {
    Context context;
    auto first = std::make_shared<Config>(Config{1});
    auto second = std::make_shared<Config>(Config{2});
    context.Install(first, std::make_shared<Model>());
    context.Install(second);
    EXPECT_EQ(context.Get<Config>(), second);
    // The three are the context itself, Config and Model. The second Config takes over index 1
    // instead of going to the end.
    ASSERT_EQ(context.Entries().size(), 3u);
    EXPECT_EQ(context.Entries()[1].type, std::type_index(typeid(Config)))
        << "replacement keeps its place";
}

TEST_F(ContextTest, KeysAreExactRunTimeTypes) {
    Context context;
    auto base = std::make_shared<Service>();
    // Held through a base pointer on purpose: the key has to come from the object, not from the
    // pointer's declared type.
    std::shared_ptr<Service> special = std::make_shared<SpecialService>();
    context.Install(base, special);
    EXPECT_EQ(context.Get<Service>(), base) << "a subclass does not replace its base's entry";
    EXPECT_EQ(context.Get<SpecialService>().get(), special.get()) << "keyed by run-time type";
    EXPECT_EQ(context.Get(typeid(SpecialService)), static_cast<void*>(special.get()));
    Context other;
    other.Install(special);
    EXPECT_THROW(other.Get<Service>(), NotFoundError) << "no base class as key";
}

TEST_F(ContextTest, MissingTypeIsNotFoundAndNamesTheType) {
    Context context;
    // Caught by hand rather than with EXPECT_THROW, because the message and the type it carries
    // are checked too.
    try {
        context.Get<Config>();
        FAIL() << "expected NotFoundError";
    } catch (const NotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("CoreTest.Config"), std::string::npos) << e.what();
        EXPECT_EQ(e.Type(), std::type_index(typeid(Config)));
    }
    EXPECT_THROW(context.Get(typeid(Model)), NotFoundError);
}

TEST_F(ContextTest, ChildIsASnapshotOfItsParent) {
    Context root;
    root.Install(std::make_shared<Model>());
    Context child(root);
    // The entry for Context is the one not taken over from the parent: each context finds itself
    // there.
    EXPECT_EQ(child.Get<Context>().get(), &child);
    EXPECT_EQ(root.Get<Context>().get(), &root);
    EXPECT_EQ(child.Get<Model>(), root.Get<Model>());

    root.Install(std::make_shared<Config>());
    EXPECT_THROW(child.Get<Config>(), NotFoundError)
        << "installed in the root after the child was made";
    child.Install(std::make_shared<Extra>());
    EXPECT_THROW(root.Get<Extra>(), NotFoundError);
    auto oldModel = root.Get<Model>();
    root.Install(std::make_shared<Model>());
    EXPECT_EQ(child.Get<Model>(), oldModel) << "the child keeps what the parent held then";
}

TEST_F(ContextTest, ChildBorrowsWithoutKeepingAlive) {
    Context root;
    root.Install(std::make_shared<Model>());
    Context child(root);
    root.Install(std::make_shared<Model>());  // the first model's last owner lets go
    // The entry outlives its object, so Contains alone does not promise that Get returns
    // something.
    EXPECT_TRUE(child.Contains(typeid(Model)));
    EXPECT_EQ(child.Get<Model>(), nullptr);
    EXPECT_EQ(child.Get(typeid(Model)), nullptr);
}

namespace {
// Owns a context and is installed in it, as a unit controller is.
struct Owner {
    // If the context shared ownership of its owner, the two would keep each other alive and the
    // weak pointer below would never expire.
    Context context;
    Owner() { context.InstallUnowned(*this); }
};
}  // namespace

TEST_F(ContextTest, ObjectOwningItsContextIsInstalledUnowned) {
    std::weak_ptr<Owner> watch;
    {
        auto owner = std::make_shared<Owner>();
        watch = owner;
        EXPECT_EQ(owner->context.Get<Owner>().get(), owner.get());
        Context child(owner->context);
        EXPECT_EQ(child.Get<Owner>().get(), owner.get());
    }
    EXPECT_TRUE(watch.expired());
}

TEST_F(ContextTest, UninstallRemovesWhateverTheTypeHolds) {
    Context context;
    context.Install(std::make_shared<Config>(), std::make_shared<Model>());
    // Removal goes by type, not by identity, so a fresh Config is enough to take out the installed
    // one.
    context.Uninstall(std::make_shared<Config>());  // another object of the same type
    EXPECT_FALSE(context.Contains(typeid(Config)));
    EXPECT_TRUE(context.Contains(typeid(Model)));
    context.Uninstall(std::make_shared<Extra>());  // not installed: nothing
    // What remains is the context's own entry and the Model.
    EXPECT_EQ(context.Entries().size(), 2u);
}

TEST_F(ContextTest, EmptyObjectsAreRejected) {
    Context context;
    EXPECT_THROW(context.Install(std::shared_ptr<Config>()), std::invalid_argument);
    // The cast gives the null a component type, so this tries the raw pointer form of Install.
    EXPECT_THROW(context.Install(static_cast<View*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(context.InstallComponent(nullptr), std::invalid_argument);
}

TEST_F(ContextTest, SharesOwnershipOfPlainObjects) {
    std::weak_ptr<Config> watch;
    {
        Context context;
        auto config = std::make_shared<Config>();
        watch = config;
        context.Install(config);
        // Leaves the context as the only owner, so the object lives exactly as long as the block.
        config.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

TEST_F(ContextTest, ComponentsAreHeldWeaklyByRunTimeType) {
    Context context;
    Engine::GameObject* go = Engine::GameObject::Create("start-up");
    View* view = go->AddComponent<View>();
    // Passed as the base class, yet found below as View.
    Engine::Component* asComponent = view;
    context.InstallComponent(asComponent);
    EXPECT_EQ(context.Get<View>().Get(), view);
    EXPECT_EQ(context.Get(typeid(View)), static_cast<void*>(view));
    // The object is destroyed while its entry stays, so the lookups below give null instead of
    // throwing.
    Engine::GameObject::DestroyImmediate(go);
    EXPECT_TRUE(context.Contains(typeid(View)));
    EXPECT_EQ(context.Get<View>().Get(), nullptr) << "a destroyed component reads as absent";
    EXPECT_EQ(context.Get(typeid(View)), nullptr);
}
