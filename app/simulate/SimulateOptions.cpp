/*
 * Reads the command line into Options and expands those into the full list of games to play.
 * ParseOptions checks each value as it meets it and stops at the first error. Plan then crosses
 * levels, modes and game numbers, giving each game a seed that GameSeed hashes from its own
 * coordinates. An empty level list gives an empty plan, so the caller must fill in the levels
 * before calling Plan.
 */
#include "app/simulate/SimulateOptions.h"

#include <algorithm>
#include <cmath>

#include "app/ArgReader.h"

namespace App::Simulate {
namespace {
// Empty parts are kept, so "1,,3" gives three parts and an empty text gives one. The parts are
// views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(by, from)) != std::string_view::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// "1-10", "2", "1,3,5-7": levels in the order given, each once.
bool ParseLevels(std::string_view text, std::vector<int>& levels) {
    // Replaces whatever the list held. Order is kept and repeats are dropped: "3,1-4" gives 3, 1,
    // 2, 4.
    levels.clear();
    for (std::string_view part : Split(text, ',')) {
        const size_t dash = part.find('-');
        int first, last;
        if (dash == std::string_view::npos) {
            if (!ParseNumber(part, first)) return false;
            last = first;
        } else if (!ParseNumber(part.substr(0, dash), first) ||
                   !ParseNumber(part.substr(dash + 1), last)) {
            return false;
        }
        // Rejects backward ranges such as "5-2" and caps the level number, which bounds the loop
        // below and its linear search for repeats. Whether a level exists is not checked here.
        if (first < 1 || last < first || last > 1000) return false;
        for (int l = first; l <= last; ++l)
            if (std::find(levels.begin(), levels.end(), l) == levels.end()) levels.push_back(l);
    }
    return !levels.empty();
}

// Modes keep the order typed, which becomes their order within each level of the plan; a repeated
// mode counts once.
bool ParseModes(std::string_view text, std::vector<Bots::Role>& modes) {
    modes.clear();
    for (std::string_view part : Split(text, ',')) {
        Bots::Role mode;
        if (part == "hide")
            mode = Bots::Role::Hide;
        else if (part == "seek")
            mode = Bots::Role::Seek;
        else
            return false;
        if (std::find(modes.begin(), modes.end(), mode) == modes.end()) modes.push_back(mode);
    }
    return !modes.empty();
}

// Scrambles 64 bits so that neighbouring inputs give unrelated outputs. Each step can be undone,
// so two different inputs never give the same result; the unsigned arithmetic wraps by design.
// Changing a constant or shift changes every game's seed and so the outcome of repeated runs.
uint64_t SplitMix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
}  // namespace

std::string HelpText() {
    // The defaults and limits in this text are written by hand, so a change to Options or to the
    // checks in ParseOptions must be repeated here.
    return R"(hideseek simulate: bots play many games per level and mode, and a report shows how hard
each level is.

Usage:
  hideseek simulate [--levels 1-10] [--modes hide,seek] [--games N] [--skill S] [--jobs J]
                    [--seed S] [--json FILE] [--content DIR] [--ads FILE]

Options:
  --levels L      levels by number: "1-10", "3", "1,4,6-8" (default: every level)
  --modes M       "hide", "seek" or "hide,seek" (default)
  --games N       games per level and mode (default 100)
  --skill S       the bots' skill from 0 (beginner) to 1 (expert); default 0.5
  --jobs J        worker processes (default: one per core)
  --seed S        the run's seed (default 1); each game's seed follows from it, its level,
                  mode and number, so a report repeats exactly whatever J is
  --json FILE     also write the report as JSON
  --content DIR   content folder (default: the built-in one)
  --ads FILE      advertising settings (default: no advertisement is ever filled, so the
                  games run without them)

The table gives per level and mode the player's win rate with its 95 % confidence interval
(Wilson), the mean and median length of a game, the mean catches, rescues and coins of a
game, and the share of games that ended by the time running out. A progress bar (games done,
games per second, time left) shows on a terminal, plain lines otherwise; the throughput
closes the run. Exit codes: 0 done, 1 when a game crashed, hung (ran past its play time and
a margin) or broke an invariant (a unit off the walkable area or inside a wall), each
reported with its seed; 2 for a bad command line.
)";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of the result with the message set; options read before the error remain in
    // it, so callers must look at error first.
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (ArgReader in(args); in.Next();) {
        const std::string& a = in.Option();
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after the help flag, so a later bad option still yields an error.
            o.help = true;
        } else if (a == "--worker") {
            o.worker = true;
        } else if (a == "--levels") {
            if (!in.Value(v) || !ParseLevels(v, o.levels))
                return fail("--levels needs level numbers from 1: \"1-10\", \"3\" or \"1,4,6-8\"");
        } else if (a == "--modes") {
            if (!in.Value(v) || !ParseModes(v, o.modes))
                return fail("--modes needs \"hide\", \"seek\" or \"hide,seek\"");
        } else if (a == "--games") {
            if (!in.Number(o.games) || o.games < 1 || o.games > 1000000)
                return fail("--games needs a whole number from 1 to 1000000");
        } else if (a == "--skill") {
            // Written as a negated range so that NaN, which fails both comparisons, is rejected
            // too.
            if (!in.Number(o.skill) || !(o.skill >= 0 && o.skill <= 1))
                return fail("--skill needs a number from 0 to 1");
        } else if (a == "--jobs") {
            // Zero, the default that stands for one per core, cannot be typed; it is reached by
            // leaving the option out.
            if (!in.Number(o.jobs) || o.jobs < 1 || o.jobs > 256)
                return fail("--jobs needs a whole number from 1 to 256");
        } else if (a == "--seed") {
            if (!in.Number(o.seed)) return fail("--seed needs a whole number from 0 to 4294967295");
        } else if (a == "--json") {
            if (!in.Value(v) || v.empty()) return fail("--json needs a file name");
            o.json = v;
        } else if (a == "--content") {
            if (!in.Value(v) || v.empty()) return fail("--content needs a folder");
            o.contentDir = v;
        } else if (a == "--ads") {
            if (!in.Value(v) || v.empty()) return fail("--ads needs a settings file");
            if (IsFolder(v)) return fail("--ads needs a file, not the folder \"" + v + "\"");
            o.adsFile = v;
        } else {
            return fail("simulate: unknown option \"" + a + "\" (see hideseek simulate --help)");
        }
    }
    return r;
}

uint32_t GameSeed(uint32_t seed, int level, Bots::Role mode, int index) {
    // Each value is mixed into the hash of those before it, so level 2 game 3 and level 3 game 2
    // differ. Since neither list position nor game count enters, level 3 run alone gets the same
    // seeds as within levels 1-10, and raising the count keeps the earlier games' seeds.
    uint64_t h = SplitMix(seed);
    h = SplitMix(h ^ uint64_t(level));
    h = SplitMix(h ^ uint64_t(mode == Bots::Role::Seek ? 2 : 1));
    h = SplitMix(h ^ uint64_t(index));
    // Folds both halves into 32 bits; distinct games may, rarely, share a seed.
    return uint32_t(h ^ (h >> 32));
}

std::vector<GameSpec> Plan(const Options& options) {
    std::vector<GameSpec> games;
    // The id is the list size before the push, hence the game's position. With levels 3 and 5,
    // both modes and 100 games, the first seek game of level 5 gets id 300. This nesting keeps
    // each level and mode contiguous, which Report::Make relies on.
    for (int level : options.levels)
        for (Bots::Role mode : options.modes)
            for (int i = 0; i < options.games; ++i)
                games.push_back({int(games.size()), level, mode, i,
                                 GameSeed(options.seed, level, mode, i), options.skill});
    return games;
}

// Gives the same words that ParseModes accepts.
const char* ModeName(Bots::Role mode) {
    return mode == Bots::Role::Seek ? "seek" : "hide";
}

}  // namespace App::Simulate
