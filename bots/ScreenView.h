#pragma once
// What a person looking at the screen can tell, as plain data: which panel is up and which
// of its buttons can be pressed, the units that are drawn on screen (where they stand, where
// they face, whether one looks like the seeker, sits in a cage or is the player's own), the
// vision cones drawn on the floor, the coins still lying about and the footstep marks. The
// bots decide from this and from the map alone; ScreenReader is the only code that looks at
// the game's objects to fill it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Bots {

enum class Panel {
    None,          // nothing to act on yet (loading, a scene change)
    Menu,          // the mode buttons
    Game,          // a game: its countdown or its play
    EndOfGame,     // the outcome and the buttons that go on
    LevelWindow,   // the level-selection window over whatever was up
    Advertisement  // a full-screen advertisement (or the start-up cover) over everything
};

struct SeenUnit {
    Engine::Vec2 position;  // on the ground: (world x, world z)
    float heading = 0;      // degrees; 0 faces +z, 90 faces +x
    bool seeker = false;    // drawn with the seeker's body
    bool caught = false;    // in a cage
    bool mine = false;      // outlined: the unit the player steers
    bool walking = false;   // in its walking pose
};

// A radar drawn on the floor, as the fan of its current (wall-cut) rays.
struct SeenCone {
    Engine::Vec2 apex;
    std::vector<Engine::Vec2> rim;  // ray ends in order; the fan is apex + consecutive pairs
    bool closed = false;            // a full circle: the last ray pairs with the first
    float reach = 0;                // the longest ray
};

struct FootstepMark {
    Engine::Vec2 position;
};

// A door leaf as drawn: from its hinge to its free end.
struct SeenDoor {
    Engine::Vec2 hinge;
    Engine::Vec2 end;
};

struct ScreenView {
    float time = 0;  // seconds the person has been watching (the unscaled clock)
    Panel panel = Panel::None;
    // Buttons that are up and can be pressed, by their object paths.
    std::vector<std::string> buttons;
    // The end-of-game screen's headline and its main button's label.
    std::string endTitle;
    std::string mainButtonLabel;
    // The HUD's countdown before the start (0 when it shows none).
    float countdown = 0;
    // Which level the world shows; changes whenever a new level scene is up.
    uint64_t levelId = 0;

    std::vector<SeenUnit> units;
    std::vector<SeenCone> cones;
    std::vector<Engine::Vec2> coins;
    std::vector<FootstepMark> footsteps;
    std::vector<SeenDoor> doors;
    // The HUD's arrow to an off-screen seeker: where on the floor the screen's edge lies under
    // it, and the way it points (ground x, z; unit length).
    bool seekerArrow = false;
    Engine::Vec2 arrowAt;
    Engine::Vec2 arrowDirection;

    bool HasButton(std::string_view path) const {
        for (const std::string& b : buttons)
            if (b == path) return true;
        return false;
    }
    const SeenUnit* Mine() const {
        for (const SeenUnit& u : units)
            if (u.mine) return &u;
        return nullptr;
    }
};

// The level's floor as the map shows it, in square cells: where a body can stand
// (the floor less a body's clearance from walls) and where a glance passes (the floor).
struct WalkGrid {
    Engine::Vec2 origin;  // ground corner of cell (0, 0)
    float cell = 0.5f;
    int columns = 0, rows = 0;
    std::vector<uint8_t> walkable;
    std::vector<uint8_t> open;

    bool Empty() const { return columns == 0 || rows == 0; }
    int Index(int c, int r) const { return r * columns + c; }
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < columns && r < rows; }
};

}  // namespace Bots
