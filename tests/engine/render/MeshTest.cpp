/*
 * Checks what a mesh promises to code that edits it: storage reused while the vertex count stays
 * the same, bounds that follow the vertices, bad arrays refused by exception, and outward winding
 * on the built-in shapes. Tests that fill a mesh by hand set the vertices first, because the other
 * arrays and the triangle indices are judged against their count. Two parameterised suites run one
 * test body over a table of cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Mesh.h"

using namespace Engine;

namespace {
// Four points on the floor: the apex at the origin, then three from -x to +x at z = length. The
// bounds can be read off the argument: Fan(3) has a greatest z of 3 and a least x of -3.
std::vector<Vec3> Fan(float length) {
    return {{0, 0, 0}, {-1 * length, 0, length}, {0, 0, length}, {length, 0, length}};
}
}  // namespace

TEST(MeshTest, EditingInPlaceKeepsStorageAndBumpsVersion) {
    Mesh mesh("radar");
    mesh.SetVertices(Fan(1));
    const std::vector<int> tris{0, 1, 2, 0, 2, 3};
    mesh.SetTriangles(tris);
    // Taken after the first fill, so any later change of pointer or capacity means an edit
    // reallocated.
    const Vec3* storage = mesh.Vertices().data();
    size_t capacity = mesh.VertexCapacity();

    for (int frame = 0; frame < 50; ++frame) {
        uint64_t before = mesh.Version();
        std::vector<Vec2> uv(4, Vec2{0.5f, float(frame) / 50});
        mesh.SetUv(uv);
        // The last frame is 49, which leaves a length of 1 + 49 * 0.1 = 5.9; the checks after the
        // loop expect that value.
        mesh.SetVertices(Fan(1 + float(frame) * 0.1f));
        EXPECT_GT(mesh.Version(), before);
        ASSERT_EQ(mesh.Vertices().data(), storage) << "frame " << frame;
        ASSERT_EQ(mesh.VertexCapacity(), capacity);
        EXPECT_EQ(mesh.Uv().size(), 4u) << "same vertex count keeps the uv";
    }
    EXPECT_FLOAT_EQ(mesh.Vertices()[3].x, 1 + 49 * 0.1f);
    // Bounds follow the edit.
    EXPECT_FLOAT_EQ(mesh.GetBounds().Max().z, 1 + 49 * 0.1f);
    EXPECT_FLOAT_EQ(mesh.GetBounds().Min().x, -(1 + 49 * 0.1f));
    EXPECT_TRUE(mesh.IsDrawable());
}

// The bounds are those of the vertices held when read, however the edits and reads
// interleave, and a copy or a cleared mesh has its own.
TEST(MeshTest, BoundsAreThoseOfTheVerticesWhenRead) {
    Mesh mesh;
    mesh.SetVertices(Fan(1));
    EXPECT_FLOAT_EQ(mesh.GetBounds().Max().z, 1);
    mesh.SetVertices(Fan(2));
    // Two edits with no read between them, then a copy made before the new bounds are read: both
    // meshes must still answer for Fan(3), not for the bounds last read.
    mesh.SetVertices(Fan(3));
    std::shared_ptr<Mesh> copy = mesh.Duplicate();
    EXPECT_FLOAT_EQ(mesh.GetBounds().Max().z, 3);
    EXPECT_FLOAT_EQ(copy->GetBounds().Min().x, -3);
    copy->SetVertices(Fan(4));
    EXPECT_FLOAT_EQ(mesh.GetBounds().Max().z, 3) << "the copy's edit is its own";
    mesh.SetVertices(Fan(5));
    // Clearing comes right after an edit whose bounds were not read, so neither Fan(5) nor the
    // older Fan(3) may show through; an empty mesh answers with zero centre and extents.
    mesh.Clear();
    EXPECT_EQ(mesh.GetBounds().extents, Vec3{});
    EXPECT_EQ(mesh.GetBounds().center, Vec3{});
    EXPECT_FLOAT_EQ(copy->GetBounds().Max().z, 4);
}

TEST(MeshTest, VertexCountChangeDropsMismatchedArraysAndBreaksStaleTriangles) {
    Mesh mesh;
    mesh.SetVertices(Fan(1));
    std::vector<Vec2> uv(4);
    mesh.SetUv(uv);
    const std::vector<int> tris{0, 1, 2, 0, 2, 3};
    mesh.SetTriangles(tris);
    std::vector<Vec3> three{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Going from four vertices to three drops the four uvs, while the triangles stay and the
    // second one still names index 3. That makes the mesh undrawable until new triangles are set.
    mesh.SetVertices(three);
    EXPECT_TRUE(mesh.Uv().empty());
    EXPECT_FALSE(mesh.IsDrawable()) << "index 3 no longer exists";
}

// One refused index list; expected is a fragment of the message, not the whole text.
struct BadTriangles {
    std::string name;
    std::vector<int> indices;
    std::string expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the type's own
// namespace; without it a failing case would be printed as raw bytes.
void PrintTo(const BadTriangles& c, std::ostream* os) {
    *os << c.name;
}

class MeshTriangleErrors : public ::testing::TestWithParam<BadTriangles> {};

TEST_P(MeshTriangleErrors, AreRejectedWithTheReason) {
    Mesh mesh("floor");
    mesh.SetVertices(Fan(1));
    const std::vector<int> good{0, 1, 2};
    mesh.SetTriangles(good);
    // Only invalid_argument is caught: another exception type leaves the body and fails the test,
    // and FAIL returns at once when nothing is thrown.
    try {
        mesh.SetTriangles(GetParam().indices);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("mesh 'floor'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
    }
    EXPECT_EQ(mesh.Triangles().size(), 3u) << "the old triangles stay";
}

// Fan gives four vertices, so 4 is the first index past the end. The message counts positions from
// zero: in {0, 1, 4} the bad entry is index 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshTriangleErrors,
    ::testing::Values(BadTriangles{"NotMultipleOf3", {0, 1}, "multiple of 3"},
                      BadTriangles{"IndexTooLarge", {0, 1, 4}, "index 2 is 4; expected 0 to 3"},
                      BadTriangles{"Negative", {0, -1, 2}, "index 1 is -1"}),
    [](const auto& info) { return info.param.name; });

TEST(MeshTest, ArraysOfTheWrongLengthAreRejected) {
    Mesh mesh;
    mesh.SetVertices(Fan(1));
    // Lengths 3 and 5 lie on either side of the four vertices. An empty array is the one other
    // length accepted, and means the mesh has no uv.
    std::vector<Vec2> uv(3);
    EXPECT_THROW(mesh.SetUv(uv), std::invalid_argument);
    std::vector<Vec3> normals(5);
    EXPECT_THROW(mesh.SetNormals(normals), std::invalid_argument);
    EXPECT_NO_THROW(mesh.SetUv({}));
}

// Holds a function rather than a mesh, so the shape is built when its test runs, not when the
// suite is registered.
struct PrimitiveCase {
    std::string name;
    std::shared_ptr<Mesh> (*make)();
};
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshPrimitives : public ::testing::TestWithParam<PrimitiveCase> {};

// Clockwise from the front in a left-handed frame means (b - a) × (c - a) points out: the
// renderer culls by that rule, so every face must follow it.
TEST_P(MeshPrimitives, FacesWindOutwardsAndNormalsAgree) {
    auto mesh = GetParam().make();
    ASSERT_TRUE(mesh->IsDrawable());
    auto v = mesh->Vertices();
    auto t = mesh->Triangles();
    auto n = mesh->Normals();
    ASSERT_EQ(n.size(), v.size());
    for (size_t i = 0; i < t.size(); i += 3) {
        Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        Vec3 face = Vec3::Cross(b - a, c - a);
        // Serves as the outward direction, which works only for shapes around the origin, or for a
        // plane lifted off it.
        Vec3 centroid = (a + b + c) / 3;
        if (face.SqrLength() < 1e-12f) continue;  // degenerate pole triangles
        EXPECT_GT(Vec3::Dot(face, centroid), 0) << "triangle " << i / 3;
        EXPECT_GT(Vec3::Dot(face, n[t[i]]), 0) << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, MeshPrimitives,
    ::testing::Values(PrimitiveCase{"Box",
                                    [] {
                                        return Mesh::Box({1, 2, 3});
                                    }},
                      PrimitiveCase{"Cylinder", [] { return Mesh::Cylinder(0.5f, 1, 12); }},
                      PrimitiveCase{"Sphere", [] { return Mesh::Sphere(1, 12, 6); }},
                      // The plane passes through the origin: lift it to test "outwards".
                      PrimitiveCase{"Plane",
                                    [] {
                                        auto m = Mesh::Plane(2, 3);
                                        // A copy is needed because Vertices() is only a view of
                                        // the mesh's own array. The count stays the same, so the
                                        // normals survive the SetVertices below.
                                        std::vector<Vec3> lifted(m->Vertices().begin(),
                                                                 m->Vertices().end());
                                        for (Vec3& p : lifted)
                                            p.y += 1;
                                        m->SetVertices(lifted);
                                        return m;
                                    }}),
    [](const auto& info) { return info.param.name; });

TEST(MeshTest, RecalculateNormalsOfAFloorFanPointUp) {
    Mesh mesh;
    mesh.SetVertices(Fan(2));
    const std::vector<int> tris{0, 1, 2, 0, 2, 3};  // apex, then from -x to +x
    mesh.SetTriangles(tris);
    // For the first triangle the edges are (-2, 0, 2) and (0, 0, 2), whose cross product is (0, 4,
    // 0): straight up.
    mesh.RecalculateNormals();
    for (Vec3 n : mesh.Normals()) {
        EXPECT_NEAR(n.x, 0, 1e-6f);
        EXPECT_NEAR(n.y, 1, 1e-6f);
        EXPECT_NEAR(n.z, 0, 1e-6f);
    }
}

TEST(MeshTest, DuplicateIsIndependentWithANewUid) {
    auto box = Mesh::Box({1, 1, 1});
    auto copy = box->Duplicate();
    EXPECT_NE(copy->Uid(), box->Uid());
    EXPECT_EQ(copy->Triangles().size(), box->Triangles().size());
    copy->Clear();
    // Four corners for each of six faces, so that every face can have its own normals.
    EXPECT_EQ(box->VertexCount(), 24u);
}
