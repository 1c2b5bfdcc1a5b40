#pragma once
// Small floors for the nav tests and benchmarks.

#include "engine/NavMesh.h"

namespace NavFixtures {

// A flat square floor from (x0, z0) to (x0 + size, z0 + size) at height y, two triangles.
inline Engine::NavMeshBakeInput Floor(float size, float x0 = 0, float z0 = 0, float y = 0) {
    Engine::NavMeshBakeInput in;
    in.floorVertices = {
        {x0, y, z0}, {x0, y, z0 + size}, {x0 + size, y, z0 + size}, {x0 + size, y, z0}};
    in.floorTriangles = {0, 1, 2, 0, 2, 3};
    return in;
}

// 10 x 10 floor at the origin corner; a wall across it along x at z = 5, 0.2 thick and
// 2 high, from x = 0 to x = 7, leaving a 3 m gap at the +x side.
constexpr float kWallZ = 5.0f;
constexpr float kWallHalfThickness = 0.1f;
constexpr float kWallEndX = 7.0f;
inline Engine::NavMeshBakeInput WallWithGap() {
    Engine::NavMeshBakeInput in = Floor(10);
    in.obstacles.push_back({{kWallEndX / 2, 1, kWallZ}, {kWallEndX / 2, 1, kWallHalfThickness}, 0});
    return in;
}

// 20 x 20 floor with a grid of rooms: walls every 5 m with door-wide gaps.
inline Engine::NavMeshBakeInput Rooms20() {
    Engine::NavMeshBakeInput in = Floor(20);
    for (int i = 1; i < 4; ++i) {
        float c = 5.0f * float(i);
        for (int seg = 0; seg < 4; ++seg) {
            float start = 5.0f * float(seg) + 1.2f;  // 1.2 m gap at each segment's start
            float half = (5.0f - 1.2f) / 2;
            in.obstacles.push_back({{start + half, 1, c}, {half, 1, 0.1f}, 0});
            in.obstacles.push_back({{c, 1, start + half}, {0.1f, 1, half}, 0});
        }
    }
    return in;
}

}  // namespace NavFixtures
