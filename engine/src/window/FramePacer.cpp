/*
 * Chooses between vertical sync and a timed wait, then sleeps to deadlines one period apart.
 */
#include "window/FramePacer.h"

#include <thread>

namespace Engine::Desktop {

PacingPlan PlanPacing(int targetFrameRate, int vSyncCount, bool swapWorks, double refreshHz) {
    PacingPlan plan;
    if (vSyncCount > 0) {
        plan.swapInterval = vSyncCount;
        // Two blanks at 60 Hz wait 1/30 second; an unknown refresh rate counts as 60.
        if (!swapWorks) plan.frameSeconds = vSyncCount / (refreshHz > 0 ? refreshHz : 60.0);
        return plan;
    }
    if (targetFrameRate > 0) plan.frameSeconds = 1.0 / targetFrameRate;
    return plan;
}

void FramePacer::Wait(double frameSeconds) {
    const auto now = Clock::now();
    if (frameSeconds <= 0) {
        started_ = false;
        return;
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
    if (!started_ || now > deadline_ + period) {
        deadline_ = now + period;
        started_ = true;
    } else {
        // Added to the old deadline rather than to now, so small oversleeps do not add up.
        deadline_ += period;
    }
    std::this_thread::sleep_until(deadline_);
}

}  // namespace Engine::Desktop
