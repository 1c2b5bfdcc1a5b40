#pragma once
// The desktop window: an SDL window with an OpenGL context that draws the loaded scenes
// and the UI overlay each frame and turns window events into the engine's input.
// Headless runs never open one; the app opens it and the runtime drives it.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/Math.h"
#include "engine/Runtime.h"

namespace Engine {

struct WindowSettings {
    int width = 540;  // in screen points; a high-DPI screen gives more pixels
    int height = 960;
    std::string title = "Hide & Seek";
    bool resizable = true;
    bool visible = true;  // a hidden window draws the same pictures (tests)
    int msaaSamples = 4;  // 0: none; drops to none where unsupported
    // Hold frames to Application::targetFrameRate / vSyncCount. Tests turn it off.
    bool pace = true;
    // SDL falls back to its offscreen driver when there is no display; an interactive run
    // treats that as "no display" unless this is set or SDL_VIDEODRIVER asks for it.
    bool allowOffscreen = false;
    // Ask for OpenGL ES 3.0 before desktop OpenGL 3.3 core (what a phone has; the shaders
    // are written for both).
    bool preferGles = false;
    // The text fonts (TrueType files).
    std::string regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// The window cannot start; the message says why.
class WindowError : public std::runtime_error {
  public:
    enum class Cause {
        Display,  // no display, no video driver, no window or no OpenGL 3.3 / ES 3.0 context
        Setup     // what the window needs beyond a display: its shaders, its font files
    };
    explicit WindowError(const std::string& what, Cause cause = Cause::Display)
        : std::runtime_error(what), cause_(cause) {}
    Cause GetCause() const { return cause_; }

  private:
    Cause cause_;
};

// The per-frame work of the open window as an engine subsystem: window events before the
// input phase, drawing and presenting in the render phase, frame pacing at the frame's end
// (waiting while in the background unless Application::runInBackground).
class WindowSubsystem final : public Subsystem {
  public:
    void OnPollEvents() override;
    void OnRender() override;
    void OnFrameEnd() override;
};

class Window {
  public:
    // Opens the window and installs WindowSubsystem. Throws WindowError.
    static void Open(const WindowSettings& settings = {});
    static void Close();
    static bool IsOpen();
    // Installs WindowSubsystem again, after Runtime::Reset.
    static void Install();
    // Runs frames until Application::Quit or `frames` have run (negative: no limit);
    // returns the number run. Once a fatal error is reported (Runtime::ReportFatalError)
    // every scene goes and the frames show a panel with the error instead.
    static int Run(int frames = -1);

    // PNG of the last frame drawn. Throws std::runtime_error naming the file when it cannot
    // be written or when no frame has been drawn yet.
    static void SaveScreenshot(const std::filesystem::path& path);
    // One pixel of the last frame, origin bottom-left (tests). Black outside the frame.
    static Color ReadPixel(int x, int y);
    // Frames drawn since Open.
    static int FramesDrawn();

    // Drawable size in pixels.
    static int Width();
    static int Height();
    // Changes the window size in points (tests; the user resizes with the mouse).
    static void SetSize(int width, int height);
    // SDL's video driver ("x11", "wayland", "offscreen") and the GL renderer string.
    static std::string DriverName();
    static std::string RendererName();
};

}  // namespace Engine
