/*
 * Keeps preferences in a map in memory, backed by a store file when one can be opened. Getters
 * read the map; setters and deletions change it at once and also note the change as pending, which
 * Save or Close hands to the file in one write. Open closes the earlier store first, then loads
 * the file into the map. Without a file the values still work, but last only until Close.
 */
#include "engine/Preferences.h"

#include <memory>
#include <optional>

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
    // Set by DeleteAll; pending then holds just the changes made after it.
    bool clearAll = false;
    std::unique_ptr<SqliteStore> file;
    fs::path path;

    // Touching the console first makes it outlive this store, whose last save may log.
    Store() { LogConsole::Entries(); }
    ~Store() { CloseStore(*this); }
};

Store& S() {
    // Built on first use and destroyed at program exit, where the destructor makes the last save.
    static Store store;
    return store;
}

template <class T>
const T* Find(std::string_view key) {
    auto& values = S().values;
    auto it = values.find(key);
    // A value of another type counts as absent: a key set as an int gives GetFloat its default,
    // with no conversion.
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Put(std::string_view key, PrefsValue value) {
    Store& s = S();
    // Copied here first and moved on the next line; the other order would record an emptied
    // string.
    s.pending.insert_or_assign(std::string(key), value);
    s.values.insert_or_assign(std::string(key), std::move(value));
}

bool SaveStore(Store& s) {
    const bool changed = s.clearAll || !s.pending.empty();
    // A read-only store said once, when it opened, that nothing will be saved.
    if (s.file && changed && !s.file->ReadOnlyReason().empty()) return false;
    if (s.file && changed) {
        if (auto failure = s.file->Write(s.clearAll, s.pending)) {
            LogConsole::Error(s.path.string() + ": saving the preferences failed: " + *failure);
            // pending and clearAll stay as they are, so a later save tries the same changes again.
            return false;
        }
    }
    // Also reached without a file: the changes are then already in the map and need no record.
    s.pending.clear();
    s.clearAll = false;
    return true;
}

// Saves while the file is still open, then empties the store for the next Open. Changes that could
// not be saved are dropped here as well.
void CloseStore(Store& s) {
    if (s.file) SaveStore(s);
    s.file.reset();
    s.path.clear();
    s.values.clear();
    s.pending.clear();
    s.clearAll = false;
}

// Opens the file; on failure the store stays in memory only and the fault is returned.
std::optional<StoreError> TryOpen(Store& s, const fs::path& file) {
    try {
        s.file = SqliteStore::Open(file, s.values);
        s.path = file;
        return std::nullopt;
    } catch (const StoreError& e) {
        // The map was handed over to be filled, so whatever was loaded before the fault is
        // discarded.
        s.values.clear();
        return e;
    }
}

bool Opened(Store& s) {
    const std::string& readOnly = s.file->ReadOnlyReason();
    // A read-only store still counts as open: Open returns true and values can be read, while
    // SaveStore returns false once there are changes.
    if (!readOnly.empty()) {
        LogConsole::Warning(s.path.string() + ": " + readOnly +
                            "; the stored progress is played, but progress will not be saved");
    }
    return true;
}
}  // namespace

bool Preferences::Open(const fs::path& dataDir) {
    // Comes before anything that can fail, so even a failed Open leaves no values from the earlier
    // folder.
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
    auto failure = TryOpen(s, file);
    if (!failure) return Opened(s);
    const std::string reason = failure->what();
    // Only a damaged file goes on to be moved aside. One that is busy or unavailable may hold good
    // data, so it stays in place.
    switch (failure->Fault()) {
        case StoreFault::Busy:
            LogConsole::Error(file.string() + ": " + reason +
                              " (another program holds it); it is left as it is, and progress "
                              "will not be saved this time");
            return false;
        case StoreFault::Unavailable: {
            std::error_code missing;
            // Only picks the wording: an absent file adds "cannot be created: " to the message.
            const bool there = fs::exists(file, missing);
            LogConsole::Warning(file.string() + ": " + (there ? "" : "cannot be created: ") +
                                reason + "; progress will not be saved");
            return false;
        }
        case StoreFault::Damaged:
            break;
    }

    fs::path moved = MoveAside(file, ec);
    if (ec) {
        LogConsole::Error(file.string() + ": " + reason + "; it cannot be moved aside (" +
                          ec.message() + "); preferences are kept in memory only");
        return false;
    }
    LogConsole::Error(file.string() + ": " + reason + "; moved aside to " + moved.string() +
                      ", starting with empty preferences");
    // The old name is free now, so this starts a new file. A second fault is final, which keeps
    // Open from moving files aside over and over.
    if (auto again = TryOpen(s, file)) {
        LogConsole::Error(file.string() + ": " + again->what() +
                          "; preferences are kept in memory only");
        return false;
    }
    return Opened(s);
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
    // True for a value of whichever type, so GetInt may still return its default for this key.
    return S().values.find(key) != S().values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    Store& s = S();
    if (auto it = s.values.find(key); it != s.values.end()) s.values.erase(it);
    // Noted even if the key is not in the map. It replaces an earlier pending value: setting "a"
    // and then deleting it leaves one entry, the deletion.
    s.pending.insert_or_assign(std::string(key), std::nullopt);
}

void Preferences::DeleteAll() {
    Store& s = S();
    s.values.clear();
    // Earlier changes no longer matter once all is cleared. Setting "a", calling DeleteAll and
    // setting "b" saves clearAll with "b" alone.
    s.pending.clear();
    s.clearAll = true;
}

}  // namespace Engine
