#pragma once
// What a NavMeshAgent keeps of its place on a scene's mesh and its walk. The place belongs
// to one bake of one scene's mesh (scene id + generation); a stale pair means it is gone.
// An agent that keeps clear of others holds a crowd slot; one that does not walks itself.

#include <cstdint>
#include <memory>

#include "engine/Math.h"
#include "engine/Object.h"
#include "nav/Walker.h"

namespace Engine::Nav {

struct SceneNav;

struct AgentState {
    ObjectId scene;
    uint64_t generation = 0;
    bool joined = false;
    int index = -1;  // crowd slot, or -1 for an agent that walks itself
    // The scene's mesh and crowd, as last found, while the system's scenes stay as they were.
    mutable SceneNav* nav = nullptr;
    mutable uint64_t navVersion = 0;
    std::unique_ptr<Walker> walker;  // kept across joins once made

    bool hasDestination = false;
    bool arrived = false;
    Vec3 requested;     // as asked for
    Vec3 destination;   // the mesh point planned to
    Vec3 lastWritten;   // where the update last put the transform
    float heading = 0;  // the heading the update last left the transform at
    Vec3 travel;        // a velocity the agent had, and the heading it points at
    float travelHeading = 0;
    uint32_t travelTurns = 0;     // the walker's Turns() when travel was last compared; 0: none
    bool faces = false;           // the heading is within a still turn of the travel heading
    uint64_t writtenVersion = 0;  // the transform's version after that write

    // After a failed join the agent tries again only after a wait that doubles up to a
    // second, or at once when its transform moves or a mesh comes.
    uint64_t retryAt = 0;
    uint32_t retryWait = 0;
    uint64_t failedAtVersion = 0;
    uint64_t failedAtGeneration = 0;

    AgentState() = default;
    AgentState(const AgentState&) = delete;
    AgentState& operator=(const AgentState&) = delete;
    // Frees the crowd slot if it still exists.
    ~AgentState();
};

}  // namespace Engine::Nav
