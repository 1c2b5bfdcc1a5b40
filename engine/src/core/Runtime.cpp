#include "engine/Runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "EngineState.h"
#include "InputState.h"
#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace Engine {

EngineState::EngineState() {
    Object::LiveCount();
    LogConsole::Entries();
    ResetInput();
}

EngineState::~EngineState() {
    Runtime::Reset();
}

EngineState& State() {
    static EngineState s;
    return s;
}

void RegisterScript(Script& script) {
    if (script.registered_) return;
    script.registered_ = true;
    State().scripts.emplace_back(&script);
}

namespace {
std::string Demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && out ? out : name;
    std::free(out);
    return result;
}

void AdvanceClock() {
    TimeState& t = State().time;
    double dt;
    if (t.clock == ClockMode::Virtual) {
        dt = 1.0 / std::max(1, t.virtualFps);
        t.virtualElapsed += dt;
    } else {
        auto now = std::chrono::steady_clock::now();
        dt = t.realStarted ? std::chrono::duration<double>(now - t.lastReal).count() : 0.0;
        t.lastReal = now;
        t.realStarted = true;
    }
    t.unscaledDeltaTime = float(dt);
    t.unscaledTime += dt;
    double scaled = std::min<double>(dt, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = float(scaled);
    t.time += scaled;
    t.fixedAccumulator += scaled;
    ++t.frameCount;
}

template <class Fn>
void ForEachSubsystem(Fn fn) {
    auto& subs = State().subsystems;
    for (size_t i = 0; i < subs.size(); ++i) {
        Subsystem* s = subs[i].second.get();
        Runtime::Guard([&] { fn(*s); });
    }
}

bool Live(Script* s) {
    return s && s->IsActiveAndEnabled();
}
}  // namespace

// Scripts are walked by index over the count at the start of a pass: scripts added during
// a pass wait for the next one.
struct ScriptPasses {
    static void Start() {
        auto& scripts = State().scripts;
        for (size_t i = 0; i < scripts.size(); ++i) {
            Script* s = scripts[i].Get();
            if (Live(s) && !s->started_) {
                s->started_ = true;
                Runtime::Guard([&] { s->Start(); });
            }
        }
    }
    template <class Fn>
    static void Each(Fn fn) {
        auto& scripts = State().scripts;
        size_t n = scripts.size();
        for (size_t i = 0; i < n; ++i) {
            Script* s = scripts[i].Get();
            if (Live(s) && s->started_) Runtime::Guard([&] { fn(*s); });
        }
    }
    static void Update() {
        Each([](Script& s) { s.Update(); });
    }
    static void LateUpdate() {
        Each([](Script& s) { s.LateUpdate(); });
    }
    static void FixedUpdate() {
        Each([](Script& s) { s.FixedUpdate(); });
    }
    static void Compact() {
        auto& scripts = State().scripts;
        scripts.erase(
            std::remove_if(scripts.begin(), scripts.end(), [](auto& r) { return !r.Get(); }),
            scripts.end());
    }
};

void Runtime::Guard(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const DataError& e) {
        LogConsole::Exception(Demangle(typeid(e).name()), e.what());
        ReportFatalError(e.what());
    } catch (const ContentError& e) {
        LogConsole::Exception(Demangle(typeid(e).name()), e.what());
        ReportFatalError(e.what());
    } catch (const std::exception& e) {
        LogConsole::Exception(Demangle(typeid(e).name()), e.what());
    } catch (...) {
        LogConsole::Exception("unknown", "a callback threw a non-standard exception");
    }
}

void Runtime::Step() {
    EngineState& st = State();
    struct InFrame {
        int& depth;
        ~InFrame() { --depth; }
    } inFrame{++st.inFrame};
    AdvanceClock();
    ForEachSubsystem([](Subsystem& s) { s.OnPollEvents(); });
    ApplyInputEvents();
    ForEachSubsystem([](Subsystem& s) { s.OnInput(); });
    TimeState& t = st.time;
    int fixedSteps = 0;
    while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime && fixedSteps < 8) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        ++fixedSteps;
        ScriptPasses::FixedUpdate();
        ForEachSubsystem([&](Subsystem& s) { s.OnFixedStep(t.fixedDeltaTime); });
    }
    if (fixedSteps == 8) t.fixedAccumulator = 0;  // a long stall does not spiral
    ScriptPasses::Start();
    ScriptPasses::Update();
    ForEachSubsystem([](Subsystem& s) { s.OnDelayedCalls(); });
    ForEachSubsystem([](Subsystem& s) { s.OnAnimation(); });
    ScriptPasses::LateUpdate();
    ForEachSubsystem([](Subsystem& s) { s.OnTweens(); });
    ForEachSubsystem([](Subsystem& s) { s.OnRender(); });
    ProcessSceneOps();
    DestroyPending();
    ForEachSubsystem([](Subsystem& s) { s.OnFrameEnd(); });
    ScriptPasses::Compact();
}

void Runtime::Run(int frames) {
    for (int i = 0; i < frames && !State().app.quit && State().app.fatalError.empty(); ++i)
        Step();
}

void Runtime::ReportFatalError(std::string message) {
    std::string& kept = State().app.fatalError;
    if (kept.empty()) kept = message.empty() ? "an unnamed content error" : std::move(message);
}

const std::string& Runtime::FatalError() {
    return State().app.fatalError;
}

void Runtime::Reset(ClockMode mode) {
    EngineState& st = State();
    DestroyAllScenes();
    DestroyPending();
    st.scripts.clear();
    // Newest first: later subsystems may use earlier ones while shutting down.
    while (!st.subsystems.empty()) {
        ++epoch_;
        st.subsystems.pop_back();
    }
    ++epoch_;
    st.time = TimeState{};
    st.time.clock = mode;
    st.app = AppSettings{};
    st.scenes.loadedHandlers.clear();
    st.scenes.unloadedHandlers.clear();
    st.scenes.pending.clear();
    ResetInput();
}

void Runtime::SetClockMode(ClockMode mode) {
    State().time.clock = mode;
}
ClockMode Runtime::GetClockMode() {
    return State().time.clock;
}
void Runtime::SetVirtualFrameRate(int fps) {
    State().time.virtualFps = std::max(1, fps);
}

Subsystem* Runtime::Find(std::type_index type) {
    for (auto& [t, s] : State().subsystems)
        if (t == type) return s.get();
    return nullptr;
}

void Runtime::Add(std::type_index type, std::unique_ptr<Subsystem> subsystem) {
    ++epoch_;
    State().subsystems.emplace_back(type, std::move(subsystem));
}

}  // namespace Engine
