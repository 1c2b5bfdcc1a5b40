#include "engine/Preferences.h"

#include <memory>

#include "engine/Log.h"
#include "storage/MoveAside.h"
#include "storage/PrefsValue.h"
#include "storage/SqliteStore.h"

namespace Engine {
namespace fs = std::filesystem;

namespace {
struct Store;
bool SaveStore(Store& s);
void CloseStore(Store& s);

struct Store {
    PrefsMap values;
    PrefsChanges pending;
    bool clearAll = false;
    std::unique_ptr<SqliteStore> file;
    fs::path path;

    // Touching the console first makes it outlive this store, whose last save may log.
    Store() { LogConsole::Entries(); }
    ~Store() { CloseStore(*this); }
};

Store& S() {
    static Store store;
    return store;
}

template <class T>
const T* Find(std::string_view key) {
    auto& values = S().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Put(std::string_view key, PrefsValue value) {
    Store& s = S();
    s.pending.insert_or_assign(std::string(key), value);
    s.values.insert_or_assign(std::string(key), std::move(value));
}

bool SaveStore(Store& s) {
    if (s.file && (s.clearAll || !s.pending.empty())) {
        if (auto failure = s.file->Write(s.clearAll, s.pending)) {
            LogConsole::Error(s.path.string() + ": saving the preferences failed: " + *failure);
            return false;
        }
    }
    s.pending.clear();
    s.clearAll = false;
    return true;
}

void CloseStore(Store& s) {
    if (s.file) SaveStore(s);
    s.file.reset();
    s.path.clear();
    s.values.clear();
    s.pending.clear();
    s.clearAll = false;
}

bool TryOpen(Store& s, const fs::path& file, std::string& reason) {
    try {
        s.file = SqliteStore::Open(file, s.values);
        s.path = file;
        return true;
    } catch (const StoreError& e) {
        s.values.clear();
        reason = e.what();
        return false;
    }
}
}  // namespace

bool Preferences::Open(const fs::path& dataDir) {
    Close();
    Store& s = S();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        LogConsole::Error(dataDir.string() + ": cannot create the data folder (" + ec.message() +
                          "); preferences are kept in memory only");
        return false;
    }
    const fs::path file = dataDir / kFileName;
    std::string reason;
    if (TryOpen(s, file, reason)) return true;

    fs::path moved = MoveAside(file, ec);
    if (ec) {
        LogConsole::Error(file.string() + ": " + reason + "; it cannot be moved aside (" +
                          ec.message() + "); preferences are kept in memory only");
        return false;
    }
    LogConsole::Error(file.string() + ": " + reason + "; moved aside to " + moved.string() +
                      ", starting with empty preferences");
    if (TryOpen(s, file, reason)) return true;
    LogConsole::Error(file.string() + ": " + reason + "; preferences are kept in memory only");
    return false;
}

void Preferences::Close() {
    CloseStore(S());
}

bool Preferences::IsOpen() {
    return S().file != nullptr;
}
const fs::path& Preferences::FilePath() {
    return S().path;
}

bool Preferences::Save() {
    return SaveStore(S());
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) {
    return S().values.find(key) != S().values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    Store& s = S();
    if (auto it = s.values.find(key); it != s.values.end()) s.values.erase(it);
    s.pending.insert_or_assign(std::string(key), std::nullopt);
}

void Preferences::DeleteAll() {
    Store& s = S();
    s.values.clear();
    s.pending.clear();
    s.clearAll = true;
}

}  // namespace Engine
