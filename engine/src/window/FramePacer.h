#pragma once
// Holds the frame loop to the application's frame settings.

#include <chrono>

namespace Engine::Desktop {

struct PacingPlan {
    int swapInterval = 0;     // for SDL_GL_SetSwapInterval
    double frameSeconds = 0;  // the pacer's own wait per frame; 0: none
};

// vSyncCount > 0 wins over targetFrameRate, as engines do; when the driver cannot sync
// (`swapWorks` false) the pacer waits one refresh period per counted vertical blank.
// targetFrameRate <= 0 with no vertical sync runs unpaced.
PacingPlan PlanPacing(int targetFrameRate, int vSyncCount, bool swapWorks, double refreshHz);

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    // Sleeps until one frame period after the previous deadline. A frame that ran long
    // moves the deadline instead of making later frames rush to catch up.
    void Wait(double frameSeconds);
    void Restart() { started_ = false; }

  private:
    Clock::time_point deadline_{};
    bool started_ = false;
};

}  // namespace Engine::Desktop
