#pragma once
// Owns one nav mesh and one crowd per scene (keyed by the scene's id, never a pointer into
// it), drops them when the scene unloads, and drives the agents once a frame in the
// delayed-calls phase.

#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "nav/SceneCrowd.h"
#include "nav/SceneNavMesh.h"

namespace Engine {
class NavMeshAgent;
}

namespace Engine::Nav {

struct AgentState;
class Walker;

struct SceneNav {
    ObjectId scene;
    uint64_t generation = 0;  // new for every bake: crowd slots of older bakes are stale
    std::unique_ptr<SceneNavMesh> mesh;
    std::unique_ptr<SceneCrowd> crowd;  // after the mesh: it goes first
    int walkers = 0;                    // joined agents that walk themselves
};

class NavigationSystem final : public Subsystem {
  public:
    void SetMesh(const Scene& scene, std::unique_ptr<SceneNavMesh> mesh);
    void Clear(const Scene& scene);
    SceneNavMesh* Find(const Scene& scene);
    std::vector<SceneNav>& Scenes() { return scenes_; }

    // Nearest point over every loaded mesh; `horizontal` bounds the search.
    bool FindNearest(Vec3 p, float horizontal, SceneNavMesh*& mesh, NearestPoint& out);

    // Agents (NavigationAgents.cpp).
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // Puts the agent on its scene's mesh (in the crowd, or walking itself) if it is not;
    // false when it cannot be.
    bool Join(NavMeshAgent& agent);
    void Leave(AgentState& state);
    // The scene's mesh and crowd of a joined agent; null when it is not on a current mesh.
    SceneNav* NavOf(const AgentState& state);
    SceneCrowd* CrowdOf(const AgentState& state);
    Walker* WalkerOf(const AgentState& state);
    // Joined agents of the scene.
    int JoinedCount(ObjectId scene);
    bool RequestPath(NavMeshAgent& agent, Vec3 target);
    // Moves the agent to the mesh point nearest `position`, keeping its destination.
    bool Place(NavMeshAgent& agent, Vec3 position);

    void OnDelayedCalls() override;
    void OnSceneUnloading(Scene& scene) override;

  private:
    // Joins an agent that is not on the mesh, unless it is waiting after a failure; the
    // agent's scene mesh once it is on it.
    SceneNav* JoinOrWait(NavMeshAgent& agent);
    // The agent's scene mesh once it is on it (null when it cannot be put there).
    SceneNav* BeforeCrowd(NavMeshAgent& agent);
    template <bool kCrowd>
    void AfterCrowd(NavMeshAgent& agent, SceneNav& nav, float dt);
    SceneNav* FindNav(ObjectId scene);

    std::vector<SceneNav> scenes_;
    uint64_t scenesVersion_ = 1;  // grows whenever scenes_ changes: agents' links go stale
    uint64_t nextGeneration_ = 1;
    uint64_t updates_ = 0;
    std::vector<Ref<NavMeshAgent>> agents_;
};

}  // namespace Engine::Nav
