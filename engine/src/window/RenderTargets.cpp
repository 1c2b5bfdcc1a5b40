/*
 * Manages two framebuffers: a multisampled one with colour and depth-stencil for drawing, and a
 * plain colour one holding the last finished frame. Ensure must come first; then each frame runs
 * BeginFrame, the drawing and EndFrame, after which Present and ReadKept can be repeated without
 * drawing again. Except for BeginFrame, the methods that bind a framebuffer leave the default one
 * bound where they touched it.
 */
#include "window/RenderTargets.h"

#include <algorithm>

namespace Engine::Desktop {

RenderTargets::~RenderTargets() {
    Release();
}

void RenderTargets::Release() {
    if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (keptFbo_) glDeleteFramebuffers(1, &keptFbo_);
    GLuint rbs[] = {drawColor_, drawDepth_, keptColor_};
    for (GLuint rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    drawFbo_ = keptFbo_ = drawColor_ = drawDepth_ = keptColor_ = 0;
}

bool RenderTargets::Build(int samples) {
    // Lets Build be called again after a failed attempt without leaking the first set.
    Release();
    glGenFramebuffers(1, &drawFbo_);
    glGenRenderbuffers(1, &drawColor_);
    glGenRenderbuffers(1, &drawDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
    // The attachments of one framebuffer must agree in sample count.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width_,
                                     height_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              drawDepth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glGenFramebuffers(1, &keptFbo_);
    glGenRenderbuffers(1, &keptColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, keptColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptColor_);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void RenderTargets::Ensure(int width, int height, int samples) {
    // A minimised window may report size 0, which would leave the framebuffer incomplete.
    width = std::max(1, width);
    height = std::max(1, height);
    // Only the size is compared: another sample count at the same size keeps the old buffers.
    if (drawFbo_ && width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where the driver allows 4 gives 4.
    samples_ = std::clamp(samples, 0, int(maxSamples));
    if (!Build(samples_)) {
        samples_ = 0;
        Build(0);
    }
}

void RenderTargets::BeginFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, width_, height_);
}

void RenderTargets::EndFrame() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFbo_);
    // A multisample resolve cannot scale, so both buffers have the same size; scaling is left to
    // Present.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::Present(int screenWidth, int screenHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The window may differ in size from the kept frame, hence the linear filter.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::ReadKept(std::vector<uint8_t>& rgba) const {
    // Four bytes per pixel without row padding: 1920 × 1080 needs 8294400 bytes.
    rgba.resize(size_t(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace Engine::Desktop
