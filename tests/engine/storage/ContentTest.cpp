/*
 * Checks that content paths stay inside the content root and that text resources are found by bare
 * name. The fixture builds a small tree in a temporary folder, with links that stay inside and
 * links that lead out, and points the process-wide root at it for one test. Refused paths are run
 * as parameters through Resolve and ReadText, and the remaining tests cover reading, existence and
 * TextResources::Load.
 */
#include "engine/Content.h"

#include <gtest/gtest.h>

#include "engine/TextResources.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using Engine::Content;
using Engine::ContentError;
using Engine::TextResources;
using TestSupport::TempDir;
using TestSupport::WriteFile;

// Returns the text of a ContentError, or a fixed marker when nothing was thrown, so a missing
// error shows up as a failed search in the caller. Exceptions of other types pass through and fail
// the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(no error)";
}

// content/ with levels, resources, a link that stays inside and one that leads out.
class ContentTest : public testing::Test {
  protected:
    void SetUp() override {
        // The root outlives the test, so the old value is kept and put back in TearDown; otherwise
        // later tests would look inside a folder that is gone.
        saved_ = Content::Root();
        root_ = dir_.Path() / "content";
        WriteFile(root_ / "levels" / "room.json", "{}");
        WriteFile(root_ / "resources" / "config.json", R"({"Speed":2})");
        WriteFile(root_ / "resources" / "notes.txt", "plain");
        // Two files with the same stem and different text show which extension Load prefers.
        WriteFile(root_ / "resources" / "both.json", "json");
        WriteFile(root_ / "resources" / "both.txt", "txt");
        WriteFile(dir_.Path() / "outside" / "secret.txt", "secret");
        WriteFile(dir_.Path() / "outside" / "config.json", "outside");
        fs::create_directory_symlink(root_ / "levels", root_ / "inner");
        fs::create_directory_symlink(dir_.Path() / "outside", root_ / "escape");
        fs::create_symlink(dir_.Path() / "outside" / "secret.txt",
                           root_ / "resources" / "leak.txt");
        Content::SetRoot(root_);
    }
    void TearDown() override { Content::SetRoot(saved_); }

    TempDir dir_;
    fs::path root_;
    fs::path saved_;
};

TEST(ContentRoot, DefaultsToTheBuiltInContentFolder) {
    EXPECT_EQ(Content::Root(), fs::path(HIDESEEK_CONTENT_DIR).lexically_normal());
}

struct Escape {
    const char* path;
    const char* reason;
};
// Lets the test library print a failing case by its path instead of as raw bytes.
void PrintTo(const Escape& c, std::ostream* os) {
    *os << '"' << c.path << '"';
}

class ContentEscape : public ContentTest, public testing::WithParamInterface<Escape> {};

TEST_P(ContentEscape, IsRejectedWithPathAndReason) {
    // GetParam is a static member function, which is why this lambda can call it without capturing
    // anything.
    std::string message = ErrorOf([] { Content::Resolve(GetParam().path); });
    EXPECT_NE(message.find(std::string("\"") + GetParam().path + "\""), std::string::npos)
        << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
    EXPECT_THROW(Content::ReadText(GetParam().path), ContentError);
}

// A ".." part is refused even where the path would end up inside: "levels/../room.json" folds to
// "room.json" and still fails. The link "escape" is refused by itself as well as for files below
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentEscape,
    testing::Values(Escape{"/etc/passwd", "absolute"}, Escape{"../x", "\"..\""},
                    Escape{"a/../../x", "\"..\""}, Escape{"levels/../room.json", "\"..\""},
                    Escape{"", "empty"}, Escape{"escape/secret.txt", "leaves the content folder"},
                    Escape{"escape", "leaves the content folder"},
                    Escape{"resources/leak.txt", "leaves the content folder"}));

TEST_F(ContentTest, ResolvesAndReadsInsideTheRoot) {
    // Resolve returns a path with its links followed, so the expected path is made canonical too;
    // the temporary folder may itself lie behind a link.
    EXPECT_EQ(Content::Resolve("levels/room.json"), fs::canonical(root_ / "levels" / "room.json"));
    EXPECT_EQ(Content::ReadText("inner/room.json"), "{}");  // a link that stays inside
    EXPECT_EQ(Content::ReadText("./resources/notes.txt"), "plain");
    EXPECT_TRUE(Content::Exists("levels/room.json"));
    EXPECT_FALSE(Content::Exists("levels/none.json"));
    // A name longer than the system allows names no file (it threw "File name too long").
    EXPECT_FALSE(Content::Exists("levels/" + std::string(300, 'a') + ".json"));
    // A path that climbs out is an error here, not merely a file that does not exist.
    EXPECT_THROW(Content::Exists("../levels/room.json"), ContentError);

    std::string message = ErrorOf([] { Content::ReadText("levels/none.json"); });
    // The message names the full path under the root, not just the relative one passed in.
    EXPECT_NE(message.find((root_ / "levels" / "none.json").string()), std::string::npos)
        << message;
    // The folder exists, but it cannot be read as text.
    EXPECT_THROW(Content::ReadText("levels"), ContentError);
}

TEST_F(ContentTest, TextResourcesByName) {
    EXPECT_EQ(TextResources::Load("config"), R"({"Speed":2})");
    EXPECT_EQ(TextResources::Load("notes"), "plain");
    // With both files present the .json one wins; "notes" above shows that .txt is used when there
    // is no .json.
    EXPECT_EQ(TextResources::Load("both"), "json");
    EXPECT_EQ(TextResources::Load("absent"), std::nullopt);
    EXPECT_THROW(TextResources::Load("leak"), ContentError);  // its link leads out

    // Names are bare stems, so separators, spaces, dots, non-ASCII bytes and the empty name are
    // all errors, unlike "absent", which gives nullopt. Even "config.json" is refused although
    // that file exists.
    for (const char* name : {"../outside/config", "escape/config", "a/b", "", "con fig",
                             "config.json", "\xc3\xbc", "..", "C:x"}) {
        std::string message = ErrorOf([&] { TextResources::Load(name); });
        EXPECT_NE(message.find(std::string("\"") + name + "\""), std::string::npos)
            << "name \"" << name << "\": " << message;
    }
}

}  // namespace
