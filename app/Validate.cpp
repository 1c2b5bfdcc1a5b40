/*
 * Collects levels as pairs of source name and text, from the named files or from the build list,
 * and validates them one by one, each in a freshly reset engine. Findings and a verdict per level
 * go to stdout, and failures of the run itself go to stderr. Bad arguments and unreadable files
 * end the run before the engine is set up. The exit code depends on how many levels have errors,
 * not on how many findings there are.
 */
#include "app/Validate.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/GameContent.h"
#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "game/level/LevelValidator.h"

namespace App {
namespace {
// Holds the whole text, so a level read earlier does not depend on the engine that is reset before
// each check.
struct Level {
    std::string source;  // as findings name it
    std::string text;
};

// When `error` is set the other fields may be incomplete, because parsing stops at the first bad
// argument. An empty `content` means that no folder was given.
struct Arguments {
    std::vector<std::string> files;
    std::string content;
    bool help = false;
    std::string error;
};

// Parsing goes on after --help, and RunValidate looks at the error first, so "--help --bogus"
// reports the unknown option and exits with 2.
Arguments Parse(const std::vector<std::string>& args) {
    Arguments a;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            a.help = true;
        } else if (args[i] == "--content") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                a.error = "--content needs a folder";
                return a;
            }
            a.content = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            a.error = "unknown option \"" + args[i] + "\" (see hideseek validate --help)";
            return a;
        } else {
            // Only words starting with two dashes are rejected as options, so "-x" is taken as a
            // file name.
            a.files.push_back(args[i]);
        }
    }
    return a;
}

// A fresh engine with the content's layers, build list and graphs, as the game starts.
void Fresh() {
    Engine::Runtime::Reset(Engine::ClockMode::Virtual);
    Game::GameContent::Install();
}

// The files named on the command line; false with a message for one that cannot be read.
bool ReadFiles(const std::vector<std::string>& files, std::vector<Level>& out) {
    for (const std::string& file : files) {
        std::error_code ec;
        std::ifstream in(file, std::ios::binary);
        // Opening a folder as a stream can succeed on Linux, so folders are tested for explicitly.
        // The error_code form keeps a failed lookup from throwing.
        if (std::filesystem::is_directory(file, ec) || !in) {
            std::fprintf(
                stderr, "hideseek validate: cannot read \"%s\": %s\n", file.c_str(),
                std::filesystem::is_directory(file, ec) ? "it is a folder" : "no such file");
            return false;
        }
        out.push_back({file, std::string(std::istreambuf_iterator<char>(in), {})});
    }
    return true;
}

std::vector<Level> BuildListLevels() {
    std::vector<Level> out;
    const auto& list = Engine::SceneManager::BuildList();
    // Starts at 1 to skip the shell scene. The path serves both to read the text and to name the
    // level in its findings.
    for (size_t i = 1; i < list.size(); ++i)
        out.push_back({list[i].path, Engine::Content::ReadText(list[i].path)});
    return out;
}

// Adds the plural s except for one: "1 error", but "0 errors" and "2 errors".
std::string Count(int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}
}  // namespace

std::string ValidateHelpText() {
    return R"(Usage: hideseek validate [--content DIR] [FILES]

Checks level files as the game checks a level when it loads, and lists every finding with
the file, the place and what is wrong. Without FILES, every level of the build list in
project.json. Behaviour graphs come from the content folder (--content DIR, default: the
built-in one).

Exit codes: 0 no level has an error (warnings allowed), 1 a level has an error,
2 bad arguments or a file that cannot be read.
)";
}

int RunValidate(const std::vector<std::string>& args) {
    const Arguments a = Parse(args);
    if (!a.error.empty()) {
        std::fprintf(stderr, "hideseek validate: %s\n", a.error.c_str());
        return 2;
    }
    if (a.help) {
        std::fputs(ValidateHelpText().c_str(), stdout);
        return 0;
    }
    std::vector<Level> levels;
    if (!ReadFiles(a.files, levels)) return 2;
    // Engine messages (a nav mesh warning, say) go to stderr; the findings to stdout.
    Engine::LogConsole::SetEchoToStderr(true);
    int failed = 0;
    try {
        // The root is set once, ahead of every Fresh, because installing the content reads from
        // it; it therefore has to hold across the engine resets.
        if (!a.content.empty()) Engine::Content::SetRoot(a.content);
        if (a.files.empty()) {
            // The build list is available only once the content is installed, so this extra set-up
            // comes before the one made for each level.
            Fresh();
            levels = BuildListLevels();
        }
        for (const Level& level : levels) {
            Fresh();
            int errors = 0, warnings = 0;
            for (const Game::Level::LevelFinding& f :
                 Game::Level::ValidateLevelText(level.text, level.source)) {
                std::printf("%s\n", f.Text().c_str());
                ++(f.error ? errors : warnings);
            }
            if (errors == 0 && warnings == 0)
                std::printf("%s: ok\n", level.source.c_str());
            else
                std::printf("%s: %s, %s\n", level.source.c_str(), Count(errors, "error").c_str(),
                            Count(warnings, "warning").c_str());
            // Adds one per level, however many errors it has: a level with three errors counts
            // once, and one with only warnings does not count.
            failed += errors > 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hideseek validate: %s\n", e.what());
        Engine::Runtime::Reset();
        return 1;
    }
    Engine::Runtime::Reset();
    std::printf("%s checked: %d with errors\n", Count(int(levels.size()), "level").c_str(), failed);
    return failed > 0 ? 1 : 0;
}

}  // namespace App
