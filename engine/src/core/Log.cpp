#include "engine/Log.h"

#include <cstdio>
#include <deque>

namespace Engine {
namespace {
struct ConsoleState {
    std::vector<LogEntry> entries;
    size_t capacity = 200000;
    bool echo = true;
    std::function<void(const LogEntry&)> observer;
};
ConsoleState& State() {
    static ConsoleState s;
    return s;
}
}  // namespace

void LogConsole::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (s.entries.size() >= s.capacity) s.entries.erase(s.entries.begin(), s.entries.begin() + s.capacity / 2);
    s.entries.push_back({level, std::string(text)});
    if (s.echo) {
        std::fprintf(stderr, "[%.*s] %.*s\n", int(LevelName(level).size()), LevelName(level).data(),
                     int(text.size()), text.data());
    }
    if (s.observer) s.observer(s.entries.back());
}

void LogConsole::Exception(std::string_view typeName, std::string_view message) {
    std::string text(typeName);
    text += ": ";
    text += message;
    Write(LogLevel::Exception, text);
}

const std::vector<LogEntry>& LogConsole::Entries() { return State().entries; }
void LogConsole::Clear() { State().entries.clear(); }
void LogConsole::SetEchoToStderr(bool echo) { State().echo = echo; }
void LogConsole::SetObserver(std::function<void(const LogEntry&)> observer) {
    State().observer = std::move(observer);
}
void LogConsole::SetCapacity(size_t entries) { State().capacity = entries < 2 ? 2 : entries; }

std::string_view LogConsole::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "info";
}

}  // namespace Engine
