#pragma once
// The log line of a state machine entering a state: "Change state Game.States.GameMenuState".
// Made once per state type, so that entering a state again (a unit's live state on a rescue)
// writes its line without touching the heap. Main thread only.

#include <string_view>
#include <typeindex>

namespace Game::Core {

std::string_view StateChangeLine(std::type_index state);

}  // namespace Game::Core
