#pragma once
// The command line of `hideseek simulate` and the games it asks for.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bots/MenuPlayer.h"

namespace App::Simulate {

struct Options {
    bool help = false;
    // Levels by build index (1 = the first level); empty: every level of the build list.
    std::vector<int> levels;
    std::vector<Bots::Role> modes{Bots::Role::Hide, Bots::Role::Seek};
    int games = 100;
    float skill = 0.5f;
    int jobs = 0;  // 0: one per core
    uint32_t seed = 1;
    std::optional<std::string> json;
    std::optional<std::string> contentDir;
    std::optional<std::string> adsFile;
    // Internal: this process is a worker that plays the games it is sent.
    bool worker = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is valid
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

// One game of the plan.
struct GameSpec {
    int id = 0;  // its place in the plan, which orders the report
    int level = 1;
    Bots::Role mode = Bots::Role::Hide;
    int index = 0;  // among the games of its level and mode
    uint32_t seed = 0;
    float skill = 0.5f;
};

// The seed of one game, from the run's seed, its level, mode and index alone: a game plays
// the same whichever worker plays it and whatever else the run holds.
uint32_t GameSeed(uint32_t seed, int level, Bots::Role mode, int index);
// The games of the run, level by level and mode by mode.
std::vector<GameSpec> Plan(const Options& options);

const char* ModeName(Bots::Role mode);

}  // namespace App::Simulate
