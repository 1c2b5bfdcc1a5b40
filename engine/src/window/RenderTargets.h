#pragma once
// Frames are drawn into a multisampled framebuffer and resolved into a plain one that
// keeps the last frame: the screen and screenshots both read from it.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace Engine::Desktop {

class RenderTargets {
  public:
    RenderTargets() = default;
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;
    ~RenderTargets();

    // (Re)creates the buffers when the size changed. samples 0: no multisampling.
    void Ensure(int width, int height, int samples);
    void BeginFrame();                                // binds the drawing buffer
    void EndFrame();                                  // resolves into the kept frame
    void Present(int screenWidth, int screenHeight);  // copies the kept frame to the window
    // RGBA rows of the kept frame, bottom row first.
    void ReadKept(std::vector<uint8_t>& rgba) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

  private:
    void Release();
    bool Build(int samples);

    int width_ = 0, height_ = 0, samples_ = 0;
    GLuint drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;
    GLuint keptFbo_ = 0, keptColor_ = 0;
};

}  // namespace Engine::Desktop
