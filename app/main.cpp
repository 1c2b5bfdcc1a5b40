/*
 * Chooses the run mode: a first argument of "validate" or "simulate" passes the remaining
 * arguments to that command, and anything else is parsed as the game's own options, which lead to
 * a headless or a windowed run. The chosen function's result becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Headless.h"
#include "app/Options.h"
#include "app/Simulate.h"
#include "app/Validate.h"
#include "app/Windowed.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "validate")
        return App::RunValidate({args.begin() + 1, args.end()});
    if (!args.empty() && args.front() == "simulate")
        return App::RunSimulate({args.begin() + 1, args.end()});
    App::ParseResult parsed = App::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "hideseek: %s\n", parsed.error.c_str());
        return 2;
    }
    const App::Options& o = parsed.options;
    if (o.help) {
        std::fputs(App::HelpText().c_str(), stdout);
        return 0;
    }
    if (o.headless) return App::RunHeadless(o);
    return App::RunWindowed(o);
}
