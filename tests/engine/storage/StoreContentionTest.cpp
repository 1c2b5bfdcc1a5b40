// A store that other processes use at the same time keeps its progress: a lock is waited
// for, and processes creating the store together agree on one file.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/storage/StoreFixture.h"

namespace {
using namespace StoreTest;

// Another program holding the file locked against every reader until it closes.
class Holder {
  public:
    // In exclusive locking mode SQLite keeps its file lock after COMMIT, until the connection
    // closes. The insert needs the prefs table, so a store must exist first, and it leaves a row
    // that later readers can look for.
    explicit Holder(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                     "INSERT INTO prefs VALUES('holder', 1); COMMIT;",
                     nullptr, nullptr, nullptr);
    }
    ~Holder() { Release(); }
    // Closing the connection gives up the lock. The pointer is cleared because the destructor
    // calls this again after an early release, and sqlite3_close does nothing for null.
    void Release() {
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

class StoreContentionTest : public PreferencesTest {
  protected:
    // Leaves a closed store holding `level`, so this process has no connection of its own when a
    // Holder takes the lock. The log is cleared so that later checks see only what follows.
    void StoreLevel(int level) {
        ASSERT_TRUE(Preferences::Open(dir_.Path()));
        Preferences::SetInt("LastOpen", level);
        Preferences::Close();
        LogConsole::Clear();
    }
};

TEST_F(StoreContentionTest, LockHeldForAMomentIsWaitedFor) {
    StoreLevel(4);
    Holder holder(File());
    // The lock goes away 1.5 seconds into the Open below, which can succeed only by waiting at
    // least that long.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        holder.Release();
    });
    bool opened = Preferences::Open(dir_.Path());
    // Joined before the checks, because the thread uses `holder` by reference and destroying a
    // thread that is still joinable ends the program.
    release.join();
    EXPECT_TRUE(opened);
    EXPECT_EQ(Preferences::GetInt("LastOpen"), 4);
    // The Holder's own row shows that the locked file was read, not a fresh replacement.
    EXPECT_EQ(Preferences::GetInt("holder"), 1);
    EXPECT_TRUE(MovedAside(dir_.Path()).empty());
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

// Here the lock lasts for the whole inner block, so Open has to give up, and Close also runs while
// the file is held.
TEST_F(StoreContentionTest, LockHeldLongerLeavesTheFileAloneForLater) {
    StoreLevel(4);
    {
        Holder holder(File());
        EXPECT_FALSE(Preferences::Open(dir_.Path()));
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find(File().string()), std::string::npos) << Errors()[0];
        EXPECT_NE(Errors()[0].find("locked"), std::string::npos) << Errors()[0];
        EXPECT_TRUE(MovedAside(dir_.Path()).empty());
        // The run goes on in memory and writes nothing over the held file.
        Preferences::SetInt("LastOpen", 9);
        Preferences::Close();
    }
    // The Holder is gone now. The level must be the stored 4, not the 9 set during the locked run.
    ASSERT_TRUE(Preferences::Open(dir_.Path()));
    EXPECT_EQ(Preferences::GetInt("LastOpen"), 4);
}

TEST_F(StoreContentionTest, ProcessesStartingTogetherOnAFreshFolderShareOneStore) {
    constexpr int kRounds = 12;
    constexpr int kProcesses = 6;
    for (int round = 0; round < kRounds; ++round) {
        // Each round names a folder that does not exist yet, so the processes race to create the
        // store every time.
        const fs::path dir = dir_.Path() / ("round" + std::to_string(round));
        int go[2];
        // The pipe is a starting gate: nothing is written to it, and a read returns only once
        // every copy of the write end is closed. That is why each child closes its own copy first.
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < kProcesses; ++p) {
            pid_t pid = fork();
            if (pid == 0) {
                close(go[1]);
                char c;
                (void)!read(go[0], &c, 1);  // returns when the parent closes the pipe
                LogConsole::Clear();
                bool ok = Preferences::Open(dir);
                Preferences::SetInt("process" + std::to_string(p), 1);
                // Save comes first in the expression so that it runs even when Open has failed.
                ok = Preferences::Save() && ok;
                Preferences::Close();
                for (const auto& entry : LogConsole::Entries()) {
                    if (entry.level == LogLevel::Info) continue;
                    ok = false;
                    std::fprintf(stderr, "process %d: %s\n", p, entry.text.c_str());
                }
                // Leaves at once, so the child neither continues the parent's loop nor tears down
                // the copied fixture.
                _exit(ok ? 0 : 1);
            }
            children.push_back(pid);
        }
        close(go[0]);
        close(go[1]);
        int failed = 0;
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            // A child killed by a signal counts as failed, as does one with a non-zero exit code.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        }
        EXPECT_EQ(failed, 0) << "round " << round;
        EXPECT_TRUE(MovedAside(dir).empty()) << "round " << round;
        ASSERT_TRUE(Preferences::Open(dir));
        // Each process wrote a key of its own. Finding all of them in one store shows that no
        // process replaced or overwrote another's file.
        for (int p = 0; p < kProcesses; ++p) {
            EXPECT_EQ(Preferences::GetInt("process" + std::to_string(p)), 1)
                << "round " << round << " process " << p;
        }
        Preferences::Close();
        if (HasFailure()) break;
    }
}

}  // namespace
