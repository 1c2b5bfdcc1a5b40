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

// Why a file cannot serve as a preferences store. Only Damaged says the file itself is bad.
enum class StoreFault {
    Damaged,     // SQLite reports it is no database or damaged, or its schema is not ours
    Busy,        // another connection holds it locked beyond the wait
    Unavailable  // it cannot be opened, read or written (rights, missing folder, disk)
};

// The file cannot serve as a preferences store; what() is the reason.
class StoreError : public std::runtime_error {
  public:
    StoreError(StoreFault fault, const std::string& reason)
        : std::runtime_error(reason), fault_(fault) {}
    StoreFault Fault() const { return fault_; }

  private:
    StoreFault fault_;
};

class SqliteStore {
  public:
    // Opens or creates the file, checks it and reads every entry into `contents`. A lock
    // held by another connection is waited for. A file that can be read but not written
    // (its rights, or its folder's) opens read-only. Throws StoreError when the file is not
    // a usable store.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, PrefsMap& contents);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // One transaction: on failure it is rolled back and the reason is returned.
    std::optional<std::string> Write(bool clearAll, const PrefsChanges& changes);
    // Why it was opened read-only; empty when it can be written.
    const std::string& ReadOnlyReason() const { return readOnlyReason_; }

  private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    enum class Access { ReadWrite, ReadOnly, Immutable };
    enum class Schema { Empty, Ours };

    explicit SqliteStore(sqlite3* db) : db_(db) {}
    static std::unique_ptr<SqliteStore> OpenOnce(const std::filesystem::path& file,
                                                 PrefsMap& contents);
    static std::unique_ptr<SqliteStore> OpenAs(const std::filesystem::path& file, Access access,
                                               PrefsMap& contents);
    [[noreturn]] void Fail(const std::string& what);
    void Exec(const char* sql, const char* what);
    Statement Prepare(const char* sql);
    // The first column of the first row, as text; StoreError "<what>: <reason>" on failure.
    std::string FirstValue(const char* sql, const char* what);
    void Run(sqlite3_stmt* statement, const std::string& what);  // throws StoreError
    Schema CheckSchema();  // throws StoreError (Damaged) for a schema that is not ours
    void CreateSchema();
    void Load(PrefsMap& contents, const std::filesystem::path& file);

    sqlite3* db_;
    std::string readOnlyReason_;
    Statement upsert_;
    Statement erase_;
    Statement clear_;
};

}  // namespace Engine
