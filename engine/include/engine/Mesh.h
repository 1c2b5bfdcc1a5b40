#pragma once
// Triangle mesh data in local space, shared through std::shared_ptr<Mesh>.
//
// Editing in place: the setters copy into the mesh's own storage, which grows only when
// the new data is larger than anything held before, so a mesh edited every other frame
// with the same counts never reallocates. Every setter bumps Version().
//
// The renderer may rely on: Uid() is unique per mesh for the whole run (a cache key that is
// never reused); Version() changes whenever any array changes; uv, normals and colours are
// either empty or as long as the vertices; IsDrawable() tells that every triangle index is
// inside the vertex array (draw nothing otherwise). Triangles wind clockwise seen from the
// front (left-handed), as the primitives below are built.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Collider.h"  // Bounds
#include "engine/Math.h"

namespace Engine {

class Mesh {
  public:
    Mesh();
    explicit Mesh(std::string name);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    std::span<const Vec3> Vertices() const { return vertices_; }
    std::span<const Vec2> Uv() const { return uv_; }
    std::span<const Vec3> Normals() const { return normals_; }
    std::span<const Color> Colors() const { return colors_; }
    std::span<const int> Triangles() const { return triangles_; }
    size_t VertexCount() const { return vertices_.size(); }

    // The bounds follow (made when next read). Arrays of another length than the vertices (uv,
    // normals, colours) are cleared when the vertex count changes.
    void SetVertices(std::span<const Vec3> vertices);
    // Throws std::invalid_argument unless empty or as long as the vertices.
    void SetUv(std::span<const Vec2> uv);
    void SetNormals(std::span<const Vec3> normals);
    void SetColors(std::span<const Color> colors);
    // Throws std::invalid_argument when the count is not a multiple of 3 or an index is
    // negative or not below VertexCount().
    void SetTriangles(std::span<const int> triangles);
    // Empties every array (keeping the storage).
    void Clear();

    // Made from the vertices when read after they changed: a mesh rewritten every frame
    // that nobody culls (a headless game) never makes them.
    const Bounds& GetBounds() const {
        if (boundsStale_) MakeBounds();
        return bounds_;
    }
    void RecalculateBounds() { MakeBounds(); }
    // Smooth normals: the area-weighted average of the faces around each vertex.
    void RecalculateNormals();

    bool IsDrawable() const;
    uint64_t Version() const { return version_; }
    uint64_t Uid() const { return uid_; }
    // Storage held for vertices (tests check that in-place edits keep it).
    size_t VertexCapacity() const { return vertices_.capacity(); }
    // A new mesh with the same data.
    std::shared_ptr<Mesh> Duplicate() const;

    // Primitives centred on the origin (the plane lies in y = 0 facing +y; the cylinder
    // stands on y = -height/2 .. +height/2).
    static std::shared_ptr<Mesh> Box(Vec3 size);
    static std::shared_ptr<Mesh> Plane(float width, float depth);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 16, int rings = 8);

  private:
    void Touch() { ++version_; }
    void MakeBounds() const;

    std::string name_;
    std::vector<Vec3> vertices_;
    std::vector<Vec2> uv_;
    std::vector<Vec3> normals_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    int maxIndex_ = -1;
    mutable Bounds bounds_;
    mutable bool boundsStale_ = false;  // the vertices changed since bounds_ was made
    uint64_t version_ = 1;
    uint64_t uid_;
};

}  // namespace Engine
