#pragma once
// Audio internals that tests reach.

namespace Engine::Desktop {
// The missing-device warning is given once per process; tests start over with this.
void ForgetAudioWarning();
}  // namespace Engine::Desktop
