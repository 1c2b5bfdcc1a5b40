#pragma once
// The preferences file: one SQLite key-value table in write-ahead-log mode.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "storage/PrefsValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The file cannot serve as a preferences store; what() is the reason.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SqliteStore {
  public:
    // Opens or creates the file, checks it and reads every entry into `contents`.
    // Throws StoreError when the file is not a usable store.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, PrefsMap& contents);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // One transaction: on failure it is rolled back and the reason is returned.
    std::optional<std::string> Write(bool clearAll, const PrefsChanges& changes);

  private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    explicit SqliteStore(sqlite3* db) : db_(db) {}
    Statement Prepare(const char* sql);
    // The first column of the first row, as text; StoreError "<what>: <reason>" on failure.
    std::string FirstValue(const char* sql, const char* what);
    void Run(sqlite3_stmt* statement, const std::string& what);  // throws StoreError
    bool CheckSchema();  // true for a file that holds nothing yet
    void Load(PrefsMap& contents, const std::filesystem::path& file);

    sqlite3* db_;
    Statement upsert_;
    Statement erase_;
    Statement clear_;
};

}  // namespace Engine
