#pragma once
// Entry points into the navigation internals for tests and tools, free of Detour types.

#include <cstddef>
#include <cstdint>

namespace Engine {
class Scene;
}

namespace Engine::Nav {

// Agents on `scene`'s mesh (in its crowd or walking themselves); -1 when it has no mesh.
int CrowdAgentCount(const Scene& scene);
// Scenes that have a nav mesh.
size_t MeshCount();
// The agents' frame update alone (what the delayed-calls phase runs).
void UpdateAgents();
// Nearest-polygon searches made on any mesh since start.
uint64_t NearestSearches();

}  // namespace Engine::Nav
