#pragma once
// Window events to the engine: input to InputFeed, closing to Application::Quit, focus
// and minimise to AppEvents. Positions become drawable pixels with the origin bottom-left.

#include <array>
#include <cstdint>

#include "engine/Input.h"
#include "engine/Math.h"

typedef union SDL_Event SDL_Event;

namespace Engine::Desktop {

class EventPump {
  public:
    // Window size in points and drawable size in pixels (they differ on high-DPI screens).
    void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
    void Handle(const SDL_Event& event);
    // In the background: focus lost or minimised.
    bool Paused() const { return !focused_ || minimized_; }
    bool Minimized() const { return minimized_; }
    // Set by a size change; cleared by the reader.
    bool TakeResized();

    // Screen pixels (origin bottom-left) of a window point.
    Vec2 FromWindowPoint(float x, float y) const;
    // Screen pixels of SDL's normalised touch coordinates (0..1, origin top-left).
    Vec2 FromNormalized(float x, float y) const;

  private:
    int Slot(int64_t id, bool allocate);
    void Release(int64_t id);
    void UpdatePause();

    int windowW_ = 1, windowH_ = 1, pixelW_ = 1, pixelH_ = 1;
    bool focused_ = true, minimized_ = false, resized_ = false;
    bool pausedNotified_ = false;
    // Engine finger ids are small numbers: the slot a finger took when it went down.
    static constexpr int kFingers = Input::kMaxTouches;
    std::array<int64_t, kFingers> fingers_{};
    std::array<bool, kFingers> fingerUsed_{};
};

}  // namespace Engine::Desktop
