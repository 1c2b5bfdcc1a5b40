/*
 * Checks how GameConfig serves parameters from its defaults, from values put straight into
 * ParamsMap, and from a JSON resource. The map holds values of several kinds, which GetValue turns
 * into floats and GetV3Value into vectors when they are read. FromJson lays the resource's members
 * over the defaults and refuses a bad one with a DataError that names the source and the path of
 * the member.
 */
#include <gtest/gtest.h>

#include "engine/Json.h"
#include "game/config/GameConfig.h"

using Game::Config::GameConfig;
using Game::Config::GameParam;

TEST(GameConfigTest, DefaultsKeepTheirKindAndReadAsFloats) {
    GameConfig config;
    EXPECT_EQ(config.GetValue(GameParam::CameraMenuZoom), 88.0f);
    EXPECT_EQ(config.GetValue(GameParam::EnemySpeed), 5.0f);
    EXPECT_TRUE(std::holds_alternative<int>(config.ParamsMap.at(GameParam::Speed)));
    EXPECT_TRUE(std::holds_alternative<float>(config.ParamsMap.at(GameParam::CoinRadius)));
    // The count is exact, so a default added or removed has to be matched here.
    EXPECT_EQ(config.ParamsMap.size(), 13u);
}

TEST(GameConfigTest, TextValuesReadAsNumbersAndMissingOnesNameTheParameter) {
    GameConfig config;
    config.ParamsMap[GameParam::Speed] = std::string("2.5");
    EXPECT_EQ(config.GetValue(GameParam::Speed), 2.5f);
    config.ParamsMap.erase(GameParam::CameraGameZoom);
    try {
        // The erased entry does not fall back to its default of any kind: the read throws, and
        // FAIL ends the test if it does not.
        config.GetValue(GameParam::CameraGameZoom);
        FAIL();
    } catch (const Game::Config::ParamNotFound& e) {
        EXPECT_STREQ(e.what(), "CameraGameZoom");
    }
}

TEST(GameConfigTest, Vector3TextForms) {
    struct {
        const char* text;
        bool ok;
        Engine::Vec3 v;
    } cases[] = {
        {"(1, 2, 3)", true, {1, 2, 3}},
        {"(1, 2, x)", false, {1, 2, 0}},
        {"{\"x\":1.5,\"y\":-2,\"z\":3}", true, {1.5f, -2, 3}},
        {"(1, 2)", false, {1, 2, 0}},
        {"1,2,3", false, {0, 0, 0}},  // parts without a colon carry no number
        {"", false, {0, 0, 0}},
    };
    for (auto& c : cases) {
        // Starting from nines shows that a failed parse still overwrites the output: "(1, 2)"
        // returns false yet leaves {1, 2, 0}. A caller has to look at the result before using the
        // vector.
        Engine::Vec3 v{9, 9, 9};
        EXPECT_EQ(GameConfig::TryParseVector3(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.v) << c.text;
    }
}

TEST(GameConfigTest, VectorTextIsParsedOnFirstReadAndKeptAsAVector) {
    GameConfig config;
    config.ParamsMap[GameParam::AudibilityRadius] = std::string("(4, 5, 6)");
    EXPECT_EQ(config.GetV3Value(GameParam::AudibilityRadius), (Engine::Vec3{4, 5, 6}));
    EXPECT_TRUE(std::holds_alternative<Engine::Vec3>(config.ParamsMap.at(GameParam::AudibilityRadius)));
    // Speed holds an int by default, which is neither a vector nor text to parse into one.
    EXPECT_THROW(config.GetV3Value(GameParam::Speed), std::invalid_argument);
}

TEST(GameConfigTest, ResourceOverridesDefaultsAndBadMembersAreNamed) {
    // The member "3" is EnemySpeed by its number, so 6 replaces the 4.5 given earlier by name.
    GameConfig config = GameConfig::FromJson(R"({"ParamsMap": {"EnemySpeed": 4.5, "Speed": 2, "3": 6}})", "config");
    EXPECT_EQ(config.GetValue(GameParam::EnemySpeed), 6.0f) << "a later member by number wins";
    EXPECT_EQ(config.GetValue(GameParam::Speed), 2.0f);
    EXPECT_EQ(config.GetValue(GameParam::CameraMenuZoom), 88.0f);
    try {
        GameConfig::FromJson(R"({"ParamsMap": {"Sped": 2}})", "resources/config");
        FAIL();
    } catch (const Engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("resources/config: at /ParamsMap/Sped: expected a parameter name"),
                  std::string::npos)
            << e.what();
    }
}

// A value that the game could not use is refused when the resource loads, at its member,
// instead of failing later in the menu or every frame.
TEST(GameConfigTest, ValuesAreCheckedForKindAndRangeWhenTheResourceLoads) {
    struct {
        const char* member;
        const char* message;  // empty: accepted
    } cases[] = {
        {R"("EnemySpeed": "abc")", "at /ParamsMap/EnemySpeed: expected a number, found \"abc\""},
        {R"("MinDistanceToEnemy": "x")", "at /ParamsMap/MinDistanceToEnemy: expected a number"},
        {R"("Speed": {"x": 1, "y": 2, "z": 3})", "at /ParamsMap/Speed: expected a number"},
        {R"("CoinRadius": "inf")", "at /ParamsMap/CoinRadius: expected a number"},
        {R"("EnemySpeed": -1)", "at /ParamsMap/EnemySpeed: expected a number from 0, found -1"},
        {R"("RescueReloadDuration": "-0.5")",
         "at /ParamsMap/RescueReloadDuration: expected a number from 0"},
        {R"("CameraGameZoom": 180)",
         "at /ParamsMap/CameraGameZoom: expected a field of view above 0 and below 180 degrees, "
         "found 180"},
        {R"("CameraSeekZoom": 0)",
         "at /ParamsMap/CameraSeekZoom: expected a field of view above 0"},
        {R"("EnemySpeed": "2.5")", ""},
        {R"("GameStartDelayDuration": 0)", ""},
        {R"("CameraMenuZoom": 179.5)", ""},
        // Nothing reads it, so it may hold any kind of value.
        {R"("AudibilityRadius": {"x": 1, "y": 2, "z": 3})", ""},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"ParamsMap": {)") + c.member + "}}";
        try {
            GameConfig::FromJson(text, "resources/config");
            EXPECT_STREQ(c.message, "") << "accepted " << c.member;
        } catch (const Engine::DataError& e) {
            // Only the start of the message needs to be listed, since this looks for the source
            // and the expected text anywhere in what was thrown.
            EXPECT_NE(std::string(e.what()).find(std::string("resources/config: ") + c.message),
                      std::string::npos)
                << "got: " << e.what() << "\nexpected: " << c.message;
            // An empty message would be found in any refusal that names the source, so a case
            // meant to be accepted needs this check to fail when it is refused.
            EXPECT_NE(*c.message, '\0') << "refused " << c.member << ": " << e.what();
        }
    }
}
