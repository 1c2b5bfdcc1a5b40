#include "storage/SqliteStore.h"

#include <sqlite3.h>

#include <limits>

#include "engine/Log.h"

namespace Engine {
namespace {
constexpr int kSchemaVersion = 1;

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StoreError(what + ": " + sqlite3_errmsg(db));
}

void Exec(sqlite3* db, const char* sql, const char* what) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db, what);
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

void SqliteStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStore::Statement SqliteStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
        Fail(db_, std::string("cannot prepare \"") + sql + "\"");
    }
    return Statement(statement);
}

std::string SqliteStore::FirstValue(const char* sql, const char* what) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr) != SQLITE_OK) Fail(db_, what);
    Statement statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) Fail(db_, what);
    const unsigned char* text = sqlite3_column_text(raw, 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void SqliteStore::Run(sqlite3_stmt* statement, const std::string& what) {
    ResetOnExit reset{statement};
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) Fail(db_, what);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file,
                                               PrefsMap& contents) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<SqliteStore> store(new SqliteStore(raw));
    if (rc != SQLITE_OK) {
        throw StoreError(std::string("cannot open: ") +
                         (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    }
    sqlite3_busy_timeout(raw, 1000);
    if (sqlite3_db_readonly(raw, "main") == 1) throw StoreError("the file is read-only");

    // Everything is checked before the first write, so that a file that is moved aside is
    // kept exactly as it was found.
    std::string verdict = store->FirstValue("PRAGMA quick_check", "cannot read the file");
    if (verdict != "ok") throw StoreError("the file is damaged: " + verdict);
    bool empty = store->CheckSchema();

    std::string mode = store->FirstValue("PRAGMA journal_mode=WAL", "cannot use a write-ahead log");
    if (mode != "wal") throw StoreError("cannot use a write-ahead log (journal mode " + mode + ")");
    // In WAL mode NORMAL still never leaves a half-written save, which is all a store of
    // preferences needs; the last save may be lost on power loss.
    Exec(raw, "PRAGMA synchronous=NORMAL", "cannot set the sync mode");
    if (empty) {
        Exec(raw,
             "BEGIN IMMEDIATE;"
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID;"
             "PRAGMA user_version = 1;"
             "COMMIT;",
             "cannot create the preferences table");
    }
    store->Load(contents, file);
    store->upsert_ = store->Prepare(
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    store->erase_ = store->Prepare("DELETE FROM prefs WHERE key = ?1");
    store->clear_ = store->Prepare("DELETE FROM prefs");
    return store;
}

SqliteStore::~SqliteStore() {
    upsert_.reset();
    erase_.reset();
    clear_.reset();
    if (db_) sqlite3_close(db_);
}

bool SqliteStore::CheckSchema() {
    auto count = [this](const char* sql) {
        return std::stoi(FirstValue(sql, "cannot read the schema"));
    };
    int version = count("PRAGMA user_version");
    if (version == 0 && count("SELECT count(*) FROM sqlite_schema") == 0) return true;
    if (version != kSchemaVersion) {
        throw StoreError("unknown schema (version " + std::to_string(version) + ")");
    }
    Statement columns =
        Prepare("SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    std::string shape;
    while (sqlite3_step(columns.get()) == SQLITE_ROW) {
        shape += reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
        shape += ' ';
        shape += reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
        shape += sqlite3_column_int(columns.get(), 2) ? " key;" : ";";
    }
    if (shape != "key TEXT key;value ANY;") {
        throw StoreError("unknown schema (the prefs table has \"" + shape + "\")");
    }
    return false;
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
    if (rc != SQLITE_DONE) Fail(db_, "cannot read the preferences");
}

std::optional<std::string> SqliteStore::Write(bool clearAll, const PrefsChanges& changes) {
    try {
        Exec(db_, "BEGIN IMMEDIATE", "cannot start the save");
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
        Exec(db_, "COMMIT", "cannot commit the save");
        return std::nullopt;
    } catch (const StoreError& e) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return e.what();
    }
}

}  // namespace Engine
