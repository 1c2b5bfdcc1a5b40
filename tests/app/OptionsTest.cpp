/*
 * Runs argument lists through ParseOptions and looks at the two halves of its result, the options
 * and the error. An empty error means the line was accepted; otherwise the error has to contain
 * the text given for the case. Options that take a value are read through a dereference, so the
 * error is checked before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

using App::ParseOptions;

TEST(OptionsTest, ValidCommandLines) {
    // These options can stand together on one line; --seconds is accepted here only because
    // --headless is present.
    auto r = ParseOptions({"--headless", "--seconds", "2.5", "--seed", "7", "--data-dir", "d",
                           "--input", "i.txt", "--scene", "Level3", "--ads", "none.json"});
    // ASSERT leaves the test here on an error, before the lines below dereference values that
    // might not be set.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    // 2.5 has an exact binary form and can be compared with EXPECT_EQ; 0.8 further down has none,
    // hence EXPECT_FLOAT_EQ.
    EXPECT_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(*r.options.seed, 7u);
    EXPECT_EQ(*r.options.dataDir, "d");
    EXPECT_EQ(*r.options.inputFile, "i.txt");
    EXPECT_EQ(*r.options.scene, "Level3");
    EXPECT_EQ(*r.options.adsFile, "none.json");
    EXPECT_EQ(ParseOptions({"--screenshot", "m.png", "--frames", "60"}).error, "");
    EXPECT_TRUE(ParseOptions({"--help"}).options.help);
    const auto watch = ParseOptions({"--demo", "--computer"}).options;
    EXPECT_TRUE(watch.demo && watch.computer);
    const auto bot = ParseOptions({"--headless", "--bot", "seek", "--skill", "0.8"}).options;
    EXPECT_EQ(*bot.bot, "seek");
    EXPECT_FLOAT_EQ(*bot.skill, 0.8f);
    EXPECT_EQ(ParseOptions({}).error, "");
    // The ends of the --seconds range: one frame, and the most frames a run counts.
    EXPECT_EQ(ParseOptions({"--headless", "--seconds", "0.0167"}).error, "");
    // At 60 frames a second this makes 2147483640 frames, just within a signed 32-bit count
    // (2147483647); one second more would pass it, as the rejected 35791395 below shows.
    EXPECT_EQ(ParseOptions({"--headless", "--seconds", "35791394"}).error, "");
}

// Besides bad values, the cases cover options that need or exclude each other. An option's name is
// not taken as another's value, so --data-dir followed by --headless lacks its folder, and a
// number with trailing letters such as 12x is refused whole.
TEST(OptionsTest, BadCommandLinesSayWhatIsWrong) {
    struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--headless", "--frames"}, "--frames needs a whole number above 0"},
        {{"--headless", "--frames", "0"}, "--frames needs a whole number above 0"},
        {{"--headless", "--frames", "12x"}, "--frames needs a whole number above 0"},
        {{"--headless", "--seconds", "-1"}, "--seconds needs a number of seconds from"},
        {{"--headless", "--seconds", "nan"}, "--seconds needs a number of seconds from"},
        // Less than one frame, or more frames than the count holds.
        {{"--headless", "--seconds", "1e-9"}, "--seconds needs a number of seconds from"},
        {{"--headless", "--seconds", "0.008"}, "--seconds needs a number of seconds from"},
        {{"--headless", "--seconds", "35791395"}, "--seconds needs a number of seconds from"},
        {{"--headless", "--seconds", "1e300"}, "--seconds needs a number of seconds from"},
        {{"--headless", "--input", "/"}, "--input needs a file, not the folder \"/\""},
        {{"--headless", "--ads", "/"}, "--ads needs a file, not the folder \"/\""},
        {{"--headless", "--frames", "5", "--seconds", "1"}, "give --frames or --seconds, not both"},
        {{"--seed", "-3"}, "--seed needs a whole number"},
        {{"--data-dir", "--headless"}, "--data-dir needs a folder"},
        {{"--headless", "--ads"}, "--ads needs a settings file"},
        {{"--screenshot", "x.png"}, "--screenshot needs --frames N"},
        {{"--headless", "--screenshot", "x.png", "--frames", "3"}, "--screenshot needs the window"},
        {{"--seconds", "3"}, "--seconds is for --headless runs"},
        {{"--headless", "--bot", "run"}, "--bot needs \"hide\" or \"seek\""},
        {{"--headless", "--bot", "hide", "--skill", "1.5"}, "--skill needs a number from 0 to 1"},
        {{"--headless", "--skill", "0.5"}, "--skill is for a --bot run"},
        {{"--headless", "--bot", "hide", "--demo"}, "--bot plays the player's side"},
    };
    for (auto& c : cases) {
        // Only a part of the error is compared, so the cases for --seconds can leave out the
        // limits that follow "from".
        std::string error = ParseOptions(c.args).error;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "got: " << error << "\nexpected: " << c.message;
    }
}
