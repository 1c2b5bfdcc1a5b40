#pragma once
// Recast bake: floor triangles and wall boxes in, a tiled Detour mesh out. Tiles keep the
// outlines Recast turns into polygons small: one piece over a large floor (a long winding
// corridor is one region) fails to triangulate and silently loses most of that floor.

#include <string_view>

#include "engine/NavMesh.h"
#include "nav/DetourHandles.h"

namespace Engine::Nav {

// Area and flag every walkable polygon carries (the default query filter needs a flag).
constexpr unsigned short kWalkableFlag = 1;
// Tile side in cells.
constexpr int kTileCells = 128;

// Throws NavMeshBakeError whose message starts with `owner` (the scene being baked).
NavMeshPtr BuildNavMesh(const NavMeshBakeInput& input, std::string_view owner);

}  // namespace Engine::Nav
