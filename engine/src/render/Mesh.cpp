/*
 * Holds a mesh's vertex streams, triangle indices, cached bounds and a unique id, and keeps them
 * consistent as they are replaced. Vertices go in first, because the other setters check lengths
 * and indices against the current vertex count. They check before they copy, so a rejected call
 * leaves the mesh as it was. New vertices only mark the bounds stale; MakeBounds works them out,
 * and changes to the data end in Touch.
 */
#include "engine/Mesh.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {
// The counter is atomic, so meshes made on different threads get different ids.
uint64_t NextUid() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

template <class T>
void CopyInto(std::vector<T>& into, std::span<const T> from) {
    into.assign(from.begin(), from.end());  // keeps the capacity when it suffices
}

std::string Describe(const std::string& name) {
    return name.empty() ? "a mesh" : "mesh '" + name + "'";
}
}  // namespace

Mesh::Mesh() : uid_(NextUid()) {}
Mesh::Mesh(std::string name) : name_(std::move(name)), uid_(NextUid()) {}

void Mesh::SetVertices(std::span<const Vec3> vertices) {
    bool countChanged = vertices.size() != vertices_.size();
    CopyInto(vertices_, vertices);
    // Streams of the old length are dropped, which leaves each empty or with one entry per vertex.
    // Triangles are kept, and maxIndex_ tells whether they still fit: with indices up to 5, the
    // mesh is not drawable at 4 vertices and is again at 6.
    if (countChanged) {
        if (uv_.size() != vertices_.size()) uv_.clear();
        if (normals_.size() != vertices_.size()) normals_.clear();
        if (colors_.size() != vertices_.size()) colors_.clear();
    }
    boundsStale_ = true;
    Touch();
}

template <class T>
static void CheckLength(const std::string& name, const char* what, std::span<const T> data,
                        size_t vertices) {
    // An empty span passes, and the copy that follows then removes the stream.
    if (!data.empty() && data.size() != vertices)
        throw std::invalid_argument(Describe(name) + ": " + std::to_string(data.size()) + " " +
                                    what + " given for " + std::to_string(vertices) +
                                    " vertices; expected none or one per vertex");
}

void Mesh::SetUv(std::span<const Vec2> uv) {
    CheckLength(name_, "texture coordinates", uv, vertices_.size());
    CopyInto(uv_, uv);
    Touch();
}

void Mesh::SetNormals(std::span<const Vec3> normals) {
    CheckLength(name_, "normals", normals, vertices_.size());
    CopyInto(normals_, normals);
    Touch();
}

void Mesh::SetColors(std::span<const Color> colors) {
    CheckLength(name_, "colours", colors, vertices_.size());
    CopyInto(colors_, colors);
    Touch();
}

void Mesh::SetTriangles(std::span<const int> triangles) {
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument(Describe(name_) + ": " + std::to_string(triangles.size()) +
                                    " triangle indices; expected a multiple of 3");
    // Remembered so that IsDrawable need not scan the indices; an empty list leaves it at -1.
    int maxIndex = -1;
    for (size_t i = 0; i < triangles.size(); ++i) {
        int index = triangles[i];
        if (index < 0 || size_t(index) >= vertices_.size())
            throw std::invalid_argument(Describe(name_) + ": triangle index " + std::to_string(i) +
                                        " is " + std::to_string(index) + "; expected 0 to " +
                                        std::to_string(int(vertices_.size()) - 1));
        maxIndex = std::max(maxIndex, index);
    }
    CopyInto(triangles_, triangles);
    maxIndex_ = maxIndex;
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    normals_.clear();
    colors_.clear();
    triangles_.clear();
    maxIndex_ = -1;
    bounds_ = {};
    boundsStale_ = false;
    Touch();
}

void Mesh::MakeBounds() const {
    boundsStale_ = false;
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a vertex rather than from zero keeps the origin out of the box: vertices at x
    // 2 and 6 give centre 4 and extent 2.
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vec3{});
    if (IsDrawable()) {
        for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
            int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
            // Clockwise from the front in a left-handed frame: (b - a) × (c - a) faces out.
            Vec3 n = Vec3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger faces weigh more at a shared vertex.
            normals_[a] += n;
            normals_[b] += n;
            normals_[c] += n;
        }
    }
    // A vertex in no triangle, or one whose faces cancel out, has a zero sum and no direction to
    // normalise, so it points up.
    for (Vec3& n : normals_)
        n = n.SqrLength() > 0 ? n.Normalized() : Vec3::Up();
    Touch();
}

bool Mesh::IsDrawable() const {
    return !triangles_.empty() && maxIndex_ >= 0 && size_t(maxIndex_) < vertices_.size();
}

std::shared_ptr<Mesh> Mesh::Duplicate() const {
    // The constructor draws a fresh uid_ for the copy. The stale flag is copied along with the
    // bounds, so a pending rebuild is not lost.
    auto copy = std::make_shared<Mesh>(name_);
    copy->vertices_ = vertices_;
    copy->uv_ = uv_;
    copy->normals_ = normals_;
    copy->colors_ = colors_;
    copy->triangles_ = triangles_;
    copy->maxIndex_ = maxIndex_;
    copy->bounds_ = bounds_;
    copy->boundsStale_ = boundsStale_;
    return copy;
}

}  // namespace Engine
