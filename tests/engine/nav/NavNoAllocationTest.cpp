// Queries and the crowd's frame update run every frame: they must not touch the heap.

#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/NavMesh.h"
#include "engine/NavMeshAgent.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/nav/NavFixtures.h"
#include "nav/NavProbe.h"
#include "support/AllocationCounter.h"

using namespace Engine;

// Six agents plan and walk first so that one-time setup is paid, then thirty frames of updates and
// queries run under an allocation counter that must stay at zero.
TEST(NavNoAllocationTest, QueriesAndCrowdFramesAllocateNothing) {
    Runtime::Reset();
    Scene& scene = SceneManager::CreateScene("Level");
    NavMesh::Bake(scene, NavFixtures::Rooms20());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create("unit", &scene);
        // Four agents to a row, 5 apart: i = 5 gives column 1, row 1, so it starts at (7.5, 0,
        // 7.5) and heads for (12.5, 0, 17.5).
        go->GetTransform().SetPosition({2.5f + 5.0f * float(i % 4), 0, 2.5f + 5.0f * float(i / 4)});
        agents.push_back(go->AddComponent<NavMeshAgent>());
        agents.back()->SetSpeed(5);
        agents.back()->SetDestination({17.5f - 5.0f * float(i % 4), 0, 17.5f});
    }
    Runtime::Run(5);  // paths planned, crowd warm
    ASSERT_EQ(Nav::CrowdAgentCount(scene), 6);

    // Counting starts only here, since baking, creating objects and growing the vector above may
    // allocate.
    const TestSupport::AllocationScope scope;
    NavMeshHit hit;
    float sink = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Nav::UpdateAgents();
        sink += NavMesh::MoveAlongSurface({2, 0, 2}, {2.5f, 0, 6}).z;
        sink += NavMesh::SamplePosition({5, 0, 5}, hit, 2) ? hit.distance : 0;
        sink += NavMesh::Raycast({2, 0, 2}, {18, 0, 18}, hit) ? hit.distance : 0;
        sink += NavMesh::IsOnWalkableArea({7, 0, 7}, 0.1f) ? 1.0f : 0.0f;
        // Over the 30 frames each of the six agents is displaced five times.
        agents[size_t(frame % 6)]->GetTransform().SetPosition({2.5f, 0, 7.5f});  // moved outside
        for (NavMeshAgent* a : agents)
            sink += a->remainingDistance() + a->velocity().x;
    }
    // Replanning and stopping fall inside the counted span too.
    agents[0]->SetDestination({12.5f, 0, 12.5f});
    agents[1]->SetIsStopped(true);
    Nav::UpdateAgents();
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_NE(sink, 0);
    Runtime::Reset();
}
