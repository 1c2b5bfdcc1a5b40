#pragma once
// Small floors for the nav tests and benchmarks.

#include <string>
#include <vector>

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

// A text map as levels draw it ('#' wall, '.' floor; row 0 at +z), `cell` metres per cell,
// corner at the origin: a floor quad per floor cell and a 2 m high box per run of wall.
inline Engine::NavMeshBakeInput CellMap(const std::vector<std::string>& rows, float cell) {
    Engine::NavMeshBakeInput in;
    const int n = int(rows.size());
    for (int r = 0; r < n; ++r) {
        const float z0 = float(n - 1 - r) * cell;
        for (int c = 0; c < int(rows[r].size()); ++c) {
            const float x0 = float(c) * cell;
            if (rows[r][c] == '.') {
                const int base = int(in.floorVertices.size());
                in.floorVertices.insert(in.floorVertices.end(), {{x0, 0, z0},
                                                                 {x0, 0, z0 + cell},
                                                                 {x0 + cell, 0, z0 + cell},
                                                                 {x0 + cell, 0, z0}});
                in.floorTriangles.insert(in.floorTriangles.end(),
                                         {base, base + 1, base + 2, base, base + 2, base + 3});
            } else if (rows[r][c] == '#' && (c == 0 || rows[r][c - 1] != '#')) {
                int end = c;
                while (end + 1 < int(rows[r].size()) && rows[r][end + 1] == '#')
                    ++end;
                const float half = float(end - c + 1) * cell * 0.5f;
                in.obstacles.push_back(
                    {{x0 + half, 1, z0 + cell * 0.5f}, {half, 1, cell * 0.5f}, 0});
            }
        }
    }
    return in;
}

// A square maze of `n` cells (odd) with one path: corridors along every other row, joined
// at alternate ends.
inline std::vector<std::string> Serpentine(int n) {
    std::vector<std::string> rows(size_t(n), std::string(size_t(n), '#'));
    for (int r = 1; r < n - 1; ++r)
        if (r % 2 == 1)
            rows[size_t(r)].replace(1, size_t(n - 2), size_t(n - 2), '.');
        else
            rows[size_t(r)][size_t((r / 2) % 2 ? n - 2 : 1)] = '.';
    return rows;
}

}  // namespace NavFixtures
