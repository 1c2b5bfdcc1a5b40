/*
 * Builds indexed triangle meshes for spheres, capsules, boxes and quads on the CPU. The round
 * shapes lay out rings of vertices and let Grid join them. Index order is not planned per shape: a
 * last step flips the triangles that face the wrong way, by comparing their cross product with an
 * outward direction.
 */
#include "window/Procedural.h"

#include <cmath>
#include <utility>

namespace Engine::Desktop {
namespace {

// Joins rows + 1 rings of cols + 1 vertices, stored one after another from base. With cols 20,
// cell r = 1, c = 2 has a = 23, b = 24, d = 44, e = 45 and yields the triangles 23, 44, 24 and 24,
// 44, 45.
void Grid(MeshData& m, uint32_t base, int cols, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const uint32_t a = base + r * (cols + 1) + c;
            const uint32_t b = a + 1;
            const uint32_t d = a + (cols + 1);
            const uint32_t e = d + 1;
            m.indices.insert(m.indices.end(), {a, d, b, b, d, e});
        }
}

}  // namespace

void OrientOutward(MeshData& m, Vec3 inside) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position;
        const Vec3 b = m.vertices[m.indices[i + 1]].position;
        const Vec3 c = m.vertices[m.indices[i + 2]].position;
        const Vec3 n = Vec3::Cross(b - a, c - a);
        // The cross product of a front face points to its front (left-handed, clockwise).
        Vec3 out = (a + b + c) / 3.0f - inside;
        // Swapping two corners reverses the winding. A triangle without area has a zero product
        // and stays as it is.
        if (Vec3::Dot(n, out) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

MeshData MakeSphere(int slices, int stacks) {
    MeshData m;
    for (int s = 0; s <= stacks; ++s) {
        const float v = float(s) / stacks;
        const float lat = kPi * v;  // 0 at the top
        // The first and last vertex of a ring share a position but have u = 0 and u = 1, so the
        // texture does not run backwards across the seam.
        for (int i = 0; i <= slices; ++i) {
            const float u = float(i) / slices;
            const float lon = 2 * kPi * u;
            const Vec3 p{std::sin(lat) * std::sin(lon), std::cos(lat),
                         std::sin(lat) * std::cos(lon)};
            // On a unit sphere the position is also the normal.
            m.vertices.push_back({p, p, {u, v}});
        }
    }
    Grid(m, 0, slices, stacks);
    OrientOutward(m, {});
    return m;
}

MeshData MakeCapsule(float radius, float height, int slices, int stacks) {
    MeshData m;
    // Rings from the top pole to the bottom pole; the upper half sphere is lifted by height.
    const int half = stacks / 2;
    for (int s = 0; s <= stacks + 1; ++s) {
        const bool upper = s <= half;
        // The ring at half is emitted twice, once lifted and once not, and the band between the
        // copies is the cylinder wall. With stacks 8, s = 4 and s = 5 both give k = 4, the
        // equator. An even stacks is needed for that ring to lie on the equator.
        const int k = upper ? s : s - 1;
        const float lat = kPi * float(k) / stacks;
        const float y0 = upper ? height : 0.0f;
        for (int i = 0; i <= slices; ++i) {
            const float lon = 2 * kPi * float(i) / slices;
            const Vec3 n{std::sin(lat) * std::sin(lon), std::cos(lat),
                         std::sin(lat) * std::cos(lon)};
            const Vec3 p{n.x * radius, y0 + n.y * radius, n.z * radius};
            m.vertices.push_back({p, n, {float(i) / slices, float(s) / (stacks + 1)}});
        }
    }
    Grid(m, 0, slices, stacks + 1);
    // Per triangle, orient away from the axis point at the triangle's own height.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position;
        const Vec3 b = m.vertices[m.indices[i + 1]].position;
        const Vec3 c = m.vertices[m.indices[i + 2]].position;
        const Vec3 centre = (a + b + c) / 3.0f;
        // Clamping picks the nearest axis point: with height 1, a centre at y 1.4 is measured from
        // the cap's centre at y 1, one at 0.5 straight out from the axis.
        const float y = std::fmin(std::fmax(centre.y, 0.0f), height);
        const Vec3 out = centre - Vec3{0, y, 0};
        if (Vec3::Dot(Vec3::Cross(b - a, c - a), out) < 0)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
    return m;
}

MeshData MakeBox() {
    MeshData m;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes spanning the face.
        const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 v = Vec3::Cross(n, u);
        // Faces share no vertices, which keeps the normals flat: 24 vertices and 36 indices in
        // all.
        const auto base = uint32_t(m.vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : corners)
            m.vertices.push_back({n * 0.5f + u * (c[0] * 0.5f) + v * (c[1] * 0.5f),
                                  n,
                                  {(c[0] + 1) / 2, (c[1] + 1) / 2}});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    OrientOutward(m, {});
    return m;
}

MeshData MakeQuadXZ() {
    MeshData m;
    const Vec3 up{0, 1, 0};
    m.vertices = {{{-0.5f, 0, -0.5f}, up, {0, 0}},
                  {{0.5f, 0, -0.5f}, up, {1, 0}},
                  {{0.5f, 0, 0.5f}, up, {1, 1}},
                  {{-0.5f, 0, 0.5f}, up, {0, 1}}};
    m.indices = {0, 1, 2, 0, 2, 3};
    // The reference point lies below the quad, so up counts as outward. Both triangles as listed
    // face down and get swapped.
    OrientOutward(m, {0, -1, 0});
    return m;
}

MeshData MakeQuadXY() {
    MeshData m;
    const Vec3 back{0, 0, -1};
    m.vertices = {{{-0.5f, -0.5f, 0}, back, {0, 0}},
                  {{0.5f, -0.5f, 0}, back, {1, 0}},
                  {{0.5f, 0.5f, 0}, back, {1, 1}},
                  {{-0.5f, 0.5f, 0}, back, {0, 1}}};
    m.indices = {0, 1, 2, 0, 2, 3};
    OrientOutward(m, {0, 0, 1});  // faces a camera looking along +z
    return m;
}

}  // namespace Engine::Desktop
