#pragma once
// The engine's frame loop. One frame: poll events → input → fixed steps → Update → delayed calls →
// animation → LateUpdate → tweens → render → scene load/unload completions → destroys.
// Engine services (physics, animation, tweens, rendering...) plug in as subsystems.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class Scene;

class Subsystem {
  public:
    virtual ~Subsystem() = default;
    // Before this frame's input is applied: platform event pumps and scripted input feed
    // Engine::InputFeed here so the events count in this same frame.
    virtual void OnPollEvents();
    // After the input is applied (UI pointer routing).
    virtual void OnInput();
    virtual void OnFixedStep(float dt);
    virtual void OnDelayedCalls();
    virtual void OnAnimation();
    virtual void OnTweens();
    virtual void OnRender();
    // Before a scene's objects are destroyed by an unload.
    virtual void OnSceneUnloading(Scene& scene) {}
    virtual void OnFrameEnd();

  private:
    friend class Runtime;
    friend struct SubsystemPhases;
    // The frame's phases a subsystem has no callback of its own for: reaching one of the
    // empty defaults above takes the subsystem out of that phase, so an override never
    // calls them.
    enum : uint8_t {
        kNoPollEvents = 1,
        kNoInput = 2,
        kNoFixedStep = 4,
        kNoDelayedCalls = 8,
        kNoAnimation = 16,
        kNoTweens = 32,
        kNoRender = 64,
        kNoFrameEnd = 128
    };
    uint8_t lacks_ = 0;
};

enum class ClockMode {
    Virtual,  // each frame advances by 1 / target frame rate (headless, tests)
    Real      // the monotonic wall clock
};

class Runtime {
  public:
    // Destroys every scene and subsystem and resets time and settings (tests start here).
    static void Reset(ClockMode mode = ClockMode::Virtual);
    static void SetClockMode(ClockMode mode);
    static ClockMode GetClockMode();
    // Frame rate the virtual clock steps at (default 60).
    static void SetVirtualFrameRate(int fps);
    // Runs one frame.
    static void Step();
    // Runs frames until `frames` have run, Application::Quit was called or a fatal error
    // was reported.
    static void Run(int frames);

    // Content the game cannot go past (a scene, level, graph, config or content list that
    // does not read): the first message is kept and Run stops. The host ends the run as a
    // failure: headless exits non-zero, the window shows the message until it is closed.
    // Guard reports every Engine::DataError and Engine::ContentError so. Reset forgets it.
    static void ReportFatalError(std::string message);
    // The kept message; empty while there is none.
    static const std::string& FatalError();

    template <class T>
    static T& Get() {
        if (T* s = TryGet<T>()) return *s;
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        Add(typeid(T), std::move(owned));
        return ref;
    }
    template <class T>
    static T* TryGet() {
        // Looked up again only when the list of subsystems changed: queries run this on
        // every call, and comparing type names is not free.
        static constinit Cached cached{};
        if (cached.epoch != epoch_) cached = {Find(typeid(T)), epoch_};
        return static_cast<T*>(cached.subsystem);
    }

    // Runs `fn` and logs whatever it throws as an exception entry, as the frame loop
    // does for every callback; outside data that did not read is also a fatal error.
    static void Guard(const std::function<void()>& fn);

  private:
    struct Cached {
        Subsystem* subsystem = nullptr;
        uint64_t epoch = 0;
    };
    static inline uint64_t epoch_ = 1;  // grows whenever a subsystem comes or goes
    static Subsystem* Find(std::type_index type);
    static void Add(std::type_index type, std::unique_ptr<Subsystem> subsystem);
};

}  // namespace Engine
