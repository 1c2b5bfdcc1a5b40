/*
 * Turns a text script into timed events and plays them into the engine as input. Parse reads the
 * whole script and throws at the first mistake, so a faulty one yields no events. Play hands the
 * list to Feeder, a subsystem that passes each event, once due, to InputFeed, AppEvents or the
 * click handler. Feeder has its own copy of that handler, which Play and SetClickHandler keep in
 * step with the stored one.
 */
#include "engine/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/AppEvents.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace Engine {
namespace {

// next marks the first event not yet fed. Fed events stay in the list, and Pending subtracts next
// from its size.
struct Feeder final : Subsystem {
    std::vector<ScriptedEvent> events;
    size_t next = 0;
    std::function<bool(std::string_view)> click;

    bool Due(const ScriptedEvent& e) const {
        // Polled at the start of a frame: a frame event is due in that frame, a timed one once
        // the frame's game time has reached it.
        if (e.frame >= 0) return Time::frameCount() >= e.frame;
        // The small margin lets an event fire in the frame whose time falls short of it only by
        // rounding.
        return Time::time() + 1e-6 >= e.seconds;
    }

    // Feeds events in list order and stops at the first that is not due, which holds back those
    // after it. Events whose moment has already passed are all fed in one frame.
    void OnPollEvents() override {
        while (next < events.size() && Due(events[next])) Feed(events[next++]);
    }

    void Feed(const ScriptedEvent& e) {
        using K = ScriptedEvent::Kind;
        switch (e.kind) {
            case K::KeyDown: InputFeed::KeyDown(e.key); break;
            case K::KeyUp: InputFeed::KeyUp(e.key); break;
            case K::Axis: InputFeed::SetAxis(e.text, e.value); break;
            case K::TouchBegin: InputFeed::TouchBegin(e.id, e.position); break;
            case K::TouchMove: InputFeed::TouchMove(e.id, e.position); break;
            case K::TouchEnd: InputFeed::TouchEnd(e.id, e.position); break;
            case K::MouseMove: InputFeed::MouseMove(e.position); break;
            case K::MouseDown: InputFeed::MouseButton(e.id, true); break;
            case K::MouseUp: InputFeed::MouseButton(e.id, false); break;
            case K::Click:
                // No handler and a handler that returns false end in the same warning, and the
                // script goes on.
                if (!click || !click(e.text))
                    LogConsole::Warning("Scripted click: no clickable button at \"" + e.text + "\"");
                break;
            case K::AppBackground: AppEvents::NotifyPause(true); break;
            case K::AppForeground: AppEvents::NotifyPause(false); break;
        }
    }
};

// Kept apart from Feeder so that a handler set before any script plays is not lost; Play copies it
// over.
std::function<bool(std::string_view)>& ClickHandler() {
    static std::function<bool(std::string_view)> h;
    return h;
}

std::vector<std::string> Words(const std::string& line) {
    // Splits at whitespace and knows no quotes, so a click path cannot contain a space.
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Takes the whole word or fails: from_chars stops at the first character it cannot use, so without
// the end check "1.5s" would pass as 1.5. It also reads "inf" and "nan", which the finite test
// turns down.
bool ParseFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

KeyCode ScriptedInput::KeyByName(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        // The character's code becomes the KeyCode, which relies on the enum giving letters and
        // digits their lower-case ASCII values.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return KeyCode(int(c));
    }
    // These names match in lower case only, unlike single letters: "Space" gives None.
    struct {
        std::string_view name;
        KeyCode key;
    } named[] = {{"up", KeyCode::UpArrow},       {"down", KeyCode::DownArrow}, {"left", KeyCode::LeftArrow},
                 {"right", KeyCode::RightArrow}, {"space", KeyCode::Space},    {"return", KeyCode::Return},
                 {"escape", KeyCode::Escape},    {"tab", KeyCode::Tab},        {"shift", KeyCode::LeftShift}};
    for (auto& n : named)
        if (n.name == name) return n.key;
    return KeyCode::None;
}

// Each line holds a time in seconds or a frame, then an event and its arguments, as in "1.5 key
// down space" or "f90 click Menu/Play".
std::vector<ScriptedEvent> ScriptedInput::Parse(std::string_view text, std::string_view source) {
    // A UTF-8 byte-order mark, which some editors write first, is no part of the script.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<ScriptedEvent> out;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    // Below every valid time and frame, so the first event of either sort passes the order check.
    double lastTime = -1;
    int lastFrame = -1;
    while (std::getline(in, line)) {
        ++lineNo;
        // Cut before the line is split, so a "#" cannot be part of a click path. Blank and comment
        // lines still count in lineNo, which keeps the line numbers in messages right.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        auto w = Words(line);
        if (w.empty()) continue;
        // Always throws, so the value after the comma in the conditionals below is never used; it
        // only gives the expression its type.
        auto fail = [&](const std::string& what) {
            throw std::runtime_error(std::string(source) + ": line " + std::to_string(lineNo) + ": expected " + what);
        };
        // Only one of frame and seconds is set below. The other has to default to a negative
        // value, since the sign tells Due and the order check which of them applies.
        ScriptedEvent e;
        e.line = lineNo;
        if (w[0][0] == 'f') {
            if (!ParseInt(w[0].substr(1), e.frame) || e.frame < 0) fail("a frame number like f90");
        } else {
            float s;
            if (!ParseFloat(w[0], s) || s < 0) fail("a time in seconds or a frame like f90, found \"" + w[0] + "\"");
            e.seconds = s;
        }
        if (w.size() < 2) fail("an event after the time");
        const std::string& kind = w[1];
        // n counts all words, the time and the event included: "1.5 key down a" has 4. It runs
        // before the arguments are read, so their indices exist, and surplus words are refused
        // too.
        auto need = [&](size_t n, const char* what) {
            if (w.size() != n) fail(what);
        };
        // Reads the words at and at + 1, so need must have checked the count first.
        auto pos = [&](size_t at) {
            float x, y;
            if (!ParseFloat(w[at], x) || !ParseFloat(w[at + 1], y)) fail("x and y in pixels");
            return Vec2{x, y};
        };
        using K = ScriptedEvent::Kind;
        if (kind == "key") {
            need(4, "\"key down|up NAME\"");
            e.kind = w[2] == "down" ? K::KeyDown : w[2] == "up" ? K::KeyUp : (fail("\"down\" or \"up\""), K::KeyDown);
            e.key = KeyByName(w[3]);
            if (e.key == KeyCode::None) fail("a key name, found \"" + w[3] + "\"");
        } else if (kind == "axis") {
            need(4, "\"axis Horizontal|Vertical VALUE|none\"");
            if (w[2] != "Horizontal" && w[2] != "Vertical") fail("the axis Horizontal or Vertical");
            e.kind = K::Axis;
            e.text = w[2];
            // ParseFloat refuses a written "nan", so "none" is the only way to get a NAN value
            // into an event.
            if (w[3] == "none")
                e.value = NAN;
            else if (!ParseFloat(w[3], e.value) || e.value < -1 || e.value > 1)
                fail("an axis value from -1 to 1 or \"none\"");
        } else if (kind == "touch") {
            need(6, "\"touch begin|move|end ID X Y\"");
            e.kind = w[2] == "begin" ? K::TouchBegin
                     : w[2] == "move" ? K::TouchMove
                     : w[2] == "end"  ? K::TouchEnd
                                      : (fail("\"begin\", \"move\" or \"end\""), K::TouchBegin);
            if (!ParseInt(w[3], e.id)) fail("a finger id");
            e.position = pos(4);
        } else if (kind == "mouse") {
            // need has not run yet, so the length is tested before w[2] is read; a line that is
            // too short goes to the other branch and fails there.
            if (w.size() >= 3 && w[2] == "move") {
                need(5, "\"mouse move X Y\"");
                e.kind = K::MouseMove;
                e.position = pos(3);
            } else {
                need(4, "\"mouse down|up BUTTON\"");
                e.kind = w[2] == "down" ? K::MouseDown : w[2] == "up" ? K::MouseUp : (fail("\"move\", \"down\" or \"up\""), K::MouseDown);
                if (!ParseInt(w[3], e.id) || e.id < 0 || e.id > 2) fail("a mouse button 0, 1 or 2");
            }
        } else if (kind == "click") {
            need(3, "\"click OBJECT/PATH\"");
            e.kind = K::Click;
            e.text = w[2];
        } else if (kind == "app") {
            need(3, "\"app background|foreground\"");
            e.kind = w[2] == "background"   ? K::AppBackground
                     : w[2] == "foreground" ? K::AppForeground
                                            : (fail("\"background\" or \"foreground\""), K::AppBackground);
        } else {
            fail("an event key, axis, touch, mouse, click or app, found \"" + kind + "\"");
        }
        // Events play in file order; a time that goes backwards is a mistake in the file.
        if ((e.seconds >= 0 && e.seconds < lastTime) || (e.frame >= 0 && e.frame < lastFrame))
            fail("times in increasing order");
        // Seconds and frames are each compared only with their own sort, so f10 may follow 3.0.
        // Equal times pass and play in file order.
        if (e.seconds >= 0) lastTime = e.seconds;
        if (e.frame >= 0) lastFrame = e.frame;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<ScriptedEvent> ScriptedInput::LoadFile(const std::filesystem::path& file) {
    // Binary mode may leave a carriage return at the end of a line; Words skips it as whitespace.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// Replaces any script still playing, along with its unfed events. Times count on the game clock,
// not from this call, so an event whose time has passed is due at the next poll.
void ScriptedInput::Play(std::vector<ScriptedEvent> events) {
    Feeder& f = Runtime::Get<Feeder>();
    f.events = std::move(events);
    f.next = 0;
    f.click = ClickHandler();
}

void ScriptedInput::SetClickHandler(std::function<bool(std::string_view)> handler) {
    // The stored copy serves later calls of Play; a Feeder that already exists gets the new
    // handler at once.
    ClickHandler() = handler;
    if (auto* f = Runtime::TryGet<Feeder>()) f->click = std::move(handler);
}

// Zero when every event has been fed and also when there is no Feeder.
size_t ScriptedInput::Pending() {
    auto* f = Runtime::TryGet<Feeder>();
    return f ? f->events.size() - f->next : 0;
}

}  // namespace Engine
