#pragma once
// Draws one frame: every loaded scene through the main camera, then the UI overlay.

#include <memory>
#include <string>

namespace Engine::Desktop {

class FrameRenderer {
  public:
    // Needs the window's GL context current. Throws std::runtime_error when a shader
    // does not build or the fonts cannot be opened.
    FrameRenderer(bool gles, const std::string& regularFont, const std::string& boldFont);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Into the bound framebuffer of `width` × `height` pixels.
    void Draw(int width, int height);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine::Desktop
