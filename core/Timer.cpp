/*
 * Turns a millisecond clock into per-frame times in float seconds, then notifies the tick
 * listeners once those times are stored.
 */
#include "core/Timer.h"

#include <cmath>
#include <utility>

#include "engine/Time.h"

namespace Game::Core {

Timer::Timer() : Timer(&Engine::Time::TickCountMs) {}

Timer::Timer(Clock clock) : _clock(std::move(clock)) {
    _lastTime = ReadClock();
}

float Timer::ReadClock() const {
    return float(double(float(_clock())) / 1000.0);
}

void Timer::Update() {
    const float now = ReadClock();
    const float step = now - _lastTime;
    _deltaTime = step * _scaleTime;
    _unscaledTime += step;
    _time += _deltaTime;
    // Taken before _lastTime moves on, or no change would show; a step from 1.9 to 4.2 raises
    // ONE_SECOND_TICK once, not three times.
    const float previousSecond = std::floor(_lastTime);
    _lastTime = now;
    const float currentSecond = std::floor(now);
    _tickListener.Invoke();
    if (currentSecond > previousSecond) _oneSecondTickListener.Invoke();
}

void Timer::PostTick() {
    _postTickListener.Invoke();
}

float Timer::time() {
    return Engine::Time::time();
}

}  // namespace Game::Core
