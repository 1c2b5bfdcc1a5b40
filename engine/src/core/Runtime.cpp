#include "engine/Runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "EngineState.h"
#include "InputState.h"
#include "core/ActiveAndEnabled.h"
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

EngineState& MakeState() {
    static EngineState s;
    madeState = &s;
    return s;
}

namespace {
// The four passes by the bit a script keeps for each.
constexpr unsigned char kUnstarted = 1, kUpdate = 2, kLateUpdate = 4, kFixedUpdate = 8;
}  // namespace

void RegisterScript(Script& script) {
    if (script.registered_) return;
    script.registered_ = true;
    auto& lists = State().scripts;
    script.order_ = lists.nextOrder++;
    ++lists.alive;
    // The other passes take it once it has started.
    for (PassList* list : {&lists.unstarted, &lists.update, &lists.lateUpdate, &lists.fixedUpdate})
        list->Reserve(lists.alive);
    lists.unstarted.Append(script, script.order_);
    script.listed_ = kUnstarted;
}

void WakeScript(Script& script) {
    if (!script.registered_) return;
    auto& lists = State().scripts;
    const auto back = [&](PassList& list, unsigned char bit, bool needed) {
        if (!needed || (script.listed_ & bit)) return;
        list.Insert(script, script.order_);
        script.listed_ |= bit;
    };
    back(lists.unstarted, kUnstarted, !script.started_);
    // Until it has started, the other passes have nothing to call.
    if (!script.started_) return;
    back(lists.update, kUpdate, !(script.lacks_ & Script::kNoUpdate));
    back(lists.lateUpdate, kLateUpdate, !(script.lacks_ & Script::kNoLateUpdate));
    back(lists.fixedUpdate, kFixedUpdate, !(script.lacks_ & Script::kNoFixedUpdate));
}

void ClearScripts() {
    auto& lists = State().scripts;
    for (PassList* list : {&lists.unstarted, &lists.update, &lists.lateUpdate, &lists.fixedUpdate})
        list->Clear();
    lists.nextOrder = 1;
}

Script::~Script() {
    if (!registered_) return;
    auto& lists = State().scripts;
    --lists.alive;
    if (listed_ & kUnstarted) lists.unstarted.Forget(*this, order_);
    if (listed_ & kUpdate) lists.update.Forget(*this, order_);
    if (listed_ & kLateUpdate) lists.lateUpdate.Forget(*this, order_);
    if (listed_ & kFixedUpdate) lists.fixedUpdate.Forget(*this, order_);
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

// From a catch block: what the callback threw, logged as Guard logs it. Out of line, so
// that the frame's loops carry nothing for it.
[[gnu::noinline, gnu::cold]] void Rethrown() {
    Runtime::Guard([] { throw; });
}

bool Live(Script* s) {
    return s && ActiveAndEnabled(*s);
}
}  // namespace

// Called in place (no std::function per call): every phase visits every subsystem that has a
// callback of its own for it, in the order they came; what one throws is logged by Guard as
// anywhere else. `epoch` is Runtime's: it grows when a subsystem comes or goes.
struct SubsystemPhases {
    template <class Fn>
    static void Call(Subsystem& s, Fn& fn) {
        try {
            fn(s);
        } catch (...) {
            Rethrown();
        }
    }
    template <class Fn>
    static void Each(EngineState& st, const uint64_t& epoch, uint8_t lacks, Fn fn) {
        auto& subs = st.subsystems;
        auto& callees = st.phases[size_t(std::countr_zero(lacks))];
        if (callees.epoch != epoch || callees.stale) {
            callees.at.clear();
            for (size_t i = 0; i < subs.size(); ++i)
                if (!(subs[i].second->lacks_ & lacks)) callees.at.push_back(uint32_t(i));
            callees.epoch = epoch;
            callees.stale = false;
        }
        for (size_t k = 0; k < callees.at.size(); ++k) {
            const size_t i = callees.at[k];
            Subsystem& s = *subs[i].second;
            Call(s, fn);
            if (epoch != callees.epoch) {
                // Subsystems came or went during the call: go on with those after it now.
                for (size_t j = i + 1; j < subs.size(); ++j)
                    if (!(subs[j].second->lacks_ & lacks)) Call(*subs[j].second, fn);
                return;
            }
            if (s.lacks_ & lacks) callees.stale = true;
        }
    }
};

// A pass calls the scripts listed when it began: scripts added during a pass wait for the
// next one. A script the pass finds asleep or done with leaves the list; waking puts it back.
struct ScriptPasses {
    // The frame loop's own guard: the callback is called in place, not through a
    // std::function, as it runs for every script in every pass.
    template <class Fn>
    static void Call(Fn fn, Script& s) {
        try {
            fn(s);
        } catch (...) {
            Rethrown();
        }
    }
    static void Start() {
        const uint64_t limit = State().scripts.nextOrder;
        State().scripts.unstarted.Walk(limit, [](Script& s) {
            // Started or asleep, it leaves: an unstarted one comes back when it wakes.
            s.listed_ &= ~kUnstarted;
            if (Live(&s) && !s.started_) {
                s.started_ = true;
                WakeScript(s);  // into the other passes, before Start can take it out
                Call([](Script& x) { x.Start(); }, s);
            }
            return false;
        });
    }
    template <class Fn>
    static void Each(PassList& list, unsigned char bit, unsigned char lacks, Fn fn) {
        list.WalkAwake(
            State().scripts.nextOrder,
            [&](Script& s) {
                if (Live(&s)) return true;
                s.listed_ &= ~bit;
                return false;
            },
            [&](Script& s) { Call(fn, s); },
            [&](Script& s) {
                if (!(s.lacks_ & lacks)) return false;
                s.listed_ &= ~bit;
                return true;
            });
    }
    static void Update() {
        Each(State().scripts.update, kUpdate, Script::kNoUpdate, [](Script& s) { s.Update(); });
    }
    static void LateUpdate() {
        Each(State().scripts.lateUpdate, kLateUpdate, Script::kNoLateUpdate,
             [](Script& s) { s.LateUpdate(); });
    }
    static void FixedUpdate() {
        Each(State().scripts.fixedUpdate, kFixedUpdate, Script::kNoFixedUpdate,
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
    SubsystemPhases::Each(st, epoch_, Subsystem::kNoPollEvents,
                          [](Subsystem& s) { s.OnPollEvents(); });
    ApplyInputEvents();
    SubsystemPhases::Each(st, epoch_, Subsystem::kNoInput, [](Subsystem& s) { s.OnInput(); });
    TimeState& t = st.time;
    int fixedSteps = 0;
    while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime && fixedSteps < 8) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        ++fixedSteps;
        ScriptPasses::FixedUpdate();
        SubsystemPhases::Each(st, epoch_, Subsystem::kNoFixedStep,
                              [&](Subsystem& s) { s.OnFixedStep(t.fixedDeltaTime); });
    }
    if (fixedSteps == 8) t.fixedAccumulator = 0;  // a long stall does not spiral
    ScriptPasses::Start();
    ScriptPasses::Update();
    SubsystemPhases::Each(st, epoch_, Subsystem::kNoDelayedCalls,
                          [](Subsystem& s) { s.OnDelayedCalls(); });
    SubsystemPhases::Each(st, epoch_, Subsystem::kNoAnimation,
                          [](Subsystem& s) { s.OnAnimation(); });
    ScriptPasses::LateUpdate();
    SubsystemPhases::Each(st, epoch_, Subsystem::kNoTweens, [](Subsystem& s) { s.OnTweens(); });
    SubsystemPhases::Each(st, epoch_, Subsystem::kNoRender, [](Subsystem& s) { s.OnRender(); });
    if (!st.scenes.pending.empty()) ProcessSceneOps();
    if (!st.pendingDestroys.empty()) DestroyPending();
    SubsystemPhases::Each(st, epoch_, Subsystem::kNoFrameEnd, [](Subsystem& s) { s.OnFrameEnd(); });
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
    ClearScripts();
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
    EngineState& st = State();
    st.subsystems.emplace_back(type, std::move(subsystem));
    // Room for every phase to list them all, so that finding them again takes no memory.
    for (auto& phase : st.phases)
        phase.at.reserve(st.subsystems.size());
}

}  // namespace Engine
