#pragma once
// The balance report of a simulation: per level and mode the player's win rate with its
// 95 % confidence interval (Wilson), the mean and median game length, the mean catches,
// rescues and coins per game and the share of games ended by the time running out; and the
// games that crashed, hung or broke an invariant, each with its seed.

#include <string>
#include <vector>

#include "app/simulate/PlayedGame.h"
#include "app/simulate/SimulateOptions.h"

namespace App::Simulate {

struct Interval {
    double low = 0, high = 0;
};
// The Wilson score interval of `wins` in `games` at 95 %.
Interval Wilson(int wins, int games);

struct Row {
    int level = 0;
    std::string levelName;
    Bots::Role mode = Bots::Role::Hide;
    int games = 0;  // that finished (a crashed or hung game tells nothing of its outcome)
    int wins = 0;
    Interval winRate;
    double meanLength = 0, medianLength = 0;
    double catches = 0, rescues = 0, coins = 0;
    double timeOuts = 0;  // share
};

struct Trouble {
    std::string kind;  // "crashed", "hung", "broke an invariant"
    GameSpec game;
    std::string what;
};

struct Report {
    std::vector<Row> rows;
    std::vector<Trouble> troubles;

    // `results` holds one result per game of `plan`, in its order (a game whose worker died
    // is a Failed one); `levelNames` names the levels by build index.
    static Report Make(const std::vector<GameSpec>& plan, const std::vector<GameResult>& results,
                       const std::vector<std::string>& levelNames);
    std::string Table() const;
    std::string Json(const Options& options) const;
};

}  // namespace App::Simulate
