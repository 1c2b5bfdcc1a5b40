// The radars' frames after set-up: casting, cutting, rebuilding and victim queries.

#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "support/AllocationCounter.h"
#include "support/Scenarios.h"
#include "world/CircleRadarView.h"
#include "world/RadarView.h"

namespace {

// Frames in which both radars cast, cut rays, rebuild their meshes and answer victim
// queries: after set-up none of it touches the heap.
TEST(RadarAllocation, UpdatesAndVictimQueriesAllocateNothingAfterSetUp) {
    {
        const size_t start = TestSupport::AllocationsOnThisThread();
        ::operator delete(::operator new(16));
        ASSERT_EQ(TestSupport::AllocationsOnThisThread(), start + 1)
            << "the counter must see this thread's TestSupport::AllocationsOnThisThread()";
    }
    TestSupport::Scenario s;
    s.Put("Hider", 0, 3.5f);
    s.Put("Hider2", 0, -2);
    s.PlaceBlock({-1.6f, 0.7f, 2.4f}, {3, 1.4f, 0.2f});
    Game::UnitView& seeker = s.Seeker();
    Engine::Transform& block = s.Block().GetTransform();
    s.Frames(4);  // first frames start the scripts and warm the queries

    const uint64_t meshVersion = seeker._radar->RadarMesh()->Version();
    const uint64_t circleVersion = seeker._circleRadar->RadarMesh()->Version();
    int seen = 0;
    const size_t before = TestSupport::AllocationsOnThisThread();
    for (int frame = 0; frame < 240; ++frame) {
        // The block swings in and out of reach every two frames: the rays keep changing.
        block.SetPosition(frame % 4 < 2 ? Engine::Vec3{-1.6f, 0.7f, 2.4f}
                                        : Engine::Vec3{-1.6f, 0.7f, -1.2f});
        Engine::Runtime::Step();
        if (seeker.GetSeenVictim()) ++seen;
    }
    const size_t during = TestSupport::AllocationsOnThisThread() - before;
    EXPECT_EQ(during, 0u);
    EXPECT_GT(seeker._radar->RadarMesh()->Version(), meshVersion + 20) << "the cone was rebuilt";
    EXPECT_GT(seeker._circleRadar->RadarMesh()->Version(), circleVersion + 20)
        << "the circle was rebuilt";
    EXPECT_EQ(seen, 240);
}

}  // namespace
