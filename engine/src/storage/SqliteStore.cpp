#include "storage/SqliteStore.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <limits>
#include <thread>

#include "engine/Log.h"

namespace Engine {
namespace fs = std::filesystem;

namespace {
constexpr int kSchemaVersion = 1;
// How long opening waits for a store that another program holds locked: a save of theirs
// takes milliseconds, so this covers any that is under way.
constexpr auto kOpenWait = std::chrono::seconds(5);
// A save waits less; on failure its changes stay pending for the next one.
constexpr int kSaveWaitMs = 1000;

StoreFault FaultOf(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return StoreFault::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreFault::Busy;
        default:
            return StoreFault::Unavailable;
    }
}

// A file URI for the path, escaped so that no character of it reads as a URI parameter.
std::string FileUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

// Keeps a statement reusable whatever happens while it runs.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};
}  // namespace

void SqliteStore::Fail(const std::string& what) {
    throw StoreError(FaultOf(sqlite3_extended_errcode(db_)), what + ": " + sqlite3_errmsg(db_));
}

void SqliteStore::Exec(const char* sql, const char* what) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(what);
}

void SqliteStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStore::Statement SqliteStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
        Fail(std::string("cannot prepare \"") + sql + "\"");
    }
    return Statement(statement);
}

std::string SqliteStore::FirstValue(const char* sql, const char* what) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr) != SQLITE_OK) Fail(what);
    Statement statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) Fail(what);
    const unsigned char* text = sqlite3_column_text(raw, 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void SqliteStore::Run(sqlite3_stmt* statement, const std::string& what) {
    ResetOnExit reset{statement};
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) Fail(what);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file, PrefsMap& contents) {
    // SQLite waits out most locks itself (the busy timeout); the few it reports at once are
    // tried again here, within the same wait.
    const auto deadline = std::chrono::steady_clock::now() + kOpenWait;
    for (;;) {
        try {
            return OpenOnce(file, contents);
        } catch (const StoreError& e) {
            if (e.Fault() != StoreFault::Busy || std::chrono::steady_clock::now() >= deadline) {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::unique_ptr<SqliteStore> SqliteStore::OpenOnce(const fs::path& file, PrefsMap& contents) {
    std::string unwritable;
    try {
        return OpenAs(file, Access::ReadWrite, contents);
    } catch (const StoreError& e) {
        std::error_code ec;
        if (e.Fault() != StoreFault::Unavailable || !fs::exists(file, ec)) throw;
        unwritable = std::string("it cannot be written (") + e.what() + ")";
    }
    // The file is there but cannot be written, or its folder cannot take the write-ahead
    // log: read it as it is. Immutable reading needs no companion files at all.
    try {
        auto store = OpenAs(file, Access::ReadOnly, contents);
        store->readOnlyReason_ = unwritable;
        return store;
    } catch (const StoreError& e) {
        if (e.Fault() != StoreFault::Unavailable) throw;
    }
    try {
        auto store = OpenAs(file, Access::Immutable, contents);
        store->readOnlyReason_ = unwritable;
        return store;
    } catch (const StoreError& e) {
        // Reading past a write-ahead log that could not be opened may see an older state
        // of the file; that is no reason to call the file itself damaged.
        throw StoreError(e.Fault() == StoreFault::Busy ? StoreFault::Busy : StoreFault::Unavailable,
                         unwritable);
    }
}

std::unique_ptr<SqliteStore> SqliteStore::OpenAs(const fs::path& file, Access access,
                                                 PrefsMap& contents) {
    int flags = SQLITE_OPEN_READONLY;
    std::string name = file.string();
    if (access == Access::ReadWrite) flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (access == Access::Immutable) {
        flags |= SQLITE_OPEN_URI;
        name = FileUri(file) + "?immutable=1";
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    std::unique_ptr<SqliteStore> store(new SqliteStore(raw));
    if (rc != SQLITE_OK) {
        throw StoreError(FaultOf(rc), std::string("cannot open: ") +
                                          (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    }
    sqlite3_busy_timeout(raw, int(std::chrono::milliseconds(kOpenWait).count()));
    // SQLite opens a write-protected file for reading only, without a word.
    const bool readOnly = access != Access::ReadWrite || sqlite3_db_readonly(raw, "main") == 1;
    if (readOnly) store->readOnlyReason_ = "the file is write-protected";

    // Everything is checked before the first write, so that a file that is moved aside is
    // kept exactly as it was found.
    std::string verdict = store->FirstValue("PRAGMA quick_check", "cannot read the file");
    if (verdict != "ok") throw StoreError(StoreFault::Damaged, "the file is damaged: " + verdict);
    Schema schema = store->CheckSchema();

    if (!readOnly) {
        // A file system without shared memory keeps the rollback journal, which still
        // makes each save all or nothing.
        std::string mode =
            store->FirstValue("PRAGMA journal_mode=WAL", "cannot use a write-ahead log");
        // In WAL mode NORMAL still never leaves a half-written save, which is all a store of
        // preferences needs; the last save may be lost on power loss.
        if (mode == "wal") store->Exec("PRAGMA synchronous=NORMAL", "cannot set the sync mode");
        if (schema == Schema::Empty) {
            store->CreateSchema();
            schema = Schema::Ours;
        }
    }
    if (schema == Schema::Ours) {
        store->Load(contents, file);
    } else {
        contents.clear();
    }
    if (!readOnly) {
        store->upsert_ = store->Prepare(
            "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        store->erase_ = store->Prepare("DELETE FROM prefs WHERE key = ?1");
        store->clear_ = store->Prepare("DELETE FROM prefs");
    }
    sqlite3_busy_timeout(raw, kSaveWaitMs);
    return store;
}

// Several programs may find the file empty at once: the first to take the write lock
// creates the table, the others find it made when their turn comes.
void SqliteStore::CreateSchema() {
    Exec("BEGIN IMMEDIATE", "cannot create the preferences table");
    try {
        if (CheckSchema() == Schema::Empty) {
            Exec(
                "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY) "
                "STRICT, WITHOUT ROWID",
                "cannot create the preferences table");
            Exec("PRAGMA user_version = 1", "cannot create the preferences table");
        }
        Exec("COMMIT", "cannot create the preferences table");
    } catch (const StoreError&) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    upsert_.reset();
    erase_.reset();
    clear_.reset();
    if (db_) sqlite3_close(db_);
}

SqliteStore::Schema SqliteStore::CheckSchema() {
    // One snapshot for every look, or a store created meanwhile by another program reads as
    // half made (its table without its version).
    if (sqlite3_get_autocommit(db_)) {
        Exec("BEGIN", "cannot read the schema");
        try {
            Schema schema = CheckSchema();
            Exec("COMMIT", "cannot read the schema");
            return schema;
        } catch (const StoreError&) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    auto count = [this](const char* sql) {
        return std::stoi(FirstValue(sql, "cannot read the schema"));
    };
    int version = count("PRAGMA user_version");
    if (version == 0 && count("SELECT count(*) FROM sqlite_schema") == 0) return Schema::Empty;
    if (version != kSchemaVersion) {
        throw StoreError(StoreFault::Damaged,
                         "unknown schema (version " + std::to_string(version) + ")");
    }
    Statement columns =
        Prepare("SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    std::string shape;
    int rc;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        shape += reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
        shape += ' ';
        shape += reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
        shape += sqlite3_column_int(columns.get(), 2) ? " key;" : ";";
    }
    if (rc != SQLITE_DONE) Fail("cannot read the schema");
    if (shape != "key TEXT key;value ANY;") {
        throw StoreError(StoreFault::Damaged,
                         "unknown schema (the prefs table has \"" + shape + "\")");
    }
    return Schema::Ours;
}

void SqliteStore::Load(PrefsMap& contents, const std::filesystem::path& file) {
    contents.clear();
    Statement rows = Prepare("SELECT key, value FROM prefs");
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.get();
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        sqlite3_column_bytes(row, 0));
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 value = sqlite3_column_int64(row, 1);
                if (value >= std::numeric_limits<int>::min() &&
                    value <= std::numeric_limits<int>::max()) {
                    contents.emplace(std::move(key), static_cast<int>(value));
                    continue;
                }
                break;
            }
            case SQLITE_FLOAT:
                contents.emplace(std::move(key), static_cast<float>(sqlite3_column_double(row, 1)));
                continue;
            case SQLITE_TEXT:
                contents.emplace(
                    std::move(key),
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                                sqlite3_column_bytes(row, 1)));
                continue;
            default:
                break;
        }
        LogConsole::Warning(file.string() + ": key \"" + key +
                            "\" holds no int, float or text; ignored");
    }
    if (rc != SQLITE_DONE) Fail("cannot read the preferences");
}

std::optional<std::string> SqliteStore::Write(bool clearAll, const PrefsChanges& changes) {
    if (!readOnlyReason_.empty()) return readOnlyReason_;
    try {
        Exec("BEGIN IMMEDIATE", "cannot start the save");
        if (clearAll) Run(clear_.get(), "cannot delete every key");
        for (const auto& [key, value] : changes) {
            sqlite3_stmt* statement = value ? upsert_.get() : erase_.get();
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_TRANSIENT);
            if (value) {
                if (auto* i = std::get_if<int>(&*value)) {
                    sqlite3_bind_int(statement, 2, *i);
                } else if (auto* f = std::get_if<float>(&*value)) {
                    sqlite3_bind_double(statement, 2, *f);
                } else {
                    const auto& text = std::get<std::string>(*value);
                    sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()),
                                      SQLITE_TRANSIENT);
                }
            }
            Run(statement, (value ? "cannot write \"" : "cannot delete \"") + key + "\"");
        }
        Exec("COMMIT", "cannot commit the save");
        return std::nullopt;
    } catch (const StoreError& e) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return e.what();
    }
}

}  // namespace Engine
