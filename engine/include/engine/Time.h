#pragma once
// Game time and the application's frame settings.

#include <chrono>
#include <cstdint>

namespace Engine {

// A hold on game time, taken by whatever stops the game for a while (a full-screen
// advertisement, a window over a game). While any hold is kept the time scale reads 0; the
// scale last set comes back when the last one lets go, so no owner lifts another's pause.
// Moving it passes the hold on; a hold from before Runtime::Reset holds nothing.
class TimeHold {
public:
    TimeHold() = default;  // holds nothing
    TimeHold(TimeHold&& other) noexcept;
    TimeHold& operator=(TimeHold&& other) noexcept;
    TimeHold(const TimeHold&) = delete;
    TimeHold& operator=(const TimeHold&) = delete;
    ~TimeHold() { Release(); }

    void Release();
    bool Holds() const;

private:
    friend class Time;
    explicit TimeHold(uint64_t generation) : generation_(generation) {}
    uint64_t generation_ = 0;  // the runtime it holds; 0 for none
};

class Time {
public:
    static float time();               // seconds since start, scaled
    static float deltaTime();          // scaled length of this frame
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();     // 0.02 s
    static float fixedTime();
    static int frameCount();
    // 0 while game time is held, else the scale last set.
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values store 0
    static TimeHold Hold();
    static bool IsHeld();
    static float maximumDeltaTime();
    // Milliseconds since the process started; follows the virtual clock in headless runs.
    static int32_t TickCountMs();
    // The current UTC time. A virtual-clock run starts on a fixed date and follows its
    // unscaled time, so that it repeats exactly.
    static std::chrono::system_clock::time_point UtcNow();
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
