#pragma once
// Reads off the screen what a person playing would see, into a ScreenView: the panel on top
// and its pressable buttons, and of the world only what is drawn inside the camera's view —
// units whose bodies are shown, the radars drawn on the floor, coins still lying there,
// footstep marks still fading. Hidden units, what a unit intends and every number behind
// the picture stay unread. The only code of the bots that looks at the game's objects,
// together with MapReader.

#include "bots/ScreenView.h"

namespace Bots {

class ScreenReader {
  public:
    // Fills `view` with this frame's screen, reusing its storage.
    static void Read(ScreenView& view);
};

// The floor of the level on the screen, from the walkable area the game walks on; an empty
// grid while no level is up.
class MapReader {
  public:
    static constexpr float kCell = 0.5f;
    static WalkGrid Read();
};

}  // namespace Bots
