// Primitive meshes. Every triangle winds clockwise seen from outside.

#include <cmath>
#include <vector>

#include "engine/Mesh.h"

namespace Engine {
namespace {
// Collects positions, normals and texture coordinates in parallel arrays, so one index serves all
// three. Faces that meet at a hard edge each add their own corners, since a vertex has only one
// normal.
struct Builder {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<int> triangles;

    int Add(Vec3 p, Vec3 n, Vec2 t) {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return int(vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }
    // A flat quad facing `normal`; clockwise from the front when halfV = halfU × normal.
    void Quad(Vec3 center, Vec3 normal, Vec3 halfU, Vec3 halfV) {
        int a = Add(center - halfU - halfV, normal, {0, 0});
        int b = Add(center - halfU + halfV, normal, {0, 1});
        int c = Add(center + halfU + halfV, normal, {1, 1});
        int d = Add(center + halfU - halfV, normal, {1, 0});
        // The quad is split along the diagonal from a to c, and both halves keep the same turning
        // sense.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Build(std::string name) const {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        // The vertices must go first: the mesh checks the normals, texture coordinates and
        // triangle indices against their count.
        mesh->SetVertices(vertices);
        mesh->SetNormals(normals);
        mesh->SetUv(uv);
        mesh->SetTriangles(triangles);
        return mesh;
    }
};

// For a face normal n and a first axis u, the second axis v = u × n makes Quad clockwise.
void Face(Builder& b, Vec3 n, Vec3 u, Vec3 halfSize) {
    Vec3 v = Vec3::Cross(u, n);
    // n has a single component of 1 or -1, so this picks the distance to its face: n = (-1, 0, 0)
    // with half size (2, 3, 4) gives (-2, 0, 0).
    Vec3 center = Vec3::Scale(n, halfSize);
    b.Quad(center, n, Vec3::Scale(u, halfSize), Vec3::Scale(v, halfSize));
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Box(Vec3 size) {
    Builder b;
    Vec3 h = size * 0.5f;
    // The first axis decides how the texture lies on a face, not its winding, which Face settles.
    // Six quads make 24 vertices and 12 triangles.
    Face(b, {1, 0, 0}, {0, 0, 1}, h);
    Face(b, {-1, 0, 0}, {0, 0, -1}, h);
    Face(b, {0, 1, 0}, {1, 0, 0}, h);
    Face(b, {0, -1, 0}, {1, 0, 0}, h);
    Face(b, {0, 0, 1}, {-1, 0, 0}, h);
    Face(b, {0, 0, -1}, {1, 0, 0}, h);
    return b.Build("Box");
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth) {
    Builder b;
    // The x axis crossed with up is +z, which meets Quad's winding rule; the plane has a front
    // face only.
    b.Quad({}, Vec3::Up(), {width * 0.5f, 0, 0}, {0, 0, depth * 0.5f});
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    // Fewer than three segments would enclose no area.
    if (segments < 3) segments = 3;
    Builder b;
    float h = height * 0.5f;
    auto ring = [&](int i) {
        float a = 2 * kPi * float(i) / float(segments);
        return Vec3{std::sin(a), 0, std::cos(a)};  // from +z towards +x
    };
    for (int i = 0; i < segments; ++i) {
        Vec3 d0 = ring(i), d1 = ring(i + 1);
        // The last segment ends at u = 1 instead of going back to 0, so the seam has its own
        // vertices and the texture does not run backwards across it.
        float u0 = float(i) / float(segments), u1 = float(i + 1) / float(segments);
        // Neighbouring segments repeat the vertices of their common edge with the same outward
        // normals, so the side still shades as round.
        int a = b.Add(d1 * radius + Vec3{0, -h, 0}, d1, {u1, 0});
        int bb = b.Add(d1 * radius + Vec3{0, h, 0}, d1, {u1, 1});
        int c = b.Add(d0 * radius + Vec3{0, h, 0}, d0, {u0, 1});
        int d = b.Add(d0 * radius + Vec3{0, -h, 0}, d0, {u0, 0});
        b.Triangle(a, bb, c);
        b.Triangle(a, c, d);
    }
    // The caps need rings of their own because their normals point along the axis, not outwards.
    for (int side = 0; side < 2; ++side) {
        float y = side == 0 ? h : -h;
        Vec3 n = side == 0 ? Vec3::Up() : Vec3{0, -1, 0};
        int center = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        int first = int(b.vertices.size());
        for (int i = 0; i < segments; ++i) {
            Vec3 d = ring(i);
            b.Add(d * radius + Vec3{0, y, 0}, n, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z});
        }
        for (int i = 0; i < segments; ++i) {
            // The modulo closes the fan: with 8 segments, i = 7 joins first + 7 to first.
            int p = first + i, q = first + (i + 1) % segments;
            // Seen from above the ring runs clockwise, so the top takes it as it is.
            if (side == 0)
                b.Triangle(center, p, q);
            else
                b.Triangle(center, q, p);
        }
    }
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    if (segments < 3) segments = 3;
    // Two rings are the fewest that leave a row of vertices between the poles.
    if (rings < 2) rings = 2;
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        float polar = kPi * float(r) / float(rings);  // 0 at the top
        // One column more than there are segments repeats the first at u = 1. The poles are full
        // rows too, coincident points that differ in their texture coordinates.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            Vec3 n{std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a)};
            b.Add(n * radius, n, {float(s) / float(segments), 1 - float(r) / float(rings)});
        }
    }
    // With 8 segments a row holds 9 vertices, so the patch at r = 1, s = 2 has the corners 11, 12,
    // 20 and 21.
    int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            int top0 = r * row + s, top1 = top0 + 1;
            int bottom0 = top0 + row, bottom1 = bottom0 + 1;
            // Seen from outside, s grows to the left; down, then right, is clockwise.
            if (r != 0) b.Triangle(top0, bottom1, top1);
            // A patch touching a pole has one edge of no length, so one of its triangles has no
            // area and is left out: 8 segments and 4 rings give 48 triangles, not 64.
            if (r != rings - 1) b.Triangle(top0, bottom0, bottom1);
        }
    return b.Build("Sphere");
}

}  // namespace Engine
