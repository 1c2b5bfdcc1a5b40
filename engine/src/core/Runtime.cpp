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
#include "engine/Time.h"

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
    auto& lists = State().scripts;
    lists.unstarted.emplace_back(&script);
    lists.update.emplace_back(&script);
    lists.lateUpdate.emplace_back(&script);
    lists.fixedUpdate.emplace_back(&script);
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
    double scaled = std::min<double>(dt, t.maximumDeltaTime) * Time::timeScale();
    t.deltaTime = float(scaled);
    t.time += scaled;
    t.fixedAccumulator += scaled;
    ++t.frameCount;
}

// Called in place (no std::function per call): every phase visits every subsystem; what
// one throws is logged by Guard as anywhere else.
template <class Fn>
void ForEachSubsystem(Fn fn) {
    auto& subs = State().subsystems;
    for (size_t i = 0; i < subs.size(); ++i) {
        Subsystem* s = subs[i].second.get();
        try {
            fn(*s);
        } catch (...) {
            Runtime::Guard([] { throw; });
        }
    }
}

bool Live(Script* s) {
    return s && s->IsActiveAndEnabled();
}
}  // namespace

// Scripts are walked by index over the count at the start of a pass: scripts added during
// a pass wait for the next one. A script a pass is done with leaves its list at the end of
// the pass.
struct ScriptPasses {
    // The frame loop's own guard: the callback is called in place, not through a
    // std::function, as it runs for every script in every pass.
    template <class Fn>
    static void Call(Fn fn, Script& s) {
        try {
            fn(s);
        } catch (...) {
            Runtime::Guard([] { throw; });
        }
    }
    static void Drop(std::vector<Ref<Script>>& list) {
        std::erase_if(list, [](const Ref<Script>& r) { return !r.Get(); });
    }
    static void Start() {
        auto& list = State().scripts.unstarted;
        bool done = false;
        for (size_t i = 0; i < list.size(); ++i) {
            Script* s = list[i].Get();
            if (s && Live(s) && !s->started_) {
                s->started_ = true;
                Call([](Script& x) { x.Start(); }, *s);
            }
            if (!s || s->started_) {
                list[i].Reset();
                done = true;
            }
        }
        if (done) Drop(list);
    }
    template <class Fn>
    static void Each(std::vector<Ref<Script>>& list, unsigned char lacks, Fn fn) {
        const size_t n = list.size();
        bool done = false;
        for (size_t i = 0; i < n; ++i) {
            Script* s = list[i].Get();
            if (s && Live(s) && s->started_) Call(fn, *s);
            if (!s || (s->lacks_ & lacks)) {
                list[i].Reset();
                done = true;
            }
        }
        if (done) Drop(list);
    }
    static void Update() {
        Each(State().scripts.update, Script::kNoUpdate, [](Script& s) { s.Update(); });
    }
    static void LateUpdate() {
        Each(State().scripts.lateUpdate, Script::kNoLateUpdate, [](Script& s) { s.LateUpdate(); });
    }
    static void FixedUpdate() {
        Each(State().scripts.fixedUpdate, Script::kNoFixedUpdate,
             [](Script& s) { s.FixedUpdate(); });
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
    st.scripts.Clear();
    // Newest first: later subsystems may use earlier ones while shutting down.
    while (!st.subsystems.empty()) {
        ++epoch_;
        st.subsystems.pop_back();
    }
    ++epoch_;
    // Holds taken before the reset hold nothing afterwards.
    static uint64_t generations = 1;
    st.time = TimeState{};
    st.time.generation = ++generations;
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
