#pragma once
// The command line of `hideseek`.

#include <optional>
#include <string>
#include <vector>

namespace App {

struct Options {
    bool help = false;
    bool headless = false;
    bool demo = false;
    bool computer = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<unsigned> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<std::string> inputFile;
    std::optional<std::string> adsFile;
    std::optional<std::string> scene;
    std::optional<std::string> screenshot;
    // A bot plays the player's side from the menu on: "hide" or "seek".
    std::optional<std::string> bot;
    std::optional<float> skill;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is valid
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace App
