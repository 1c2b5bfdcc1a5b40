#pragma once
// The engine's frame loop. One frame: poll events → input → fixed steps → Update → delayed calls →
// animation → LateUpdate → tweens → render → scene load/unload completions → destroys.
// Engine services (physics, animation, tweens, rendering...) plug in as subsystems.

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace Engine {

class Scene;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Before this frame's input is applied: platform event pumps and scripted input feed
    // Engine::InputFeed here so the events count in this same frame.
    virtual void OnPollEvents() {}
    // After the input is applied (UI pointer routing).
    virtual void OnInput() {}
    virtual void OnFixedStep(float dt) {}
    virtual void OnDelayedCalls() {}
    virtual void OnAnimation() {}
    virtual void OnTweens() {}
    virtual void OnRender() {}
    // Before a scene's objects are destroyed by an unload.
    virtual void OnSceneUnloading(Scene& scene) {}
    virtual void OnFrameEnd() {}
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
    // Runs frames until `frames` have run or Application::Quit was called.
    static void Run(int frames);

    template <class T>
    static T& Get() {
        if (auto* s = Find(typeid(T))) return static_cast<T&>(*s);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        Add(typeid(T), std::move(owned));
        return ref;
    }
    template <class T>
    static T* TryGet() {
        return static_cast<T*>(Find(typeid(T)));
    }

    // Runs `fn` and logs whatever it throws as an exception entry, as the frame loop
    // does for every callback.
    static void Guard(const std::function<void()>& fn);

private:
    static Subsystem* Find(std::type_index type);
    static void Add(std::type_index type, std::unique_ptr<Subsystem> subsystem);
};

}  // namespace Engine
