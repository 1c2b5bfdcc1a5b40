#pragma once
// Frame-phase hooks of the input state, called by the runtime.

namespace Engine {
// Applies the queued events: this frame's key downs/ups, touch phases, mouse.
void ApplyInputEvents();
void ResetInput();
}  // namespace Engine
