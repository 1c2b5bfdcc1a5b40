/*
 * Condenses the results of a simulation into one row per level and mode plus a list of games that
 * went wrong, and renders both as a text table or as JSON. Make pairs plan and results by position
 * and does all the counting and averaging. Table and Json only read what it stored, so they can be
 * called in either order or repeatedly.
 */
#include "app/simulate/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Json.h"

namespace App::Simulate {
namespace {
constexpr double kZ = 1.959964;  // the normal quantile of a two-sided 95 % interval

// A finished game has no kind and gives an empty string; Make asks only about the other statuses.
const char* Kind(GameResult::Status status) {
    switch (status) {
        case GameResult::Status::Hung:
            return "hung";
        case GameResult::Status::BrokeInvariant:
            return "broke an invariant";
        case GameResult::Status::Failed:
            return "crashed";
        case GameResult::Status::Finished:
            break;
    }
    return "";
}

// Takes its own copy, since sorting would otherwise reorder the caller's list. An even count
// averages the middle pair: 3, 5, 9, 11 gives 7.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Rounded for the report, so that the text and the JSON say the same.
double Round(double value, int digits) {
    // Shifts the wanted digits before the point, rounds, and shifts back: 2.346 to 2 digits goes
    // through 234.6 and 235 to 2.35.
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
}  // namespace

Interval Wilson(int wins, int games) {
    // Without games nothing is known of the rate, so the interval is the whole range; this also
    // keeps the divisions below away from zero.
    if (games <= 0) return {0, 1};
    const double n = games, p = wins / n, z2 = kZ * kZ;
    // The centre is pulled from the raw rate towards one half, more strongly the fewer the games.
    // For 8 wins in 10, p is 0.8, the centre about 0.717 and the half width about 0.227, giving
    // roughly 0.490 to 0.943.
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kZ * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    // At 0 wins or at all wins one bound falls exactly on the edge, and floating-point error could
    // push it slightly past.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

Report Report::Make(const std::vector<GameSpec>& plan, const std::vector<GameResult>& results,
                    const std::vector<std::string>& levelNames) {
    Report report;
    size_t i = 0;
    while (i < plan.size()) {
        // A row is the run of games of one level and mode.
        size_t end = i;
        // Only neighbours are joined, so the plan must keep the games of a level and mode
        // together, as Plan does; scattered ones would produce several rows.
        while (end < plan.size() && plan[end].level == plan[i].level &&
               plan[end].mode == plan[i].mode)
            ++end;
        Row row;
        row.level = plan[i].level;
        // The cast turns a negative level into a huge index, so it also takes the fallback name,
        // as does a level past the end of the list.
        row.levelName = size_t(row.level) < levelNames.size() ? levelNames[size_t(row.level)]
                                                              : "Level" + std::to_string(row.level);
        row.mode = plan[i].mode;
        std::vector<double> lengths;
        double length = 0, catches = 0, rescues = 0, coins = 0, timeOuts = 0;
        for (size_t g = i; g < end; ++g) {
            // Indexed by plan position, not by the result's id, so results must be at least as
            // long as the plan.
            const GameResult& r = results[g];
            if (r.status != GameResult::Status::Finished)
                report.troubles.push_back({Kind(r.status), plan[g], r.problem});
            // A game that broke an invariant still came to its end; the others tell nothing.
            if (r.status != GameResult::Status::Finished &&
                r.status != GameResult::Status::BrokeInvariant)
                continue;
            // From here a game enters the averages. One that broke an invariant is counted here
            // and also listed in troubles.
            ++row.games;
            row.wins += r.won;
            lengths.push_back(r.length);
            length += r.length;
            catches += r.catches;
            rescues += r.rescues;
            coins += r.coins;
            timeOuts += r.timeOut;
        }
        // A row whose games all crashed or hung keeps its zeros, including a 0 to 0 interval, and
        // is still reported.
        if (row.games > 0) {
            const double n = row.games;
            row.winRate = Wilson(row.wins, row.games);
            row.meanLength = length / n;
            row.medianLength = Median(lengths);
            row.catches = catches / n;
            row.rescues = rescues / n;
            row.coins = coins / n;
            row.timeOuts = timeOuts / n;
        }
        report.rows.push_back(row);
        i = end;
    }
    return report;
}

std::string Report::Table() const {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%-10s %-4s %6s %9s %15s %7s %8s %8s %8s %6s %9s\n", "Level",
                  "Mode", "Games", "Win rate", "95 % CI", "Mean s", "Median s", "Catches",
                  "Rescues", "Coins", "Time-out");
    out += line;
    for (const Row& r : rows) {
        // Rates are stored as fractions and become percentages only in this table; the JSON keeps
        // them as fractions.
        const double rate = r.games ? 100.0 * r.wins / r.games : 0;
        const std::string ci =
            Format("%.1f", 100 * r.winRate.low) + "-" + Format("%.1f", 100 * r.winRate.high) + " %";
        std::snprintf(line, sizeof line,
                      "%-10s %-4s %6d %7.1f %% %15s %7.1f %8.1f %8.2f %8.2f %6.2f %7.1f %%\n",
                      r.levelName.c_str(), ModeName(r.mode), r.games, rate, ci.c_str(),
                      r.meanLength, r.medianLength, r.catches, r.rescues, r.coins,
                      100 * r.timeOuts);
        out += line;
    }
    // The game number counts from 1 within its level and mode, matching "game" in the JSON. Level,
    // mode and seed are printed so that the game can be identified again.
    for (const Trouble& t : troubles)
        out += "Game " + std::to_string(t.game.index + 1) + " of level " +
               std::to_string(t.game.level) + " (" + ModeName(t.game.mode) + ", seed " +
               std::to_string(t.game.seed) + ") " + t.kind + ": " + t.what + "\n";
    return out;
}

std::string Report::Json(const Options& options) const {
    Engine::Json root = Engine::Json::Object();
    // Widened to a signed 64-bit number, which holds every 32-bit seed without turning the upper
    // half negative.
    root.Set("seed", Engine::Json(int64_t(options.seed)));
    root.Set("gamesPerLevelAndMode", options.games);
    // The skill is a float; rounding removes the digits that widening exposes, so 0.3 is not
    // written as 0.300000012.
    root.Set("skill", double(Round(options.skill, 3)));
    Engine::Json list = Engine::Json::Array();
    for (const Row& r : rows) {
        Engine::Json row = Engine::Json::Object();
        row.Set("level", r.level);
        row.Set("name", r.levelName);
        row.Set("mode", ModeName(r.mode));
        row.Set("games", r.games);
        row.Set("wins", r.wins);
        row.Set("winRate", Round(r.games ? double(r.wins) / r.games : 0, 4));
        Engine::Json ci = Engine::Json::Array();
        ci.Push(Round(r.winRate.low, 4));
        ci.Push(Round(r.winRate.high, 4));
        row.Set("winRate95", ci);
        row.Set("meanLength", Round(r.meanLength, 2));
        row.Set("medianLength", Round(r.medianLength, 2));
        row.Set("catches", Round(r.catches, 3));
        row.Set("rescues", Round(r.rescues, 3));
        row.Set("coins", Round(r.coins, 3));
        row.Set("timeOutShare", Round(r.timeOuts, 4));
        list.Push(row);
    }
    root.Set("rows", list);
    Engine::Json problems = Engine::Json::Array();
    for (const Trouble& t : troubles) {
        Engine::Json p = Engine::Json::Object();
        p.Set("kind", t.kind);
        p.Set("level", t.game.level);
        p.Set("mode", ModeName(t.game.mode));
        p.Set("game", t.game.index + 1);
        p.Set("seed", Engine::Json(int64_t(t.game.seed)));
        p.Set("what", t.what);
        problems.Push(p);
    }
    root.Set("problems", problems);
    return root.Dump(2) + "\n";
}

}  // namespace App::Simulate
