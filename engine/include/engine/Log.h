#pragma once
// The log console: every entry goes to the in-memory sink (read by tests and the
// headless runner) and, unless muted, to stderr.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class LogConsole {
  public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    // One entry of `pieces` one after the other, joined in the entry's own storage.
    static void Info(std::initializer_list<std::string_view> pieces) {
        Write(LogLevel::Info, pieces);
    }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    // An error raised by game code: its type name and message.
    static void Exception(std::string_view typeName, std::string_view message);
    static void Write(LogLevel level, std::string_view text) { Write(level, {text}); }
    static void Write(LogLevel level, std::initializer_list<std::string_view> pieces);

    static const std::vector<LogEntry>& Entries();
    static void Clear();
    // stderr echo; tests and the headless runner turn it off.
    static void SetEchoToStderr(bool echo);
    // One extra observer (the headless runner prints entries as they come). Empty to remove.
    static void SetObserver(std::function<void(const LogEntry&)> observer);
    // Entries kept in memory; the oldest are dropped beyond this.
    static void SetCapacity(size_t entries);

    static std::string_view LevelName(LogLevel level);
};

}  // namespace Engine
