/*
 * Reads and writes the engine's shared time and application settings straight from State(), so a
 * change shows at the next call. Pausing goes by count: Hold adds one, and the handle it returns
 * gives that one back when released, provided its generation is still the current one. Under the
 * virtual clock the tick count and the date follow virtualElapsed instead of the machine's clocks.
 */
#include "engine/Time.h"

#include <algorithm>
#include <chrono>

#include "EngineState.h"

namespace Engine {
namespace {
const auto kProcessStart = std::chrono::steady_clock::now();
}

float Time::time() { return float(State().time.time); }
float Time::deltaTime() { return State().time.deltaTime; }
float Time::unscaledTime() { return float(State().time.unscaledTime); }
float Time::unscaledDeltaTime() { return State().time.unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().time.fixedDeltaTime; }
float Time::fixedTime() { return float(State().time.fixedTime); }
int Time::frameCount() { return State().time.frameCount; }
// Reads 0 while a hold is out; a scale set meanwhile is stored and shows once the last hold ends.
float Time::timeScale() {
    const TimeState& t = State().time;
    return t.holds > 0 ? 0.0f : t.timeScale;
}
// NaN becomes 0 like a negative scale, as std::max keeps its first argument when the comparison is
// false.
void Time::SetTimeScale(float scale) { State().time.timeScale = std::max(0.0f, scale); }

TimeHold Time::Hold() {
    TimeState& t = State().time;
    ++t.holds;
    return TimeHold(t.generation);
}
bool Time::IsHeld() { return State().time.holds > 0; }

// Generation 0 marks an empty handle; clearing the source keeps one hold from being given back
// twice.
TimeHold::TimeHold(TimeHold&& other) noexcept : generation_(other.generation_) {
    other.generation_ = 0;
}
TimeHold& TimeHold::operator=(TimeHold&& other) noexcept {
    if (this != &other) {
        // The hold already here is given back first, or its count would stay up.
        Release();
        generation_ = other.generation_;
        other.generation_ = 0;
    }
    return *this;
}
void TimeHold::Release() {
    TimeState& t = State().time;
    // A handle of another generation leaves the count alone, so it cannot end a hold of the
    // current one.
    if (Holds() && t.holds > 0) --t.holds;
    generation_ = 0;
}
bool TimeHold::Holds() const { return generation_ != 0 && generation_ == State().time.generation; }
float Time::maximumDeltaTime() { return State().time.maximumDeltaTime; }

int32_t Time::TickCountMs() {
    const TimeState& t = State().time;
    // The added half rounds to the nearest millisecond: 1.2346 s gives 1235.1, cut to 1235.
    if (t.clock == ClockMode::Virtual) return int32_t(t.virtualElapsed * 1000.0 + 0.5);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                    kProcessStart);
    return int32_t(ms.count());
}

std::chrono::system_clock::time_point Time::UtcNow() {
    const TimeState& t = State().time;
    if (t.clock == ClockMode::Virtual) {
        // 2024-01-01T00:00:00Z
        const std::chrono::system_clock::time_point start{std::chrono::seconds(1704067200)};
        return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(t.virtualElapsed));
    }
    return std::chrono::system_clock::now();
}

int Application::targetFrameRate() { return State().app.targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().app.targetFrameRate = fps; }
int Application::vSyncCount() { return State().app.vSyncCount; }
void Application::SetVSyncCount(int count) { State().app.vSyncCount = std::clamp(count, 0, 4); }
bool Application::runInBackground() { return State().app.runInBackground; }
void Application::SetRunInBackground(bool run) { State().app.runInBackground = run; }
bool Application::IsHeadless() { return State().time.clock == ClockMode::Virtual; }
void Application::Quit() { State().app.quit = true; }
bool Application::QuitRequested() { return State().app.quit; }

}  // namespace Engine
