/*
 * Converts engine meshes to interleaved GPU vertices and keeps the result until the mesh's version
 * changes or the entry goes unused. BeginFrame must run once per frame before the Get calls, since
 * it moves the clock that ages entries.
 */
#include "window/MeshCache.h"

namespace Engine::Desktop {

const MeshCache::Entry& MeshCache::Get(const Mesh& mesh) {
    // A new entry starts at version 0, so a mesh with another version is uploaded at once.
    Entry& e = entries_[mesh.Uid()];
    if (e.version != mesh.Version()) {
        Upload(mesh, e);
        e.version = mesh.Version();
    }
    e.lastUsed = frame_;
    return e;
}

void MeshCache::BeginFrame(int keepFrames) {
    ++frame_;
    // Sweeps every 60 frames: with keepFrames 300, an entry last used in frame 10 survives frame
    // 300 and goes in frame 360.
    if (frame_ % 60 != 0) return;
    std::erase_if(entries_,
                  [&](const auto& kv) { return frame_ - kv.second.lastUsed > keepFrames; });
}

void MeshCache::Upload(const Mesh& mesh, Entry& e) {
    ++uploads_;
    const auto pos = mesh.Vertices();
    const auto uv = mesh.Uv();
    const auto normals = mesh.Normals();
    const auto colors = mesh.Colors();
    const auto tris = mesh.Triangles();
    vertices_.resize(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        GpuVertex& v = vertices_[i];
        v.position = pos[i];
        // Optional arrays must be empty or as long as the positions.
        v.uv = uv.empty() ? Vec2{} : uv[i];
        v.color = colors.empty() ? Color::White() : colors[i];
        v.normal = normals.empty() ? Vec3{} : normals[i];
    }
    e.derivedNormals = normals.empty();
    if (e.derivedNormals) {
        // Area-weighted face normals summed per vertex: enough to push an outline hull out.
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const Vec3 a = pos[tris[t]], b = pos[tris[t + 1]], c = pos[tris[t + 2]];
            // The cross product's length is twice the triangle's area, which gives the weighting.
            const Vec3 n = Vec3::Cross(b - a, c - a);
            for (int k = 0; k < 3; ++k)
                vertices_[tris[t + k]].normal += n;
        }
    }
    indices_.resize(tris.size());
    for (size_t i = 0; i < tris.size(); ++i)
        indices_[i] = uint32_t(tris[i]);
    e.gpu.Upload(vertices_, indices_);
}

}  // namespace Engine::Desktop
