/*
 * Draws a frame into the current GL context: the viewport is set first, then the scene is drawn,
 * and the interface last so that it lies on top.
 */
#include "window/FrameRenderer.h"

#include <epoxy/gl.h>

#include "window/SceneRenderer.h"
#include "window/UiRenderer.h"

namespace Engine::Desktop {

struct FrameRenderer::Impl {
    SceneRenderer scene;
    UiRenderer ui;
    Impl(bool gles, const std::string& regularFont, const std::string& boldFont)
        : scene(gles), ui(gles, std::make_unique<TextAtlas>(regularFont, boldFont)) {}
};

FrameRenderer::FrameRenderer(bool gles, const std::string& regularFont, const std::string& boldFont)
    : impl_(std::make_unique<Impl>(gles, regularFont, boldFont)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::Draw(int width, int height) {
    glViewport(0, 0, width, height);
    impl_->scene.Draw(width, height);
    impl_->ui.Draw(width, height);
}

}  // namespace Engine::Desktop
