#include "window/FrameRenderer.h"

#include <epoxy/gl.h>

namespace Engine::Desktop {

struct FrameRenderer::Impl {};

FrameRenderer::FrameRenderer(bool gles) : impl_(std::make_unique<Impl>()) {}
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::Draw(int width, int height) {
    glClearColor(0.5f, 0.7f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace Engine::Desktop
