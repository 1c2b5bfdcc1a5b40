/*
 * Holds the help text and turns the command line into Options. ParseOptions walks the words with
 * an ArgReader, checks each value as it is read, and then checks the combinations, which may
 * depend on options given in any order. The first problem ends the parsing, with its message in
 * the result's error. The help text is written by hand, so a new option needs both a branch in the
 * parser and a line there.
 */
#include "app/Options.h"

#include <limits>

#include "app/ArgReader.h"

namespace App {

// The text begins right after the opening bracket, so the output has no blank line at the top.
// ParseOptions knows neither validate nor simulate and would call them unknown options, so those
// words have to be taken off before it is called.
std::string HelpText() {
    return R"(Hide & Seek: a hide-and-seek game, level by level.

Usage:
  hideseek [options]                 play in a window
  hideseek --headless [options]      run without a window, printing the log
  hideseek --screenshot FILE --frames N [options]
                                     run the window for N frames and save a PNG
  hideseek validate [FILES]          check level files (default: the build list's)
  hideseek simulate [options]        bots play many games per level and mode; a report
                                     of win rates (see hideseek simulate --help)

Options:
  --headless           no window; a virtual clock at 60 frames per second
  --frames N           stop after N frames
  --seconds S          stop after S simulated seconds (headless)
  --seed N             seed every random source (a seeded run repeats exactly); without
                       it play seeds from the clock. Every run logs "Seed N" at start-up
  --data-dir DIR       folder of the stored progress (default: $XDG_DATA_HOME/hideseek)
  --content DIR        content folder (levels, resources; default: the built-in one)
  --input FILE         scripted input: timed key, axis, touch, mouse, click and app events
  --ads FILE           advertising settings: fill, latency, failures, durations, seed
                       (default: ads.json of the content folder)
  --scene NAME         start that level scene on its own (it then opens the game on it)
  --demo               play one hide game: Hide after two seconds, then the main button
                       of the end-of-game screen at 55 seconds
  --computer           the computer drives every unit of the level once the menu is up
                       (the seeker hunts, the others hide; catches are logged)
  --screenshot FILE    write a PNG of the last frame (needs --frames)
  --bot hide|seek      a bot plays from the menu on, game after game, through the stick
                       and the buttons as a person would
  --skill S            the bot's skill from 0 (beginner) to 1 (expert); default 0.5
  --help               this text

Exit codes: 0 done, 1 failure, 2 bad command line or no display.
)";
}

// An option given twice keeps its last value. --help does not stop the reading, so a wrong option
// after it is still an error.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of the result so far: options read before the error stay filled in, so a
    // caller has to look at the error first.
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (ArgReader in(args); in.Next();) {
        // Refers to the word in args, not to the reader's position, so it still names the option
        // after a value has been taken.
        const std::string& a = in.Option();
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--computer") {
            o.computer = true;
        } else if (a == "--frames") {
            int n;
            // "1.5" is refused because the number must use up the whole word; "-5" is read and
            // then stopped by the range.
            if (!in.Number(n) || n <= 0) return fail("--frames needs a whole number above 0");
            o.frames = n;
        } else if (a == "--seconds") {
            // At least one frame, and no more frames than a run counts (Session::FrameBudget).
            double s;
            // The added half rounds to the nearest frame: 0.01 s gives 1.1 and passes, 0.005 s
            // gives 0.8 and is refused. A value that cannot be read counts as 0 and fails the same
            // test.
            const double frames = in.Number(s) ? s * 60.0 + 0.5 : 0.0;
            // Written as a negated range because "nan" reads as a number and compares false with
            // everything; a plain test for too small or too large would let it through.
            if (!(frames >= 1.0 && frames < double(std::numeric_limits<int>::max()) + 1.0))
                return fail("--seconds needs a number of seconds from 1/60 to 35791394");
            o.seconds = s;
        } else if (a == "--seed") {
            unsigned s;
            // An unsigned type takes no minus sign, so "-1" is refused and does not wrap around to
            // a large seed.
            if (!in.Number(s)) return fail("--seed needs a whole number from 0 to 4294967295");
            o.seed = s;
        } else if (a == "--data-dir") {
            // An empty word, as from --data-dir "", counts as a value for the reader and is turned
            // away here.
            if (!in.Value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--content") {
            if (!in.Value(v) || v.empty()) return fail("--content needs a folder");
            o.contentDir = v;
        } else if (a == "--input") {
            if (!in.Value(v) || v.empty()) return fail("--input needs a file");
            // Catches a folder early, with a message that names it. A path that does not exist
            // passes this test.
            if (IsFolder(v)) return fail("--input needs a file, not the folder \"" + v + "\"");
            o.inputFile = v;
        } else if (a == "--ads") {
            if (!in.Value(v) || v.empty()) return fail("--ads needs a settings file");
            if (IsFolder(v)) return fail("--ads needs a file, not the folder \"" + v + "\"");
            o.adsFile = v;
        } else if (a == "--scene") {
            if (!in.Value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--bot") {
            if (!in.Value(v) || (v != "hide" && v != "seek"))
                return fail("--bot needs \"hide\" or \"seek\"");
            o.bot = v;
        } else if (a == "--skill") {
            float s;
            // Negated for the same reason as --seconds: "nan" must not pass. Both ends, 0 and 1,
            // are allowed.
            if (!in.Number(s) || !(s >= 0 && s <= 1))
                return fail("--skill needs a number from 0 to 1");
            o.skill = s;
        } else if (a == "--screenshot") {
            if (!in.Value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else {
            return fail("unknown option \"" + a + "\" (see --help)");
        }
    }
    // These checks wait until all words are read, so that --skill 0.8 --bot hide is as good as the
    // other way round.
    if (o.frames && o.seconds) return fail("give --frames or --seconds, not both");
    if (o.screenshot && o.headless)
        return fail("--screenshot needs the window; leave out --headless");
    if (o.screenshot && !o.frames) return fail("--screenshot needs --frames N");
    if (o.skill && !o.bot) return fail("--skill is for a --bot run");
    // The demo and the computer also steer units, so a bot would compete with them for the same
    // game.
    if (o.bot && (o.demo || o.computer))
        return fail("--bot plays the player's side; leave out --demo and --computer");
    if (o.seconds && !o.headless)
        return fail("--seconds is for --headless runs; use --frames with a window");
    return r;
}

}  // namespace App
