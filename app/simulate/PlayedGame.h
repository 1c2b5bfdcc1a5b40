#pragma once
// One simulated game, played in this process from a fresh engine: the shell scene over the
// game's level, the bot pressing its mode in the menu and playing until the end-of-game
// screen shows, while a referee counts what happened and checks that every unit stays on
// the floor.

#include <optional>
#include <string>

#include "app/simulate/SimulateOptions.h"

namespace App::Simulate {

struct GameResult {
    enum class Status {
        Finished,        // the end-of-game screen showed
        Hung,            // no end by the play time and a margin (or no game began at all)
        BrokeInvariant,  // a unit left the walkable area or stood inside a wall
        Failed           // the game threw an error or stopped on one
    };
    int id = 0;
    Status status = Status::Finished;
    bool won = false;
    float length = 0;  // seconds of game time from the press of the mode to the end
    int catches = 0;
    int rescues = 0;
    int coins = 0;  // the player's
    bool timeOut = false;
    std::string problem;  // for a game that did not finish cleanly: what, where and when

    // One line without a line break, and back; nullopt for a line that is not one.
    std::string Encode() const;
    static std::optional<GameResult> Decode(const std::string& line);
};

// Where the game's settings come from.
struct GameSetting {
    std::optional<std::string> contentDir;
    std::optional<std::string> adsFile;  // none: no advertisement ever fills
};

GameResult PlayGame(const GameSpec& game, const GameSetting& setting);

}  // namespace App::Simulate
