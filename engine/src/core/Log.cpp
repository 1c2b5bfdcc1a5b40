/*
 * Keeps the log in memory and passes each line on to stderr and to one observer. Write joins the
 * pieces into a recycled string, stores the entry, then echoes it and calls the observer. Text
 * storage circulates between `entries` and `spare`: Clear and the trimming of a full log return
 * strings that later writes pick up again.
 */
#include "engine/Log.h"

#include <cstdio>
#include <deque>

namespace Engine {
namespace {
// A new entry takes the storage of one that was cleared or dropped, or of the few kept
// ready from the start: logging a line in a running game touches the heap only when the
// log has grown past all of them.
constexpr size_t kReadyEntries = 256;
constexpr size_t kReadyText = 160;

struct ConsoleState {
    std::vector<LogEntry> entries;
    std::vector<std::string> spare;
    size_t capacity = 200000;
    bool echo = true;
    std::function<void(const LogEntry&)> observer;
    ConsoleState() {
        entries.reserve(kReadyEntries);
        spare.resize(kReadyEntries);
        for (std::string& text : spare)
            text.reserve(kReadyText);
    }
    void Recycle(std::vector<LogEntry>::iterator from, std::vector<LogEntry>::iterator to) {
        for (auto it = from; it != to; ++it)
            spare.push_back(std::move(it->text));
    }
};
ConsoleState& State() {
    static ConsoleState s;
    return s;
}
}  // namespace

void LogConsole::Write(LogLevel level, std::initializer_list<std::string_view> pieces) {
    auto& s = State();
    if (s.entries.size() >= s.capacity) {
        // A full log loses its older half at once (100000 of 200000 entries), so the cost of
        // shifting the rest is not paid on every line. The strings must be moved out before the
        // erase destroys them.
        s.Recycle(s.entries.begin(), s.entries.begin() + s.capacity / 2);
        s.entries.erase(s.entries.begin(), s.entries.begin() + s.capacity / 2);
    }
    std::string stored;
    if (!s.spare.empty()) {
        stored = std::move(s.spare.back());
        s.spare.pop_back();
    }
    // Empties the text but keeps its storage, which is the point of reusing it.
    stored.clear();
    for (std::string_view piece : pieces)
        stored.append(piece);
    s.entries.push_back({level, std::move(stored)});
    if (s.echo) {
        const std::string& text = s.entries.back().text;
        std::fprintf(stderr, "[%.*s] %.*s\n", int(LevelName(level).size()), LevelName(level).data(),
                     int(text.size()), text.data());
    }
    // The observer gets a reference into `entries`, which holds only until the next Write or
    // Clear; one that needs the entry later must copy it.
    if (s.observer) s.observer(s.entries.back());
}

void LogConsole::Exception(std::string_view typeName, std::string_view message) {
    std::string text(typeName);
    text += ": ";
    text += message;
    Write(LogLevel::Exception, text);
}

const std::vector<LogEntry>& LogConsole::Entries() {
    return State().entries;
}
void LogConsole::Clear() {
    auto& s = State();
    s.Recycle(s.entries.begin(), s.entries.end());
    s.entries.clear();
}
void LogConsole::SetEchoToStderr(bool echo) {
    State().echo = echo;
}
void LogConsole::SetObserver(std::function<void(const LogEntry&)> observer) {
    State().observer = std::move(observer);
}
void LogConsole::SetCapacity(size_t entries) {
    // At least 2, because Write drops capacity / 2 entries: with 1 that would be 0, and the log
    // would never shrink.
    State().capacity = entries < 2 ? 2 : entries;
}

std::string_view LogConsole::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "info";
}

}  // namespace Engine
