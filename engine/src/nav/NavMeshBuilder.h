#pragma once
// Recast bake: floor triangles and wall boxes in, a single-tile Detour mesh out.

#include <string_view>

#include "engine/NavMesh.h"
#include "nav/DetourHandles.h"

namespace Engine::Nav {

// Area and flag every walkable polygon carries (the default query filter needs a flag).
constexpr unsigned short kWalkableFlag = 1;

// Throws NavMeshBakeError whose message starts with `owner` (the scene being baked).
NavMeshPtr BuildNavMesh(const NavMeshBakeInput& input, std::string_view owner);

}  // namespace Engine::Nav
