#include "engine/Runtime.h"

namespace Engine {

// The empty defaults: reached only by a subsystem without the callback, which the phase
// then lets go. Kept apart from the frame loop, so that its calls are plain virtual calls
// with no guess at these.
void Subsystem::OnPollEvents() {
    lacks_ |= kNoPollEvents;
}
void Subsystem::OnInput() {
    lacks_ |= kNoInput;
}
void Subsystem::OnFixedStep(float) {
    lacks_ |= kNoFixedStep;
}
void Subsystem::OnDelayedCalls() {
    lacks_ |= kNoDelayedCalls;
}
void Subsystem::OnAnimation() {
    lacks_ |= kNoAnimation;
}
void Subsystem::OnTweens() {
    lacks_ |= kNoTweens;
}
void Subsystem::OnRender() {
    lacks_ |= kNoRender;
}
void Subsystem::OnFrameEnd() {
    lacks_ |= kNoFrameEnd;
}

}  // namespace Engine
