/*
 * Translates SDL key codes to the engine's KeyCode: letters and digits pass by value, some control
 * keys go through a switch, and the rest become None.
 */
#include "window/KeyMap.h"

#include <SDL.h>

namespace Engine::Desktop {

KeyCode KeyFromSdl(int key) {
    // SDL already reports printable keys as their lower-case ASCII code.
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(key);
    // The cast relies on KeyCode using ASCII values for digits, as SDL does: '7' is 55.
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(key);
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        // Callers cannot tell the keypad's Enter from Return.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        default:
            return KeyCode::None;
    }
}

}  // namespace Engine::Desktop
