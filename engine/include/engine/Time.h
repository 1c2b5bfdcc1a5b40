#pragma once
// Game time and the application's frame settings.

#include <cstdint>

namespace Engine {

class Time {
public:
    static float time();               // seconds since start, scaled
    static float deltaTime();          // scaled length of this frame
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();     // 0.02 s
    static float fixedTime();
    static int frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values store 0
    static float maximumDeltaTime();
    // Milliseconds since the process started; follows the virtual clock in headless runs.
    static int32_t TickCountMs();
};

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);
    static bool runInBackground();
    static void SetRunInBackground(bool run);
    static bool IsHeadless();
    static void Quit();
    static bool QuitRequested();
};

}  // namespace Engine
