#pragma once
// The worker processes of a simulation. The engine keeps process-wide state, so games run
// side by side in processes of their own: each worker is this program again (`simulate
// --worker`), answering the game it is sent with its result, one line over a pipe. Every
// game gets a fresh worker: anything one game leaves in a process that tips the next one's
// close calls (as particle seeds drawn from reused object indices once did) would make the
// report hang on which worker got which games. A worker that
// could play on (ServeGames reads until its input closes) is told nothing more and ends.
// A worker that dies takes only its current game
// with it (reported as crashed, with the cause) and another takes its place; one that does
// not answer within the wall-clock limit is stopped and its game reported as hung.

#include <functional>
#include <string>
#include <vector>

#include "app/simulate/PlayedGame.h"
#include "app/simulate/SimulateOptions.h"

namespace App::Simulate {

struct WorkerLaunch {
    std::string program;            // the executable
    std::vector<std::string> args;  // after the program's name
    double wallLimitSeconds = 600;  // for one game
};

// Plays `games` over `workers` processes; returns one result per game, in the plan's order.
// `progress` is called with the number of games done whenever one finishes and a few times
// a second meanwhile.
std::vector<GameResult> RunWorkers(const WorkerLaunch& launch, int workers,
                                   const std::vector<GameSpec>& games,
                                   const std::function<void(int done)>& progress);

// The worker's side: reads games from stdin until it closes, writes a result line for each.
int ServeGames(const GameSetting& setting);

// The line that sends a game to a worker, and back.
std::string EncodeGame(const GameSpec& game);
bool DecodeGame(const std::string& line, GameSpec& game);

}  // namespace App::Simulate
