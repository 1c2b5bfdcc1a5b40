#pragma once
// What a NavMeshAgent keeps of its crowd slot and walk. The slot belongs to one bake of
// one scene's mesh (scene id + generation); a stale pair means the slot is gone.

#include <cstdint>

#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine::Nav {

struct AgentState {
    ObjectId scene;
    uint64_t generation = 0;
    int index = -1;

    bool hasDestination = false;
    bool arrived = false;
    Vec3 requested;    // as asked for
    Vec3 destination;  // the mesh point planned to
    float remaining = 0;
    Vec3 lastWritten;  // where the crowd last put the transform

    AgentState() = default;
    AgentState(const AgentState&) = delete;
    AgentState& operator=(const AgentState&) = delete;
    // Frees the crowd slot if it still exists.
    ~AgentState();
};

}  // namespace Engine::Nav
