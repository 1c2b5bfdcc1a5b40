/*
 * Owns the program's single window and GL context, and drives the frame loop around them. Open
 * builds a Backend step by step and publishes it through B() only once it is complete; Close
 * destroys it. The subsystem's hooks then poll events and refresh sizes, draw into offscreen
 * targets and present them, and pace the frame. Screenshots and pixel reads work from the last
 * drawn frame kept in those targets, sharing one readback buffer. Apart from Open, functions that
 * use the backend first check that it exists.
 */
#include "engine/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "window/DriverResidency.h"
#include "window/EventPump.h"
#include "window/FramePacer.h"
#include "window/FrameRenderer.h"
#include "window/PngWriter.h"
#include "window/RenderTargets.h"
#include "window/ScreenSync.h"
#include "window/StopPanel.h"

namespace Engine {
namespace {

// Created only after the video subsystem has started, because the destructor shuts that subsystem
// down again.
struct Backend {
    WindowSettings settings;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    std::string driver;
    std::string renderer;
    Desktop::EventPump pump;
    Desktop::FramePacer pacer;
    std::unique_ptr<Desktop::RenderTargets> targets;
    std::unique_ptr<Desktop::FrameRenderer> frame;
    int framesDrawn = 0;
    int swapInterval = -1000;  // none applied yet
    bool swapWorks = true;
    double refreshHz = 60;
    int pixelW = 0, pixelH = 0;
    std::vector<uint8_t> readback;
    int readbackFrame = -1;  // the frame `readback` holds

    // Copes with a half-built object, so a throw in Open cleans up whatever exists by then. The
    // renderer and targets are reset by hand because members are otherwise destroyed after this
    // body, when the context is already gone.
    ~Backend() {
        if (context) {
            SDL_GL_MakeCurrent(window, context);
            frame.reset();  // GL objects go while their context lives
            targets.reset();
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Returns the pointer by reference so that Open can fill it and Close can empty it. If nobody
// calls Close, the backend lives until static destruction at exit.
std::unique_ptr<Backend>& B() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

// Window size and drawable size differ on high-density displays: a window 800 units wide with 1600
// pixels gives a scale of 2. A zero window width falls back to 1 instead of dividing.
void RefreshSizes(Backend& b) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(b.window, &ww, &wh);
    SDL_GL_GetDrawableSize(b.window, &pw, &ph);
    b.pump.SetSizes(ww, wh, pw, ph);
    b.pixelW = pw;
    b.pixelH = ph;
    Desktop::SetScreenSize(pw, ph, ww > 0 ? float(pw) / ww : 1.0f);
}

// Attributes apply to the next context created, so all three are set on each call; a retry with
// the other API then inherits nothing from the failed try. Returns null on failure.
SDL_GLContext CreateContext(SDL_Window* window, bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    return SDL_GL_CreateContext(window);
}

}  // namespace

void Window::Open(const WindowSettings& settings) {
    // A second Open keeps the existing window and ignores the new settings.
    if (B()) {
        Install();
        return;
    }
    // Touches and the mouse stay separate sources: the UI and the joystick read both and
    // must not see one finger twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A game window should not switch off the desktop compositor.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // With no display named anywhere, probing the drivers only prints their complaints.
    const auto unset = [](const char* name) {
        // A variable set to an empty string counts as unset.
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    if (unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
        if (!settings.allowOffscreen)
            throw WindowError("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("no display: no video driver could start (") +
                          SDL_GetError() + ")");
    // From here on a throw destroys b and so undoes the steps already taken. B() is still empty,
    // so a failed Open leaves IsOpen false and can be tried again.
    auto b = std::make_unique<Backend>();
    b->settings = settings;
    b->driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool askedOffscreen = asked && std::strcmp(asked, "offscreen") == 0;
    // SDL may settle on the offscreen driver by itself. That is accepted only if the settings
    // allow it or the environment asked for it by name.
    if (b->driver == "offscreen" && !settings.allowOffscreen && !askedOffscreen)
        throw WindowError(
            "no display: neither X11 nor Wayland is reachable (DISPLAY / WAYLAND_DISPLAY unset "
            "or refused), only SDL's offscreen driver is left");

    // Our own framebuffers carry depth and multisampling; the window needs neither.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    // The GL attributes above must come before SDL_CreateWindow, which picks the window's pixel
    // format from them.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    b->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, settings.width), std::max(1, settings.height), flags);
    if (!b->window)
        throw WindowError(std::string("no window: the ") + b->driver +
                          " video driver cannot open one (" + SDL_GetError() + ")");
    b->gles = settings.preferGles;
    b->context = CreateContext(b->window, b->gles);
    if (!b->context) {
        // Copied now because the second attempt can overwrite SDL's error text, and the message
        // reports both.
        const std::string firstError = SDL_GetError();
        // The flag flips along with the retry, so it ends up naming the API actually obtained,
        // which the renderer is given below.
        b->gles = !b->gles;
        b->context = CreateContext(b->window, b->gles);
        if (!b->context)
            throw WindowError("no OpenGL: neither a 3.3 core nor an ES 3.0 context (" + firstError +
                              "; " + SDL_GetError() + ")");
    }
    SDL_GL_MakeCurrent(b->window, b->context);
    Desktop::KeepLoadedLibrariesResident();
    if (const auto* r = glGetString(GL_RENDERER)) b->renderer = reinterpret_cast<const char*>(r);
    SDL_DisplayMode mode;
    // If the mode can't be read or reports no rate, the default of 60 stays.
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        b->refreshHz = mode.refresh_rate;
    // An offscreen surface has no vertical blank to wait for.
    b->swapWorks = b->driver != "offscreen";
    b->targets = std::make_unique<Desktop::RenderTargets>();
    // Anything that goes wrong while building the renderer, such as a font that cannot be opened,
    // reaches the caller as a WindowError with the Setup cause.
    try {
        b->frame = std::make_unique<Desktop::FrameRenderer>(b->gles, settings.regularFont,
                                                            settings.boldFont);
    } catch (const std::exception& e) {
        throw WindowError(std::string("renderer: ") + e.what(), WindowError::Cause::Setup);
    }
    RefreshSizes(*b);
    B() = std::move(b);
    Install();
}

// Does nothing if no window is open. The hooks test for a missing backend, so they may still be
// called afterwards.
void Window::Close() {
    B().reset();
}
bool Window::IsOpen() {
    return B() != nullptr;
}
void Window::Install() {
    Runtime::Get<WindowSubsystem>();
}

// A negative count runs until quit is requested. The result can exceed the count by one: if the
// third of 3 frames fails, the loop ends at 3 and the extra frame for the panel makes it 4.
int Window::Run(int frames) {
    int ran = 0;
    bool stopped = false;
    while ((frames < 0 || ran < frames) && !Application::QuitRequested()) {
        // Checked before each step, so an error from one frame has its panel up for the next. The
        // loop keeps stepping afterwards, and the flag stops the panel from being opened again.
        if (!stopped && !Runtime::FatalError().empty()) {
            Desktop::ShowStopPanel(Runtime::FatalError());
            stopped = true;
        }
        Runtime::Step();
        ++ran;
    }
    // An error in the last frame is still shown, in one frame more (a screenshot shows it).
    if (!stopped && !Runtime::FatalError().empty() && !Application::QuitRequested()) {
        Desktop::ShowStopPanel(Runtime::FatalError());
        Runtime::Step();
        ++ran;
    }
    return ran;
}

void WindowSubsystem::OnPollEvents() {
    auto& b = B();
    if (!b) return;
    SDL_Event e;
    // Empties the whole queue before sizes are refreshed, so the frame starts from the latest
    // state.
    while (SDL_PollEvent(&e))
        b->pump.Handle(e);
    b->pump.TakeResized();
    RefreshSizes(*b);  // cheap, and some drivers change size without an event
}

void WindowSubsystem::OnRender() {
    auto& b = B();
    // A minimized window draws nothing, and framesDrawn stands still with it.
    if (!b || b->pump.Minimized()) return;
    SDL_GL_MakeCurrent(b->window, b->context);
    int pw = 0, ph = 0;
    // The scene is drawn at the targets' own size, while Present gets the window's current pixel
    // size.
    SDL_GL_GetDrawableSize(b->window, &pw, &ph);
    b->targets->Ensure(pw, ph, b->settings.msaaSamples);
    b->targets->BeginFrame();
    b->frame->Draw(b->targets->Width(), b->targets->Height());
    b->targets->EndFrame();
    b->targets->Present(pw, ph);
    SDL_GL_SwapWindow(b->window);
    // Counted last; the new number is also what marks an earlier readback as stale.
    ++b->framesDrawn;
}

void WindowSubsystem::OnFrameEnd() {
    auto& b = B();
    // With pacing off, the background pause at the end is skipped as well.
    if (!b || !b->settings.pace) return;
    const auto plan = Desktop::PlanPacing(Application::targetFrameRate(), Application::vSyncCount(),
                                          b->swapWorks, b->refreshHz);
    // The interval is passed to SDL only when it changes, and is stored before the call so that a
    // refused value isn't tried again each frame.
    if (plan.swapInterval != b->swapInterval) {
        b->swapInterval = plan.swapInterval;
        // Failing to switch syncing off is tolerated, but a refused nonzero interval marks swap
        // sync as unusable for the rest of this backend's life.
        if (SDL_GL_SetSwapInterval(plan.swapInterval) != 0 && plan.swapInterval != 0)
            b->swapWorks = false;
    }
    // Planned again because swapWorks may have just turned false; the first plan would then give a
    // wait that counts on syncing that isn't there.
    const auto effective = Desktop::PlanPacing(
        Application::targetFrameRate(), Application::vSyncCount(), b->swapWorks, b->refreshHz);
    b->pacer.Wait(effective.frameSeconds);
    // In the background the game stands still unless it asked to run there.
    while (b->pump.Paused() && !Application::runInBackground() && !Application::QuitRequested()) {
        SDL_Event e;
        // Events are still handled here, since one of them has to end the pause. The 100 ms
        // timeout lets the other conditions be checked even when no event arrives.
        if (SDL_WaitEventTimeout(&e, 100)) b->pump.Handle(e);
        b->pacer.Restart();
    }
}

void Window::SaveScreenshot(const std::filesystem::path& path) {
    auto& b = B();
    if (!b || b->framesDrawn == 0)
        throw std::runtime_error("screenshot " + path.string() + ": no frame has been drawn");
    SDL_GL_MakeCurrent(b->window, b->context);
    // Reads afresh each time and records the frame, so a following ReadPixel can reuse the buffer.
    b->targets->ReadKept(b->readback);
    b->readbackFrame = b->framesDrawn;
    const int w = b->targets->Width(), h = b->targets->Height();
    // GL rows run bottom-up, PNG rows top-down; the alpha channel is dropped.
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        // Flips the rows: with a height of 720, output row 0 comes from source row 719. Source
        // pixels take 4 bytes and output pixels 3.
        const uint8_t* src = b->readback.data() + size_t(h - 1 - y) * w * 4;
        uint8_t* dst = rgb.data() + size_t(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    Desktop::WritePng(path, w, h, 3, rgb);
}

// Without a drawn frame or outside the image the answer is black, where SaveScreenshot throws
// instead.
Color Window::ReadPixel(int x, int y) {
    auto& b = B();
    if (!b || b->framesDrawn == 0) return Color::Black();
    // The bounds come from the targets, which match the frame being read even if the window has
    // been resized since.
    const int w = b->targets->Width(), h = b->targets->Height();
    if (x < 0 || y < 0 || x >= w || y >= h) return Color::Black();
    // The slow read from GL happens once per drawn frame, however many pixels are asked for.
    if (b->readbackFrame != b->framesDrawn) {
        SDL_GL_MakeCurrent(b->window, b->context);
        b->targets->ReadKept(b->readback);
        b->readbackFrame = b->framesDrawn;
    }
    // Rows are not flipped here, so y = 0 is the bottom row. At width 800, pixel (10, 2) starts at
    // byte (2 * 800 + 10) * 4 = 6440.
    const uint8_t* p = b->readback.data() + (size_t(y) * w + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}

int Window::FramesDrawn() {
    return B() ? B()->framesDrawn : 0;
}
// In drawable pixels, or 0 with no window open.
int Window::Width() {
    return B() ? B()->pixelW : 0;
}
int Window::Height() {
    return B() ? B()->pixelH : 0;
}

// Takes window units, not the pixels that Width and Height report: asking for 800 on a display
// with scale 2 can read back as 1600. Sizes are refreshed at once, and a change that takes effect
// later is picked up by the next poll.
void Window::SetSize(int width, int height) {
    auto& b = B();
    if (!b) return;
    SDL_SetWindowSize(b->window, std::max(1, width), std::max(1, height));
    RefreshSizes(*b);
}

std::string Window::DriverName() {
    return B() ? B()->driver : std::string();
}
std::string Window::RendererName() {
    return B() ? B()->renderer : std::string();
}

}  // namespace Engine
