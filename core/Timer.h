#pragma once
// The game's frame timer. Game objects get no frame callbacks of their own: they subscribe
// to TICK (every frame), POST_TICK (every frame, late phase) and ONE_SECOND_TICK (when the
// whole second of the clock changes) while they are active.

#include <cstdint>
#include <functional>

#include "core/OneListener.h"

namespace Game::Core {

class Timer final {
  public:
    // Milliseconds, never running backwards (a signed 32-bit tick count).
    using Clock = std::function<int32_t()>;

    // Uses the engine's tick counter, which follows the virtual clock in headless runs.
    Timer();
    // Tests drive the clock by hand.
    explicit Timer(Clock clock);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

  private:
    OneListener<> _tickListener;
    OneListener<> _postTickListener;
    OneListener<> _oneSecondTickListener;

  public:
    ListenerEvent<> TICK{_tickListener};
    ListenerEvent<> POST_TICK{_postTickListener};
    ListenerEvent<> ONE_SECOND_TICK{_oneSecondTickListener};

    // The frame step: updates the times, raises TICK, then ONE_SECOND_TICK when the clock's
    // whole second changed since the last step. Listeners see the new times.
    void Update();
    // The late-phase step: raises POST_TICK.
    void PostTick();

    float Time() const { return _time; }
    void SetTime(float time) { _time = time; }
    float DeltaTime() const { return _deltaTime; }
    float TimeScale() const { return _scaleTime; }
    // Negative scales store 0.
    void SetTimeScale(float scale) { _scaleTime = scale < 0.0f ? 0.0f : scale; }
    float UnscaladeTime() const { return _unscaledTime; }
    // The engine's game time, independent of any Timer.
    static float time();

  private:
    float ReadClock() const;

    Clock _clock;
    float _unscaledTime = 0;
    float _lastTime = 0;
    float _deltaTime = 0;
    float _scaleTime = 1.0f;
    float _time = 0;
};

}  // namespace Game::Core
