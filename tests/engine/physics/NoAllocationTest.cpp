// Queries must not touch the heap: this binary counts every operator new, and the
// backend's own allocator is counted by the physics system.

#include <vector>

#include "PhysicsFixture.h"
#include "physics/PhysicsSystem.h"
#include "support/AllocationCounter.h"

namespace PhysicsTest {
namespace {

using NoAllocation = PhysicsFixture;

TEST_F(NoAllocation, QueriesAndTheSyncBeforeThemAllocateNothing) {
    for (int i = 0; i < 10; ++i)
        Box("wall", {float(i * 2), 1, 4}, {2, 2, 0.2f});
    Box("door", {3, 1, 0}, {1.5f, 2, 0.1f})->SetTrigger(true);
    CapsuleCollider* runner = Unit("runner", {0, 0, 0}, 8);
    Unit("caught", {4, 0, 2}, 0);
    Sphere("coin", {6, 0.5f, 1}, 0.3f);
    Collider* results[4];
    RaycastHit hit;
    auto queries = [&](int i) {
        float x = float(i % 20) * 0.5f;
        // Moving a collider and switching a layer make the next query resync both.
        runner->GetTransform().SetPosition({x, 0, 1});
        runner->GetTransform().SetRotation(Quaternion::Euler(0, float(i * 7), 0));
        runner->GetGameObject().SetLayer(i % 3 == 0 ? 0 : 8);
        int found = 0;
        found += Physics::Linecast({x, 1, -2}, {x, 1, 8}, hit, ~(1u << 8));
        found += Physics::Linecast({x, 1, -2}, {x, 1, 8});
        found += Physics::Raycast({0, 1, 1}, {1, 0, 0}, hit, 20, 1u << 8,
                                  QueryTriggerInteraction::Ignore);
        found += Physics::CheckBox({x, 1, 2}, {2.5f, 0, 2.25f}, Quaternion::Euler(0, x, 0));
        found += Physics::CheckSphere({x, 1, 1}, 3, 1u << 8);
        found += Physics::OverlapSphereNonAlloc({4, 1, 2}, 6, results, 4);
        return found;
    };
    PhysicsSystem& system = Runtime::Get<PhysicsSystem>();
    system.OnFrameEnd();  // the tree rebuild after colliders came may allocate, once
    int warm = 0;
    for (int i = 0; i < 20; ++i)
        warm += queries(i);
    ASSERT_GT(warm, 0);

    const uint64_t backendBefore = PhysicsSystem::BackendAllocations();
    const TestSupport::AllocationScope scope;
    int found = 0;
    for (int i = 0; i < 200; ++i) {
        found += queries(i);
        if (i % 4 == 3) system.OnFrameEnd();  // per-frame tree upkeep
    }
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(PhysicsSystem::BackendAllocations(), backendBefore);
    EXPECT_GT(found, 200);  // the queries did find things
}

// What the trees do in a frame takes no new backend memory once colliders came: colliders
// leaving the still tree for the moving one, one switched off and on, and the rebuild after
// a collider that came (or was resized) during a frame.
TEST_F(NoAllocation, TreeChangesWithinFramesTakeNoBackendMemory) {
    std::vector<BoxCollider*> walls;
    for (int i = 0; i < 300; ++i)
        walls.push_back(Box("wall", {float(i % 20) * 2, 0, float(i / 20) * 2}, {1, 1, 1}));
    Runtime::Step();
    Runtime::Step();
    const uint64_t before = PhysicsSystem::BackendAllocations();
    for (int frame = 0; frame < 40; ++frame) {
        for (int k = 0; k < 5; ++k) {
            BoxCollider* wall = walls[size_t(frame * 5 + k)];
            wall->GetTransform().SetPosition(wall->GetTransform().Position() + Vec3{0, 0.5f, 0});
        }
        walls[size_t(250 + frame % 10)]->SetEnabled(frame % 2 == 0);
        walls[size_t(290 - frame)]->SetSize({1, 1 + 0.01f * float(frame), 1});
        EXPECT_TRUE(Physics::CheckSphere({1, 0, 1}, 30));
        Runtime::Step();
    }
    EXPECT_EQ(PhysicsSystem::BackendAllocations(), before);
}

TEST_F(NoAllocation, TheCountersSeeAllocationsWhenThereAreSome) {
    // Guards the test above: both counters are live in this binary.
    const TestSupport::AllocationScope scope;
    const uint64_t backendBefore = PhysicsSystem::BackendAllocations();
    // Spare nodes kept from earlier tests serve the first colliders: add until they run out.
    for (int i = 0; i < 20000 && PhysicsSystem::BackendAllocations() == backendBefore; ++i)
        Box("wall", {float(i), 0, 0}, {1, 1, 1});
    EXPECT_GT(scope.Count(), 0u);
    EXPECT_GT(PhysicsSystem::BackendAllocations(), backendBefore);
}

}  // namespace
}  // namespace PhysicsTest
