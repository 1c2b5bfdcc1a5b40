// The parts of `hideseek simulate` around the games: its command line, the seeds of the
// games, the report's figures and troubles, and the worker processes, here with stand-in
// workers that answer, die or go silent on cue.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/simulate/PlayedGame.h"
#include "app/simulate/Report.h"
#include "app/simulate/SimulateOptions.h"
#include "app/simulate/Workers.h"

namespace {
using namespace App::Simulate;
using Bots::Role;

// Ranges are expanded and repeats dropped: in 2,5-7,6 the 6 comes up twice but is listed once.
TEST(SimulateOptions, LevelsModesAndNumbers) {
    auto r = ParseOptions({"--levels", "2,5-7,6", "--modes", "seek", "--games", "3", "--skill",
                           "0.25", "--jobs", "4", "--seed", "9", "--json", "out.json"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.levels, (std::vector<int>{2, 5, 6, 7}));
    EXPECT_EQ(r.options.modes, (std::vector<Role>{Role::Seek}));
    EXPECT_EQ(r.options.games, 3);
    EXPECT_FLOAT_EQ(r.options.skill, 0.25f);
    EXPECT_EQ(r.options.jobs, 4);
    EXPECT_EQ(r.options.seed, 9u);
    EXPECT_EQ(*r.options.json, "out.json");
    // Defaults: every level (filled in once the build list is known), both modes.
    const Options defaults = ParseOptions({}).options;
    EXPECT_TRUE(defaults.levels.empty());
    EXPECT_EQ(defaults.modes, (std::vector<Role>{Role::Hide, Role::Seek}));
    // The command line refuses 0 for --jobs, so a 0 here can only mean that no number was given.
    EXPECT_EQ(defaults.jobs, 0);

    // Level numbers start at 1, a range must not run backwards and a list must not have an empty
    // entry. The last case shows that --frames, known to the game's own command line, is unknown
    // to this one.
    struct {
        std::vector<std::string> args;
        const char* message;
    } bad[] = {
        {{"--levels", "0-3"}, "--levels needs level numbers from 1"},
        {{"--levels", "4-2"}, "--levels needs level numbers from 1"},
        {{"--levels", "1,,2"}, "--levels needs level numbers from 1"},
        {{"--modes", "hide,run"}, "--modes needs"},
        {{"--games", "0"}, "--games needs a whole number from 1"},
        {{"--skill", "2"}, "--skill needs a number from 0 to 1"},
        {{"--jobs", "0"}, "--jobs needs a whole number from 1 to 256"},
        {{"--json"}, "--json needs a file name"},
        {{"--frames", "3"}, "simulate: unknown option \"--frames\""},
    };
    for (const auto& c : bad) {
        const std::string error = ParseOptions(c.args).error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The seed follows from the run's seed, the level, the mode and the game's index, not from its
// place in the plan. A single game of a big run can therefore be played again in a smaller one
// with the same run seed.
TEST(SimulateOptions, AGameKeepsItsSeedWhateverElseTheRunHolds) {
    Options few;
    few.levels = {3};
    few.modes = {Role::Seek};
    few.games = 2;
    few.seed = 5;
    Options many = few;
    many.levels = {1, 2, 3};
    many.modes = {Role::Hide, Role::Seek};
    many.games = 10;
    // The plan holds levels times modes times games: 1 x 1 x 2 = 2 for the small run and 3 x 2 x
    // 10 = 60 for the big one.
    const std::vector<GameSpec> a = Plan(few), b = Plan(many);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 60u);
    for (const GameSpec& g : a) {
        // Compares what the game is, not where it stands: the small run's first game, level 3 as
        // seeker, comes at place 50 in the big plan, after two levels of 20 games and ten hide
        // games.
        const auto same = std::find_if(b.begin(), b.end(), [&](const GameSpec& o) {
            return o.level == g.level && o.mode == g.mode && o.index == g.index;
        });
        // Must stop the test on a miss, since the next line dereferences the iterator.
        ASSERT_NE(same, b.end());
        EXPECT_EQ(same->seed, g.seed);
    }
    // Every game of a run has a seed of its own, and another run seed gives others.
    std::set<uint32_t> seeds;
    for (const GameSpec& g : b)
        seeds.insert(g.seed);
    // The set drops repeated seeds, so equal sizes prove that all 60 differ.
    EXPECT_EQ(seeds.size(), b.size());
    EXPECT_NE(GameSeed(6, 3, Role::Seek, 0), GameSeed(5, 3, Role::Seek, 0));
    // The plan runs level by level, mode by mode, in the order asked.
    EXPECT_EQ(b[0].level, 1);
    EXPECT_EQ(b[10].mode, Role::Seek);
    EXPECT_EQ(b[20].level, 2);
}

// Checks the 95 % Wilson interval of a win rate, which stays within 0 to 1 and keeps a width even
// when every game went one way: no win in 20 still allows a rate of up to 0.1611. The tolerance is
// wider than the rounding of the four-place figures.
TEST(SimulateReport, WilsonIntervals) {
    struct {
        int wins, games;
        double low, high;
    } cases[] = {
        {8, 10, 0.4902, 0.9433},
        {0, 20, 0.0, 0.1611},
        {20, 20, 0.8389, 1.0},
        {160, 200, 0.7391, 0.8495},
    };
    for (const auto& c : cases) {
        const Interval i = Wilson(c.wins, c.games);
        EXPECT_NEAR(i.low, c.low, 5e-4) << c.wins << "/" << c.games;
        EXPECT_NEAR(i.high, c.high, 5e-4) << c.wins << "/" << c.games;
    }
}

// Leaves the status at its default, which the report counts as a finished game; callers overwrite
// it for the other outcomes.
GameResult Finished(bool won, float length, int catches, bool timeOut) {
    GameResult r;
    r.won = won;
    r.length = length;
    r.catches = catches;
    r.timeOut = timeOut;
    r.coins = 2;
    return r;
}

TEST(SimulateReport, RowsCountFinishedGamesAndNameEveryTroubleWithItsSeed) {
    Options options;
    options.levels = {1};
    options.modes = {Role::Hide};
    options.games = 5;
    const std::vector<GameSpec> plan = Plan(options);
    // Results belong to the plan's games by position, so the fourth entry is the outcome of
    // plan[3].
    std::vector<GameResult> results = {Finished(true, 48, 1, true),
                                       Finished(false, 10, 2, false),
                                       Finished(true, 48, 3, true),
                                       {},
                                       {}};
    results[3].status = GameResult::Status::Hung;
    results[3].problem = "no end after 70.0 s";
    results[4] = Finished(false, 20, 1, false);
    results[4].status = GameResult::Status::BrokeInvariant;
    results[4].problem = "Hider2 stood inside a wall";
    const Report report = Report::Make(plan, results, {"Shell", "Level1"});
    ASSERT_EQ(report.rows.size(), 1u);
    const Row& row = report.rows[0];
    // The hung game tells nothing of the outcome; the one that broke an invariant ended.
    EXPECT_EQ(row.games, 4);
    EXPECT_EQ(row.wins, 2);
    // The hung game is left out of each figure. The lengths in order are 10, 20, 48, 48, which
    // gives a mean of 31.5 and a median of 34, halfway between the middle two; two of the four
    // games ran out of time.
    EXPECT_DOUBLE_EQ(row.meanLength, (48 + 10 + 48 + 20) / 4.0);
    EXPECT_DOUBLE_EQ(row.medianLength, (20 + 48) / 2.0);
    EXPECT_DOUBLE_EQ(row.catches, 7 / 4.0);
    EXPECT_DOUBLE_EQ(row.timeOuts, 0.5);
    // The game that broke an invariant counts twice over: in the row, because it ended, and here
    // among the troubles.
    ASSERT_EQ(report.troubles.size(), 2u);
    const std::string table = report.Table();
    // The text includes the padding between columns, so a change of their widths has to be made
    // here too. The name comes from the scene list, where the shell takes place 0 and level 1
    // therefore finds its name at index 1.
    EXPECT_NE(table.find("Level1     hide      4    50.0 %"), std::string::npos) << table;
    // Games are numbered from 1 for the reader, so plan[3] is called game 4; the seed is the one
    // it was planned with.
    EXPECT_NE(table.find("Game 4 of level 1 (hide, seed " + std::to_string(plan[3].seed) +
                         ") hung: no end after 70.0 s"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("broke an invariant: Hider2 stood inside a wall"), std::string::npos);
    const std::string json = report.Json(options);
    EXPECT_NE(json.find("\"winRate\": 0.5"), std::string::npos) << json;
    EXPECT_NE(json.find("\"kind\": \"hung\""), std::string::npos) << json;
}

TEST(SimulateWorkers, ResultsAndGamesCrossThePipeUnchanged) {
    GameResult r = Finished(true, 47.25f, 3, true);
    r.id = 12;
    r.rescues = 1;
    r.status = GameResult::Status::BrokeInvariant;
    // The line break comes back as a space in the check below, because a result crosses the pipe
    // as one line and a break inside it would look like the end of the answer.
    r.problem = "Seeker stood off the walkable area\nat (1, 2)";
    const auto back = GameResult::Decode(r.Encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, 12);
    EXPECT_EQ(back->status, r.status);
    EXPECT_TRUE(back->won && back->timeOut);
    EXPECT_FLOAT_EQ(back->length, 47.25f);
    EXPECT_EQ(back->catches, 3);
    EXPECT_EQ(back->rescues, 1);
    EXPECT_EQ(back->problem, "Seeker stood off the walkable area at (1, 2)");
    // A line cut short gives no result at all instead of one with some fields left at their
    // defaults.
    EXPECT_FALSE(GameResult::Decode("12 0 1"));

    // The seed lies above 2147483647, so a step that passed it through a signed 32-bit number
    // would show up here.
    const GameSpec g{4, 7, Role::Seek, 2, 4000000000u, 0.75f};
    GameSpec read;
    ASSERT_TRUE(DecodeGame(EncodeGame(g), read));
    EXPECT_EQ(read.id, 4);
    EXPECT_EQ(read.level, 7);
    EXPECT_EQ(read.mode, Role::Seek);
    EXPECT_EQ(read.index, 2);
    EXPECT_EQ(read.seed, 4000000000u);
    EXPECT_FLOAT_EQ(read.skill, 0.75f);
}

// Stand-in workers: a shell loop that answers each game with a win of its id's length,
// except as told.
WorkerLaunch Shell(const std::string& onGame) {
    WorkerLaunch launch;
    launch.program = "/bin/sh";
    // The fragment goes straight before echo, so it must be empty or end with a semicolon. The
    // answer starts with id, status, win and length; giving the id as length as well lets a test
    // see that an answer reached the right game.
    launch.args = {"-c",
                   "while read id rest; do " + onGame + " echo \"$id 0 1 $id 0 0 0 1\"; done"};
    launch.wallLimitSeconds = 60;
    return launch;
}

// With one level and one mode the plan is just n games, whose ids run from 0 to n - 1.
std::vector<GameSpec> Games(int n) {
    Options options;
    options.levels = {1};
    options.modes = {Role::Hide};
    options.games = n;
    return Plan(options);
}

TEST(SimulateWorkers, EveryGameIsAnsweredInThePlansOrderWhateverTheWorkers) {
    const std::vector<GameSpec> games = Games(9);
    int lastDone = 0;
    // Three workers may finish in any order, yet results come back by place in the plan. The
    // callback receives the number of games done so far, so its last call must report 9.
    const auto results = RunWorkers(Shell(""), 3, games, [&](int done) { lastDone = done; });
    ASSERT_EQ(results.size(), 9u);
    EXPECT_EQ(lastDone, 9);
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].status, GameResult::Status::Finished);
        EXPECT_EQ(results[i].id, int(i));
        EXPECT_FLOAT_EQ(results[i].length, float(i));
    }
}

// What a game leaves in its process tips close calls of the next one, so that a worker
// playing on would make the report depend on which games it happened to get.
TEST(SimulateWorkers, EveryGameIsPlayedByAWorkerOfItsOwn) {
    WorkerLaunch counting = Shell("");
    // The shell counts the games it has read and sends the count in the field for catches. Five
    // games for two workers would force a second game on one of them if workers were reused, and
    // that answer would say 2.
    counting.args = {"-c",
                     "n=0; while read id rest; do n=$((n+1)); echo \"$id 0 1 $id $n 0 0 1\"; done"};
    const auto results = RunWorkers(counting, 2, Games(5), [](int) {});
    for (const GameResult& r : results) {
        EXPECT_EQ(r.status, GameResult::Status::Finished);
        EXPECT_EQ(r.catches, 1) << "game " << r.id << " was game " << r.catches << " of its worker";
    }
}

TEST(SimulateWorkers, AWorkerThatDiesTakesOnlyItsGameAndOneThatGoesSilentIsStopped) {
    const std::vector<GameSpec> games = Games(6);
    // Game 2 kills its worker; the others are played by the rest and by its replacement.
    auto results = RunWorkers(Shell("[ $id = 2 ] && kill -SEGV $$;"), 2, games, [](int) {});
    ASSERT_EQ(results.size(), 6u);
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i].status,
                  i == 2 ? GameResult::Status::Failed : GameResult::Status::Finished);
    EXPECT_NE(results[2].problem.find("signal 11"), std::string::npos) << results[2].problem;

    // The sleep outlasts the limit of half a second by far, so game 1 can end only by being
    // stopped. With a single worker allowed at a time, game 2 finishing afterwards shows that a
    // new one took over.
    WorkerLaunch silent = Shell("[ $id = 1 ] && sleep 20;");
    silent.wallLimitSeconds = 0.5;
    results = RunWorkers(silent, 1, Games(3), [](int) {});
    EXPECT_EQ(results[0].status, GameResult::Status::Finished);
    EXPECT_EQ(results[1].status, GameResult::Status::Hung);
    EXPECT_NE(results[1].problem.find("no answer within"), std::string::npos);
    EXPECT_EQ(results[2].status, GameResult::Status::Finished);
}

}  // namespace
