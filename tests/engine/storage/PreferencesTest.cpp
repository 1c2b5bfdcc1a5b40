/*
 * Checks the preference store: values live in memory and reach an SQLite file on Save, on Close or
 * when the process ends. Preferences is one process-wide store, so the tests open it on the
 * fixture's temporary folder and close it to make the next Open read from disk. Peer gives a
 * second view of the same file, used to see what has really been written and to make a save fail.
 * Later tests cover damaged files, which are moved aside, and running without a file.
 */
#include "engine/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/storage/StoreFixture.h"

namespace {
using namespace StoreTest;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

TEST_F(PreferencesTest, ValuesSurviveCloseAndOpen) {
    // Holds quotes and a piece of SQL, so it survives the round trip only if keys are handled as
    // data and not as part of a statement.
    const std::string awkwardKey = "it's\"; DROP TABLE prefs; --";
    ASSERT_TRUE(Preferences::Open(dir_.Path()));
    EXPECT_EQ(Preferences::FilePath(), File());
    Preferences::SetInt("LastOpen", 4);
    Preferences::SetFloat("volume", 0.3f);
    Preferences::SetString("model", R"({"Level":3})");
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "a".
    Preferences::SetString(awkwardKey, std::string("a\0b", 3));
    Preferences::SetInt("gone", 1);
    ASSERT_TRUE(Preferences::Save());
    // The key is already in the file from the save above, so the deletion has to be written too,
    // not just applied in memory.
    Preferences::DeleteKey("gone");
    Preferences::SetInt("LastOpen", 5);
    Preferences::Close();  // saves the last two changes
    // Close empties the values in memory as well, so what is read after the next Open must come
    // from the file.
    EXPECT_FALSE(Preferences::HasKey("LastOpen"));

    ASSERT_TRUE(Preferences::Open(dir_.Path()));
    EXPECT_EQ(Preferences::GetInt("LastOpen"), 5);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.3f);
    EXPECT_EQ(Preferences::GetString("model"), R"({"Level":3})");
    EXPECT_EQ(Preferences::GetString(awkwardKey), std::string("a\0b", 3));
    EXPECT_FALSE(Preferences::HasKey("gone"));
    // Missing keys and keys of another kind read as the default.
    EXPECT_EQ(Preferences::GetInt("RemoveAds"), 0);
    EXPECT_EQ(Preferences::GetString("SecondsScene"), "");
    // "model" holds a string, so the caller's default of 7 comes back; nothing is converted.
    EXPECT_EQ(Preferences::GetInt("model", 7), 7);
    EXPECT_EQ(Preferences::GetString("LastOpen", "none"), "none");

    Preferences::DeleteAll();
    // Set after the wipe and before any save: the order must be kept, so that this key survives
    // while the older ones go.
    Preferences::SetInt("after", 1);
    Preferences::Close();
    ASSERT_TRUE(Preferences::Open(dir_.Path()));
    EXPECT_FALSE(Preferences::HasKey("model"));
    EXPECT_EQ(Preferences::GetInt("after"), 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PreferencesTest, WritesReachTheFileOnlyOnSave) {
    ASSERT_TRUE(Preferences::Open(dir_.Path()));
    Preferences::SetInt("a", 1);
    Peer peer(File());
    // The other connection sees no rows yet, while GetInt on the next line already returns the new
    // value.
    EXPECT_EQ(peer.Rows(), "");
    EXPECT_EQ(Preferences::GetInt("a"), 1);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(peer.Rows(), "a=1;");
}

TEST_F(PreferencesTest, FailedSaveWritesNothingAndKeepsTheChanges) {
    ASSERT_TRUE(Preferences::Open(dir_.Path()));
    Preferences::SetInt("keep", 1);
    ASSERT_TRUE(Preferences::Save());

    Peer peer(File());
    // Fails the transaction half way: "a" and "b" are written before "poison".
    peer.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::SetInt("keep", 9);
    Preferences::SetInt("poison", 3);
    EXPECT_FALSE(Preferences::Save());
    // The save is one transaction, so "a", "b" and the new value of "keep" are undone together
    // with the refused row.
    EXPECT_EQ(peer.Rows(), "keep=1;");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(File().string()), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("refused"), std::string::npos) << Errors()[0];
    // Memory still has 9 while the file has 1; a failed save does not roll back what the program
    // reads.
    EXPECT_EQ(Preferences::GetInt("keep"), 9);

    // The store is usable again and the kept changes go out with the next save.
    peer.Exec("DROP TRIGGER refuse");
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(peer.Rows(), "a=1;b=2;keep=9;poison=3;");
}

TEST_F(PreferencesTest, PendingChangesAreSavedWhenTheProcessEnds) {
    // The block runs in a child process, so only the file carries its result over to this one. It
    // calls neither Save nor Close: std::exit runs the exit handlers and static destructors, and
    // the pending change has to be written during that.
    EXPECT_EXIT(
        {
            Preferences::Open(dir_.Path());
            Preferences::SetInt("LastOpen", 6);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    ASSERT_TRUE(Preferences::Open(dir_.Path()));
    EXPECT_EQ(Preferences::GetInt("LastOpen"), 6);
}

struct DamagedFile {
    const char* name;
    std::function<std::string(const fs::path& dir)> make;  // the bytes to put in place
    const char* reason;                                    // a part of the logged error
};
void PrintTo(const DamagedFile& c, std::ostream* os) {
    *os << c.name;
}

// Fills a store in a scratch folder and returns the bytes of its file. The store is closed before
// the read so that the pending values are in the file, and so that the calling test starts with
// nothing open. The 300 values of 50 characters come to 15000 bytes, enough for a cut in the
// middle to lose real content.
std::string GoodStoreBytes(const fs::path& dir) {
    fs::path scratch = dir / "scratch";
    Preferences::Open(scratch);
    for (int i = 0; i < 300; ++i) {
        Preferences::SetString("key" + std::to_string(i), std::string(50, 'v'));
    }
    Preferences::Close();
    return ReadFile(scratch / "prefs.sqlite3");
}

class DamagedPreferences : public PreferencesTest,
                           public testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedPreferences, IsMovedAsideLoggedAndReplacedByAnEmptyStore) {
    std::string bytes = GetParam().make(dir_.Path());
    WriteFile(File(), bytes);
    // Drops what was logged while the bad file was being made, so the single error expected below
    // comes from the Open that follows.
    LogConsole::Clear();

    ASSERT_TRUE(Preferences::Open(dir_.Path()));
    // The truncated file comes from a store that had this key, so finding it would mean that old
    // rows were carried over.
    EXPECT_FALSE(Preferences::HasKey("key1"));
    auto moved = MovedAside(dir_.Path());
    ASSERT_EQ(moved.size(), 1u);
    // Comparing inside EXPECT_TRUE prints the short note on a mismatch instead of thousands of raw
    // bytes.
    EXPECT_TRUE(ReadFile(moved[0]) == bytes) << "the moved file was changed";
    ASSERT_EQ(Errors().size(), 1u);
    const std::string error = Errors()[0];
    EXPECT_NE(error.find(File().string()), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_NE(error.find(moved[0].string()), std::string::npos) << error;

    // The fresh store works, and a second bad file does not replace the first one.
    Preferences::SetInt("LastOpen", 2);
    Preferences::Close();
    ASSERT_TRUE(Preferences::Open(dir_.Path()));
    EXPECT_EQ(Preferences::GetInt("LastOpen"), 2);
    // The store must be closed before its file is overwritten, or the open connection would be
    // working on changed bytes.
    Preferences::Close();
    WriteFile(File(), bytes);
    ASSERT_TRUE(Preferences::Open(dir_.Path()));
    EXPECT_EQ(MovedAside(dir_.Path()).size(), 2u);
    EXPECT_TRUE(ReadFile(moved[0]) == bytes) << "the first moved file was replaced";
}

// The cases fail in different ways: 5000 equal bytes are no database at all, half a store still
// starts like one but lacks its later pages, and the last is a sound database with a table this
// store does not know.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPreferences,
    testing::Values(DamagedFile{"Garbage",
                                [](const fs::path&) { return std::string(5000, '\x5a'); },
                                "not a database"},
                    DamagedFile{"Truncated",
                                [](const fs::path& dir) {
                                    std::string bytes = GoodStoreBytes(dir);
                                    return bytes.substr(0, bytes.size() / 2);
                                },
                                "malformed"},
                    DamagedFile{"WrongSchema",
                                [](const fs::path& dir) {
                                    fs::path other = dir / "other.db";
                                    // The Peer is a temporary that is destroyed at the end of this
                                    // statement, before the file is read back.
                                    Peer(other).Exec(
                                        "CREATE TABLE scores(name TEXT, points INTEGER)");
                                    return ReadFile(other);
                                },
                                "unknown schema"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, WorksInMemoryWhenNothingIsOpen) {
    EXPECT_FALSE(Preferences::IsOpen());
    EXPECT_TRUE(Preferences::FilePath().empty());
    Preferences::SetInt("LastOpen", 3);
    // With no file open there is nothing to write, and that counts as success, so callers need not
    // check IsOpen first.
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(Preferences::GetInt("LastOpen"), 3);
    Preferences::Close();
    EXPECT_FALSE(Preferences::HasKey("LastOpen"));
}

TEST_F(PreferencesTest, FolderIsCreatedOrElseTheStoreStaysInMemory) {
    // Neither "a" nor "b" exists yet, so Open has to create the whole chain of folders.
    fs::path nested = dir_.Path() / "a" / "b";
    ASSERT_TRUE(Preferences::Open(nested));
    EXPECT_TRUE(fs::exists(nested / "prefs.sqlite3"));
    Preferences::Close();

    // A regular file stands where a parent folder is needed, so the folder cannot be created. Open
    // returns false and logs one error naming the path.
    WriteFile(dir_.Path() / "plain-file", "x");
    EXPECT_FALSE(Preferences::Open(dir_.Path() / "plain-file" / "data"));
    EXPECT_FALSE(Preferences::IsOpen());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("plain-file"), std::string::npos) << Errors()[0];
    // After the failed Open, values can still be set and read, held in memory only.
    Preferences::SetInt("x", 1);
    EXPECT_EQ(Preferences::GetInt("x"), 1);
}

}  // namespace
