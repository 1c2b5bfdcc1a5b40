#pragma once
// The key-value preferences store. Reads come from memory; writes are kept in memory until
// Save, which writes them all in one transaction (all or nothing). Close and the end of the
// process save too. Until Open is called the store lives in memory only.

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class Preferences {
  public:
    static constexpr std::string_view kFileName = "prefs.sqlite3";

    // Opens or creates <dataDir>/prefs.sqlite3 (creating the folder) and reads it; a store
    // opened before is closed first, and unsaved values of a memory-only store are dropped.
    // Only a file that is no database, is damaged or holds another schema is moved aside, to
    // prefs.sqlite3.corrupt-<UTC time>, with an error, and the store starts empty. A file
    // another program holds locked is waited for a few seconds. A file that can be read but
    // not written (its rights or its folder's) is read and played with one warning; saves
    // then write nothing and return false. Any other file is left as it is and the store
    // stays in memory only. False when the store ends up in memory only.
    static bool Open(const std::filesystem::path& dataDir);
    // Saves, then returns to an empty memory-only store.
    static void Close();
    static bool IsOpen();
    static const std::filesystem::path& FilePath();  // empty when in memory only

    // A missing key, or a key holding another kind, reads as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the pending changes in one transaction. On failure nothing is written, an error
    // is logged, the changes stay pending for the next Save, and the result is false.
    static bool Save();
};

}  // namespace Engine
