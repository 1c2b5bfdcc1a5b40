#pragma once
// Entry points into the navigation internals for tests and tools, free of Detour types.

#include <cstddef>

namespace Engine {
class Scene;
}

namespace Engine::Nav {

// Agents in `scene`'s crowd; -1 when the scene has none.
int CrowdAgentCount(const Scene& scene);
// Scenes that have a nav mesh.
size_t MeshCount();
// The agents' frame update alone (what the delayed-calls phase runs).
void UpdateAgents();

}  // namespace Engine::Nav
