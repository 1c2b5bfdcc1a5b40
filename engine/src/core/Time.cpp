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
float Time::timeScale() { return State().time.timeScale; }
void Time::SetTimeScale(float scale) { State().time.timeScale = std::max(0.0f, scale); }
float Time::maximumDeltaTime() { return State().time.maximumDeltaTime; }

int32_t Time::TickCountMs() {
    const TimeState& t = State().time;
    if (t.clock == ClockMode::Virtual) return int32_t(t.virtualElapsed * 1000.0 + 0.5);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                    kProcessStart);
    return int32_t(ms.count());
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
