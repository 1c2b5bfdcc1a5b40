#pragma once
// What the preferences store tests share: a second connection to the file, the errors logged,
// the files moved aside, and a fixture with a fresh data folder.

#include <gtest/gtest.h>

#include <grp.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "support/TempDir.h"

namespace StoreTest {
namespace fs = std::filesystem;
using Engine::LogConsole;
using Engine::LogLevel;
using Engine::Preferences;
using TestSupport::TempDir;

// A second connection, as another process would see the file.
class Peer {
  public:
    explicit Peer(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~Peer() { sqlite3_close(db_); }
    void Exec(const char* sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    }
    // Every row as "key=value;" in key order.
    std::string Rows() {
        std::string rows;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs ORDER BY key", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            rows += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            rows += '=';
            rows += reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            rows += ';';
        }
        sqlite3_finalize(s);
        return rows;
    }

  private:
    sqlite3* db_ = nullptr;
};

inline std::vector<std::string> Entries(LogLevel level) {
    std::vector<std::string> found;
    for (const auto& entry : LogConsole::Entries()) {
        if (entry.level == level) found.push_back(entry.text);
    }
    return found;
}

inline std::vector<std::string> Errors() {
    return Entries(LogLevel::Error);
}

inline std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> moved;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            moved.push_back(entry.path());
        }
    }
    std::sort(moved.begin(), moved.end());
    return moved;
}

// What a child process reported: its exit status and what it wrote.
struct ChildResult {
    bool exited = false;
    int code = -1;
    std::string output;
};

inline constexpr int kCannotDropRoot = 77;

// Runs `body` in a forked child and collects the text it returns (its report). With
// `unprivileged`, a child started as root first becomes the user "nobody", because root
// ignores file modes; it exits with kCannotDropRoot when that is refused.
inline ChildResult RunInChild(const std::function<std::string()>& body, bool unprivileged) {
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        if (unprivileged && geteuid() == 0) {
            constexpr gid_t kNobody = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
                _exit(kCannotDropRoot);
            }
        }
        std::string report = body();
        ssize_t written = write(out[1], report.data(), report.size());
        _exit(written == ssize_t(report.size()) ? 0 : 1);
    }
    close(out[1]);
    ChildResult result;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : -1;
    return result;
}

class PreferencesTest : public testing::Test {
  protected:
    void SetUp() override {
        Preferences::Close();
        LogConsole::SetEchoToStderr(false);
        LogConsole::Clear();
    }
    void TearDown() override { Preferences::Close(); }

    fs::path File() const { return dir_.Path() / "prefs.sqlite3"; }

    TempDir dir_;
};

}  // namespace StoreTest
