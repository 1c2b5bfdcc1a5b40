#pragma once
// SDL key codes to the engine's key codes.

#include "engine/Input.h"

namespace Engine::Desktop {

// KeyCode::None for keys the engine does not name. `sdlKey` is an SDL_Keycode.
KeyCode KeyFromSdl(int sdlKey);

}  // namespace Engine::Desktop
