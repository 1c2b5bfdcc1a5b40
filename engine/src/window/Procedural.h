#pragma once
// Procedural geometry for the parts of the characters and for the built-in shapes.
// Triangles wind clockwise seen from outside, the engine's front face.

#include <cstdint>
#include <vector>

#include "window/GpuMesh.h"

namespace Engine::Desktop {

struct MeshData {
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;
};

// Unit sphere (radius 1) centred on the origin.
MeshData MakeSphere(int slices, int stacks);
// Capsule along y from 0 to 1 for the cylinder part, radius 1 caps: total -1 .. 2.
// The character code scales it; the caps stay round when x/z scale equals the radius.
MeshData MakeCapsule(float radius, float cylinderHeight, int slices, int stacks);
// Axis-aligned box of size 1 centred on the origin, flat normals.
MeshData MakeBox();
// Flat square in the xz plane, -0.5..0.5, facing up, uv 0..1.
MeshData MakeQuadXZ();
// Camera-facing unit square in xy, -0.5..0.5, uv 0..1 (particles).
MeshData MakeQuadXY();

// Makes every triangle face away from `inside` (for convex shapes built from rings).
void OrientOutward(MeshData& mesh, Vec3 inside);

}  // namespace Engine::Desktop
