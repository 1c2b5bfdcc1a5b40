#pragma once
// GPU copies of the scene's meshes, keyed by Mesh::Uid() and refreshed when the mesh's
// version changes (the radars edit theirs every other frame). Entries that go unused for
// a while are freed, so unloaded scenes do not keep GPU memory.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Mesh.h"
#include "window/GpuMesh.h"

namespace Engine::Desktop {

class MeshCache {
  public:
    struct Entry {
        GpuMesh gpu;
        uint64_t version = 0;
        int lastUsed = 0;
        // The mesh came without normals: the uploaded ones (smooth, computed here) serve
        // outlines only and lighting derives flat normals from the surface.
        bool derivedNormals = false;
    };

    // Uploads when new or changed. Valid until the next BeginFrame.
    const Entry& Get(const Mesh& mesh);
    // Advances the frame counter and frees what went unused for `keepFrames`.
    void BeginFrame(int keepFrames = 300);
    size_t Size() const { return entries_.size(); }
    // Uploads done so far (tests: an unchanged mesh is not sent again).
    uint64_t Uploads() const { return uploads_; }

  private:
    void Upload(const Mesh& mesh, Entry& entry);

    std::unordered_map<uint64_t, Entry> entries_;
    int frame_ = 0;
    uint64_t uploads_ = 0;
    std::vector<GpuVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace Engine::Desktop
