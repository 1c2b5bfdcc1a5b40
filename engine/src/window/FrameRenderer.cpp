#include "window/FrameRenderer.h"

#include <epoxy/gl.h>

#include "window/SceneRenderer.h"
#include "window/UiRenderer.h"

namespace Engine::Desktop {

namespace {
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

struct FrameRenderer::Impl {
    SceneRenderer scene;
    UiRenderer ui;
    explicit Impl(bool gles)
        : scene(gles), ui(gles, std::make_unique<TextAtlas>(kRegularFont, kBoldFont)) {}
};

FrameRenderer::FrameRenderer(bool gles) : impl_(std::make_unique<Impl>(gles)) {}
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::Draw(int width, int height) {
    glViewport(0, 0, width, height);
    impl_->scene.Draw(width, height);
    impl_->ui.Draw(width, height);
}

}  // namespace Engine::Desktop
