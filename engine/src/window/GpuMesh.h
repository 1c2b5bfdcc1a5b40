#pragma once
// Vertex and index buffers of one mesh on the GPU.

#include <epoxy/gl.h>

#include <cstdint>
#include <span>

#include "engine/Math.h"

namespace Engine::Desktop {

struct GpuVertex {
    Vec3 position;
    Vec3 normal;  // zero: the shader derives a flat normal from the surface
    Vec2 uv;
    Color color = Color::White();
};

class GpuMesh {
  public:
    GpuMesh() = default;
    GpuMesh(GpuMesh&& o) noexcept;
    GpuMesh& operator=(GpuMesh&& o) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();

    // Re-uploads in place; buffers grow when needed and are reused otherwise.
    void Upload(std::span<const GpuVertex> vertices, std::span<const uint32_t> indices);
    void Draw(GLenum mode = GL_TRIANGLES) const;
    bool Empty() const { return indexCount_ == 0; }

  private:
    void Release();
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    GLsizei indexCount_ = 0;
};

}  // namespace Engine::Desktop
