// A store the player may read but not write (the file, its folder or both write-protected)
// is played with as it is: its progress is read, one warning says nothing will be saved, and
// the file is neither moved nor changed.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/storage/StoreFixture.h"

namespace {
using namespace StoreTest;
using TestSupport::ReadFile;

// One way to write-protect a store: the modes put on the file and on its folder once the store has
// been written. `name` becomes the end of the generated test's name, so it must be unique and hold
// only letters, digits or underscores.
struct Protection {
    const char* name;
    fs::perms file;
    fs::perms folder;
};
// GoogleTest finds this overload through the parameter's type and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const Protection& p, std::ostream* os) {
    *os << p.name;
}

constexpr fs::perms kReadOnlyFile =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kOpenFile =
    kReadOnlyFile | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
// The execute bits stay set so that the player can still enter the folder and open the file by its
// path. Without the write bits, new files, renames and deletions in it are refused.
constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms kOpenFolder = fs::perms::all;

class ReadOnlyStore : public PreferencesTest, public testing::WithParamInterface<Protection> {
  protected:
    // A folder below the temporary one, so its mode can change while the temporary folder itself
    // stays open to pass through.
    fs::path Data() const { return dir_.Path() / "data"; }

    // What an unprivileged player's run reports: the level read, whether Open and Save
    // succeeded, and the warnings and errors logged.
    ChildResult PlayUnprivileged() {
        // The test's own folder is private to root; the player needs to reach the data.
        fs::permissions(dir_.Path(), kOpenFolder);
        // The child works on its own copy of the process, so its settings and log entries never
        // reach the test. Only the returned text does.
        return RunInChild(
            [&] {
                // The forked copy starts with the log the parent had; clearing it makes the counts
                // below cover this run alone.
                LogConsole::Clear();
                std::ostringstream report;
                bool opened = Preferences::Open(Data());
                report << "open=" << opened << " level=" << Preferences::GetInt("LastOpen");
                Preferences::SetInt("LastOpen", 9);
                report << " save=" << Preferences::Save();
                // A new value gives the second Save something to write too, so the test sees that
                // a repeated failure adds no second warning.
                Preferences::SetInt("LastOpen", 10);
                report << " save=" << Preferences::Save();
                Preferences::Close();
                // Counted after Close, so anything logged while closing is included. The line
                // break ends the fixed summary, and the message texts follow it.
                report << " warnings=" << Entries(LogLevel::Warning).size()
                       << " errors=" << Errors().size() << "\n";
                for (const auto& w : Entries(LogLevel::Warning))
                    report << w << "\n";
                for (const auto& e : Errors())
                    report << e << "\n";
                return report.str();
            },
            true);
    }
};

TEST_P(ReadOnlyStore, IsReadAndKeptWithOneWarning) {
    // The store is made with normal rights and closed before the modes change. The 4 written here
    // is the level the child has to read back.
    ASSERT_TRUE(Preferences::Open(Data()));
    Preferences::SetInt("LastOpen", 4);
    Preferences::Close();
    const fs::path file = Data() / "prefs.sqlite3";
    const std::string before = ReadFile(file);
    fs::permissions(file, GetParam().file);
    fs::permissions(Data(), GetParam().folder);

    ChildResult run = PlayUnprivileged();
    // The modes are opened again before any check that can end the test early, so a skip or a
    // failed assertion still leaves a folder that can be removed.
    fs::permissions(Data(), kOpenFolder);
    fs::permissions(file, kOpenFile);
    // This must come before the assertion on the exit code, which would report the refusal as a
    // failure.
    if (run.code == kCannotDropRoot) GTEST_SKIP() << "this system refuses to drop root rights";
    ASSERT_EQ(run.code, 0) << run.output;
    // Only the summary line is compared, since the warning's full wording is not fixed here. If
    // the output has no line break, find gives npos and the whole text is compared.
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')),
              "open=1 level=4 save=0 save=0 warnings=1 errors=0")
        << run.output;
    EXPECT_NE(run.output.find(file.string()), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("will not be saved"), std::string::npos) << run.output;
    EXPECT_TRUE(MovedAside(Data()).empty());
    EXPECT_TRUE(ReadFile(file) == before) << "the protected file was changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyStore,
                         testing::Values(Protection{"File", kReadOnlyFile, kOpenFolder},
                                         Protection{"Folder", kOpenFile, kReadOnlyFolder},
                                         Protection{"FileAndFolder", kReadOnlyFile,
                                                    kReadOnlyFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no file to read and no way to create one, Open returns false, yet the value set afterwards
// is still readable in the same run: 2 goes in and 2 comes back.
TEST_F(PreferencesTest, UnwritableFolderWithoutAStorePlaysFromTheStartWithOneWarning) {
    const fs::path data = dir_.Path() / "data";
    fs::create_directories(data);
    fs::permissions(data, kReadOnlyFolder);
    // The child may run as another user, who has to pass through this folder to reach the data
    // folder.
    fs::permissions(dir_.Path(), kOpenFolder);
    ChildResult run = RunInChild(
        [&] {
            LogConsole::Clear();
            bool opened = Preferences::Open(data);
            Preferences::SetInt("LastOpen", 2);
            std::string report = "open=" + std::to_string(opened) +
                                 " level=" + std::to_string(Preferences::GetInt("LastOpen")) +
                                 " warnings=" + std::to_string(Entries(LogLevel::Warning).size()) +
                                 " errors=" + std::to_string(Errors().size());
            Preferences::Close();
            return report;
        },
        true);
    fs::permissions(data, kOpenFolder);
    if (run.code == kCannotDropRoot) GTEST_SKIP() << "this system refuses to drop root rights";
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "open=0 level=2 warnings=1 errors=0");
    // Neither Open nor Close may leave a file behind in the protected folder.
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3"));
}

}  // namespace
