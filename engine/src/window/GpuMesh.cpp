/*
 * Keeps one indexed mesh in a vertex array with a vertex and an index buffer. Upload creates the
 * GL objects on first use, so an empty GpuMesh needs no context, and Draw replays the layout
 * recorded there. The object is the sole owner of its ids, and moves leave zeros behind.
 */
#include "window/GpuMesh.h"

#include <cstddef>
#include <utility>

namespace Engine::Desktop {

GpuMesh::GpuMesh(GpuMesh&& o) noexcept
    : vao_(std::exchange(o.vao_, 0)),
      vbo_(std::exchange(o.vbo_, 0)),
      ibo_(std::exchange(o.ibo_, 0)),
      vertexCapacity_(std::exchange(o.vertexCapacity_, 0)),
      indexCapacity_(std::exchange(o.indexCapacity_, 0)),
      indexCount_(std::exchange(o.indexCount_, 0)) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
    if (this != &o) {
        // The old buffers must go before their ids are overwritten.
        Release();
        vao_ = std::exchange(o.vao_, 0);
        vbo_ = std::exchange(o.vbo_, 0);
        ibo_ = std::exchange(o.ibo_, 0);
        vertexCapacity_ = std::exchange(o.vertexCapacity_, 0);
        indexCapacity_ = std::exchange(o.indexCapacity_, 0);
        indexCount_ = std::exchange(o.indexCount_, 0);
    }
    return *this;
}

GpuMesh::~GpuMesh() {
    Release();
}

void GpuMesh::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
}

void GpuMesh::Upload(std::span<const GpuVertex> vertices, std::span<const uint32_t> indices) {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // The vertex array remembers this binding, which is why the reuse path below binds only
        // the vertex array and GL_ARRAY_BUFFER.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const GLsizei stride = sizeof(GpuVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    } else {
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    }
    const size_t vbytes = vertices.size_bytes();
    // Capacities count elements, not bytes, and do not shrink on upload: sizes 100, 60, 120
    // allocate, overwrite the first 60, then allocate again.
    if (vertices.size() > vertexCapacity_) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vbytes), vertices.data(), GL_DYNAMIC_DRAW);
        vertexCapacity_ = vertices.size();
    } else if (vbytes) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), vertices.data());
    }
    const size_t ibytes = indices.size_bytes();
    if (indices.size() > indexCapacity_) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ibytes), indices.data(), GL_DYNAMIC_DRAW);
        indexCapacity_ = indices.size();
    } else if (ibytes) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), indices.data());
    }
    // Draw reads this count, so stale indices beyond it in a larger buffer are not used.
    indexCount_ = GLsizei(indices.size());
    // Unbinding keeps a later index buffer binding elsewhere from changing this mesh's vertex
    // array.
    glBindVertexArray(0);
}

void GpuMesh::Draw(GLenum mode) const {
    // Also covers a mesh that was not uploaded yet, whose vao_ is 0.
    if (!indexCount_) return;
    glBindVertexArray(vao_);
    glDrawElements(mode, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace Engine::Desktop
