// The content list is checked when it is read: the shell scene first, level files after it,
// and the layers the game plays on.

#include <gtest/gtest.h>

#include <string>

#include "app/GameContent.h"
#include "engine/Json.h"

namespace {
using Game::GameContent;

// Holds the whole member, key included, so that a case can pass a misshapen one in its place.
constexpr const char* kLayers = R"("layers": {"0": "Default", "8": "Victim"})";

// Joins raw JSON pieces without checking them. Empty layers drop the comma along with the member,
// so the text stays valid JSON and the reader complains of the missing member, not of the syntax.
std::string Project(const std::string& scenes, const std::string& layers = kLayers) {
    return "{\"scenes\": " + scenes + (layers.empty() ? "" : ", " + layers) + "}";
}

TEST(GameContentTest, ReadsTheShippedShapeOfList) {
    auto list = GameContent::Read(
        Project(R"(["shell/Shell.scene", "levels/Level1.json", "levels/Level2.json"])"), "p.json");
    ASSERT_EQ(list.scenes.size(), 3u);
    EXPECT_EQ(list.scenes[0].path, "shell/Shell.scene");
    EXPECT_EQ(list.scenes[2].path, "levels/Level2.json");
    // Layers are kept as pairs of number and name: Victim is second in the list although its
    // number is 8, so a place in the list must not be taken for a layer number.
    ASSERT_EQ(list.layers.size(), 2u);
    EXPECT_EQ(list.layers[1].first, 8);
    EXPECT_EQ(list.layers[1].second, "Victim");
}

// Each case expects the file's name, the place as a JSON path and the reason. Places count from 0,
// so a wrong third scene is reported at /scenes/2.
TEST(GameContentTest, RejectsWhatCannotBePlayedWithFileAndPlace) {
    struct {
        std::string text;
        const char* message;
    } cases[] = {
        {Project(R"(["levels/Level1.json", "shell/Shell.scene"])"),
         "p.json: at /scenes/0: expected the shell scene (a .scene file) first, found "
         "\"levels/Level1.json\""},
        {Project(R"(["shell/Shell.scene", "levels/Level1.json", "shell/Other.scene"])"),
         "p.json: at /scenes/2: expected a level file (.json), found \"shell/Other.scene\""},
        {Project(R"(["shell/Shell.scene"])"),
         "p.json: at /scenes: expected the shell scene and at least one level"},
        {Project(R"(["shell/Shell.scene", "../outside.json"])"),
         "p.json: at /scenes/1: expected a path inside the content folder"},
        {Project(R"(["shell/Shell.scene", "levels/Level1.json"])", ""),
         "p.json: at /: missing member \"layers\""},
        {Project(R"(["shell/Shell.scene", "levels/Level1.json"])", R"("layers": ["Default"])"),
         "p.json: at /layers: expected an object of layer names by number"},
        {Project(R"(["shell/Shell.scene", "levels/Level1.json"])", R"("layers": {"0": "Default"})"),
         "p.json: at /layers: expected a layer named \"Victim\""},
        {Project(R"(["shell/Shell.scene", "levels/Level1.json"])",
                 R"("layers": {"0": "Default", "32": "Victim"})"),
         "p.json: at /layers/32: expected a layer number from 0 to 31"},
    };
    // ADD_FAILURE notes an accepted case without throwing, so the remaining cases still run. Only
    // DataError is caught; another type of exception fails the test at once.
    for (const auto& c : cases) {
        try {
            GameContent::Read(c.text, "p.json");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "got: " << e.what() << "\nexpected: " << c.message;
        }
    }
}

}  // namespace
