// The pool of template copies: made in advance and parked, handed out oldest-given-back
// first, reused instead of copied again, and destroyed only when the pool is disposed.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "ui/pool/ComponentPoolFactory.h"

namespace {

using Game::UI::Pool::ComponentPoolFactory;

// Every test starts from a reset runtime with a virtual clock, one inactive template and two
// possible parents, content for instances in use and storage for parked ones. The raw pointers own
// nothing and are set anew in SetUp.
class ComponentPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Runtime::Reset(Engine::ClockMode::Virtual);
        scene = &Engine::SceneManager::CreateScene("Pools");
        templ = Engine::GameObject::Create("Spark", scene);
        templ->GetTransform().SetLocalPosition({0, 0.5f, 0});
        templ->GetTransform().SetLocalScale({2, 2, 2});
        templ->AddComponent<Engine::ParticleSystem>();
        templ->SetActive(false);
        content = &Engine::GameObject::Create("Content", scene)->GetTransform();
        // Away from the origin, so that a copy keeping the template's local pose lands at world x
        // = 0 + 10, while one keeping its world pose would stay at x = 0.
        content->SetPosition({10, 0, 0});
        storage = &Engine::GameObject::Create("Storage", scene)->GetTransform();
    }
    void TearDown() override { Engine::Runtime::Reset(); }

    // The pool wakes, and makes its copies, once its object is activated after wiring.
    ComponentPoolFactory& MakePool(int count, bool withStorage) {
        Engine::GameObject* go = Engine::GameObject::Create("Pool", scene);
        // Switched off before the component is added, so the pool cannot wake without a template
        // and count.
        go->SetActive(false);
        auto* pool = go->AddComponent<ComponentPoolFactory>();
        pool->Configure(templ, count, content, withStorage ? storage : nullptr);
        go->SetActive(true);
        return *pool;
    }
    // Asks by component, as users of the pool do, but returns the object so tests can compare
    // identities; null when the pool gives nothing.
    Engine::GameObject* GetObject(ComponentPoolFactory& pool) {
        auto* effect = pool.Get<Engine::ParticleSystem>();
        return effect ? &effect->GetGameObject() : nullptr;
    }

    Engine::Scene* scene = nullptr;
    Engine::GameObject* templ = nullptr;
    Engine::Transform* content = nullptr;
    Engine::Transform* storage = nullptr;
};

TEST_F(ComponentPoolTest, StartsWithItsCountOfHiddenParkedCopiesAndHandsThemOutBeforeCopyingAgain) {
    ComponentPoolFactory& pool = MakePool(3, true);
    EXPECT_EQ(pool.CountInstances(), 0);
    ASSERT_EQ(pool.CountFree(), 3);
    ASSERT_EQ(storage->ChildCount(), 3u);
    for (Engine::Transform* parked : storage->Children())
        EXPECT_FALSE(parked->GetGameObject().ActiveSelf());

    Engine::GameObject* a = GetObject(pool);
    Engine::GameObject* b = GetObject(pool);
    Engine::GameObject* c = GetObject(pool);
    Engine::GameObject* d = GetObject(pool);  // the fourth is a new copy
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(pool.CountInstances(), 4);
    EXPECT_EQ(pool.CountFree(), 0);
    EXPECT_EQ(content->ChildCount(), 4u);
    EXPECT_EQ(storage->ChildCount(), 0u);
    for (Engine::GameObject* got : {a, b, c, d}) {
        EXPECT_TRUE(got->ActiveSelf());
        EXPECT_EQ(got->GetTransform().Parent(), content);
    }
    // Each one goes after those handed out before it; the template's pose is local.
    EXPECT_EQ(d->GetTransform().GetSiblingIndex(), 3);
    EXPECT_NEAR(d->GetTransform().Position().x, 10, 1e-5f);
    EXPECT_NEAR(d->GetTransform().LocalPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(d->GetTransform().LocalScale().x, 2, 1e-5f);
}

// The pool starts empty, so both instances are fresh copies and the free list holds only what this
// test gives back.
TEST_F(ComponentPoolTest, ReleaseOrderDecidesReuseAndATakenBackInstanceIsParkedOnce) {
    ComponentPoolFactory& pool = MakePool(0, true);
    Engine::GameObject* a = GetObject(pool);
    Engine::GameObject* b = GetObject(pool);
    pool.Release(a->GetComponent<Engine::ParticleSystem>());
    pool.Release(b->GetComponent<Engine::ParticleSystem>());
    pool.Release(a->GetComponent<Engine::ParticleSystem>());      // twice: ignored
    pool.Release(templ->GetComponent<Engine::ParticleSystem>());  // never handed out
    // Two, not three or four: a second entry for a would let two users hold the same object, and
    // the template must not enter circulation.
    EXPECT_EQ(pool.CountFree(), 2);
    EXPECT_EQ(pool.CountInstances(), 0);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().Parent(), storage);

    // a was released first and so returns first; its ignored second release did not move it behind
    // b.
    EXPECT_EQ(GetObject(pool), a);
    EXPECT_EQ(a->GetTransform().Parent(), content);
    EXPECT_EQ(GetObject(pool), b);
    EXPECT_EQ(pool.CountFree(), 0);
}

TEST_F(ComponentPoolTest, WithoutStorageATakenBackInstanceOnlyHidesAndComesBackWhereItWas) {
    ComponentPoolFactory& pool = MakePool(1, false);
    Engine::GameObject* cage = GetObject(pool);
    // A user may put its instance elsewhere, as a cage goes over a unit.
    Engine::Transform& unit = Engine::GameObject::Create("Unit", scene)->GetTransform();
    cage->GetTransform().SetParent(&unit);
    pool.Release(cage->GetComponent<Engine::ParticleSystem>());
    EXPECT_FALSE(cage->ActiveSelf());
    EXPECT_EQ(cage->GetTransform().Parent(), &unit);
    // Without storage the pool only switches the object on and off, so whoever gets it next must
    // set the parent if it matters.
    EXPECT_EQ(GetObject(pool), cage);
    EXPECT_EQ(cage->GetTransform().Parent(), &unit);
    EXPECT_TRUE(cage->ActiveSelf());
}

TEST_F(ComponentPoolTest, ReleaseAllParksEveryInstanceAndDisposeDestroysThemAll) {
    ComponentPoolFactory& pool = MakePool(1, true);
    pool.ReleaseAllInstances();  // nothing handed out: nothing changes
    EXPECT_EQ(pool.CountFree(), 1);

    Engine::GameObject* a = GetObject(pool);
    Engine::GameObject* b = GetObject(pool);
    Engine::GameObject* c = GetObject(pool);
    // b is already parked when the rest are released, so ReleaseAllInstances must add only a and
    // c: 1 + 2 = 3 free.
    pool.Release(b->GetComponent<Engine::ParticleSystem>());
    pool.ReleaseAllInstances();
    EXPECT_EQ(pool.CountInstances(), 0);
    EXPECT_EQ(pool.CountFree(), 3);
    for (Engine::GameObject* got : {a, b, c})
        EXPECT_FALSE(got->ActiveSelf());

    // Taking one out again leaves two parked and one in use, so Dispose has to clear both groups.
    // The Refs turn false once their objects are destroyed, which raw pointers could not show.
    Engine::Ref<Engine::GameObject> refs[] = {a, b, GetObject(pool)};
    pool.Dispose();
    // The counts drop at once, although the objects themselves last until the frame ends.
    EXPECT_EQ(pool.CountInstances(), 0);
    EXPECT_EQ(pool.CountFree(), 0);
    Engine::Runtime::Step();  // destroys happen at the end of the frame
    for (const auto& ref : refs)
        EXPECT_FALSE(ref);
    EXPECT_EQ(storage->ChildCount(), 0u);
    EXPECT_EQ(content->ChildCount(), 0u);
}

// With no storage, a released instance stays under its user's object and dies with it, while the
// pool may still list it as free.
TEST_F(ComponentPoolTest, AnInstanceDestroyedWithItsNewParentIsNeverHandedOutAgain) {
    ComponentPoolFactory& pool = MakePool(0, false);
    Engine::GameObject* unit = Engine::GameObject::Create("Unit", scene);
    Engine::GameObject* cage = GetObject(pool);
    cage->GetTransform().SetParent(&unit->GetTransform());
    pool.Release(cage->GetComponent<Engine::ParticleSystem>());
    Engine::Ref<Engine::GameObject> gone = cage;
    Engine::GameObject::Destroy(unit);
    // The destroy takes effect in this step, so the stale entry exists only from here on.
    Engine::Runtime::Step();
    ASSERT_FALSE(gone);

    Engine::GameObject* next = GetObject(pool);
    ASSERT_NE(next, nullptr);
    // A fresh copy under content shows that the dead entry was skipped, and the count of 1 that it
    // was not counted as in use.
    EXPECT_EQ(next->GetTransform().Parent(), content);
    EXPECT_EQ(pool.CountInstances(), 1);
}

TEST_F(ComponentPoolTest, ATemplateWithoutTheAskedComponentGivesNone) {
    ComponentPoolFactory& pool = MakePool(0, true);
    // The template carries no pool component, so the request fails and must leave nothing counted
    // as handed out.
    EXPECT_EQ(pool.Get<ComponentPoolFactory>(), nullptr);
    EXPECT_EQ(pool.CountInstances(), 0);
    // Every object has a Transform, so the same pool still serves a request it can meet after the
    // failed one.
    EXPECT_NE(pool.Get<Engine::Transform>(), nullptr);
}

}  // namespace
