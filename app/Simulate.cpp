/*
 * Runs the simulate command in one of two roles: a parent that plans games, hands them to worker
 * processes and prints a balance report, or, with --worker, a process that serves games. The
 * parent loads the content only to learn the level names, then launches its own executable with
 * the same content and ads settings. The plan, the results and the names meet in the report. The
 * table goes to stdout, while progress, summary and errors go to stderr, so the table can be
 * redirected alone.
 */
#include "app/Simulate.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "app/GameContent.h"
#include "app/simulate/PlayedGame.h"
#include "app/simulate/Progress.h"
#include "app/simulate/Report.h"
#include "app/simulate/SimulateOptions.h"
#include "app/simulate/Workers.h"
#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"

namespace App {
namespace {
using namespace App::Simulate;

// Reads Linux's /proc/self/exe link rather than argv[0], so neither the working directory nor PATH
// affects which program the workers run. A failed read becomes an exception, which RunSimulate
// turns into exit code 1.
std::string ThisProgram() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("cannot find this program to start workers: " + ec.message());
    return self.string();
}

// The level names of the build list by build index ("Level1" at 1).
std::vector<std::string> LevelNames() {
    std::vector<std::string> names;
    // The shell scene at index 0 stays in the list, so a level number can be used directly as an
    // index.
    for (const auto& entry : Engine::SceneManager::BuildList())
        names.push_back(std::filesystem::path(entry.path).stem().string());
    return names;
}
}  // namespace

int RunSimulate(const std::vector<std::string>& args) {
    ParseResult parsed = Simulate::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "hideseek: %s\n", parsed.error.c_str());
        return 2;
    }
    Simulate::Options options = parsed.options;
    if (options.help) {
        std::fputs(Simulate::HelpText().c_str(), stdout);
        return 0;
    }
    const GameSetting setting{options.contentDir, options.adsFile};
    Engine::LogConsole::SetEchoToStderr(false);
    if (options.worker) return ServeGames(setting);

    std::vector<std::string> names;
    try {
        if (options.contentDir) Engine::Content::SetRoot(*options.contentDir);
        Engine::Runtime::Reset();
        Game::GameContent::Install();
        names = LevelNames();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hideseek simulate: %s\n", e.what());
        return 1;
    }
    // Index 0 is not a level: a build list of six entries gives levels 1 to 5.
    const int levels = int(names.size()) - 1;
    if (options.levels.empty())
        for (int l = 1; l <= levels; ++l)
            options.levels.push_back(l);
    // This limit can only be checked here, because the arguments were parsed before the build list
    // was known.
    for (int l : options.levels)
        if (l > levels) {
            std::fprintf(stderr,
                         "hideseek: --levels: there is no level %d (the levels are 1 to %d)\n", l,
                         levels);
            return 2;
        }
    // Zero jobs means one worker per hardware thread. hardware_concurrency may itself return 0
    // when the count is unknown, hence the minimum of one.
    if (options.jobs == 0) options.jobs = int(std::max(1u, std::thread::hardware_concurrency()));

    const std::vector<GameSpec> plan = Simulate::Plan(options);
    WorkerLaunch launch;
    try {
        launch.program = ThisProgram();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hideseek simulate: %s\n", e.what());
        return 1;
    }
    // "simulate" has to come first, since main picks the command by the first argument.
    launch.args = {"simulate", "--worker"};
    if (options.contentDir)
        launch.args.insert(launch.args.end(), {"--content", *options.contentDir});
    if (options.adsFile) launch.args.insert(launch.args.end(), {"--ads", *options.adsFile});

    std::fprintf(stderr,
                 "Simulating %zu games (%zu levels, %zu modes, %d each) on %d workers, seed %u, "
                 "skill %.2f\n",
                 plan.size(), options.levels.size(), options.modes.size(), options.games,
                 options.jobs, options.seed, options.skill);
    Progress progress(int(plan.size()), stderr);
    std::vector<GameResult> results;
    try {
        results = RunWorkers(launch, options.jobs, plan, [&](int done) { progress.Update(done); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\nhideseek simulate: %s\n", e.what());
        return 1;
    }
    progress.Finish(int(plan.size()));
    const double seconds = progress.ElapsedSeconds();

    const Report report = Report::Make(plan, results, names);
    std::fputs(report.Table().c_str(), stdout);
    std::fflush(stdout);
    int code = report.troubles.empty() ? 0 : 1;
    if (options.json) {
        std::ofstream out(*options.json, std::ios::binary | std::ios::trunc);
        out << report.Json(options);
        // One test after writing also covers a file that did not open, because the failed stream
        // ignores the output. The table is already printed, so only the exit code changes.
        if (!out) {
            std::fprintf(stderr, "hideseek simulate: cannot write %s\n", options.json->c_str());
            code = 1;
        }
    }
    const double rate = seconds > 0 ? double(plan.size()) / seconds : 0;
    // Workers beyond the number of games are not counted: 3 games on 8 jobs give 3. With 600 games
    // in 20 s on 8 workers the summary shows 30 games/s and 3.75 per core.
    const int used = std::min<int>(options.jobs, int(plan.size()));
    std::fprintf(stderr,
                 "Played %zu games in %.1f s on %d workers: %.1f games/s, %.2f games/s per core\n",
                 plan.size(), seconds, used, rate, rate / std::max(1, used));
    if (!report.troubles.empty())
        std::fprintf(
            stderr,
            "hideseek simulate: %zu games crashed, hung or broke an invariant (listed above)\n",
            report.troubles.size());
    return code;
}

}  // namespace App
