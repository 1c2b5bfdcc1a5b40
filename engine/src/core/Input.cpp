/*
 * Turns fed input events into a per-frame snapshot that the Input queries read. InputFeed only
 * appends to a queue; ApplyInputEvents drains it in order, so fed input stays invisible to the
 * queries until that call. Each such call first clears the last frame's downs and ups, drops ended
 * touches and rests the others, and only then applies the new events. Queue and snapshot live
 * together in the one InputData that D() returns.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "InputState.h"

namespace Engine {
namespace {
constexpr int kKeys = 512;

// What `code` holds depends on the kind: a key index, a mouse button or a finger id. `value` is
// the axis value, or 1 or 0 for a button pressed or released.
struct Event {
    enum Kind {
        KeyDown,
        KeyUp,
        Axis,
        MouseMove,
        MouseButton,
        TouchBegin,
        TouchMove,
        TouchEnd
    } kind;
    Event(Kind k, int c = 0, float v = 0, Vec2 p = {}) : kind(k), code(c), value(v), position(p) {}
    int code = 0;
    float value = 0;
    Vec2 position;
    std::string axis;
};

struct InputData {
    std::array<bool, kKeys> held{}, down{}, up{};
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    bool edges = false;  // some down or up above is set: the next frame clears them
    Vec2 mouse;
    bool mousePresent = false;
    // NaN means that no value was fed, and GetAxisRaw then falls back to the keys.
    float axisH = NAN, axisV = NAN;
    std::vector<Touch> touches;
    std::vector<Event> queue;

    InputData() { touches.reserve(Input::kMaxTouches); }
};

InputData& D() {
    static InputData d;
    return d;
}

// Keeps array accesses in range: a code below 0 or from 512 up lands on slot 0, so 600 and -1
// share that slot.
int Index(KeyCode k) {
    int i = int(k);
    return i >= 0 && i < kKeys ? i : 0;
}

void Push(Event e) {
    D().queue.push_back(std::move(e));
}

// The tracked finger `id` that has not lifted; at most Input::kMaxTouches to look through.
Touch* Live(std::vector<Touch>& touches, int id) {
    // Lifted touches are passed over, so a finger that lifts and comes down again within one frame
    // gets a second entry with the same id.
    for (Touch& t : touches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}
}  // namespace

void ApplyInputEvents() {
    InputData& d = D();
    if (!d.edges && d.touches.empty() && d.queue.empty()) return;  // a frame without input
    if (d.edges) {
        d.down.fill(false);
        d.up.fill(false);
        d.mouseDown.fill(false);
        d.mouseUp.fill(false);
        d.edges = false;
    }
    // Ended touches leave; the others rest until they move.
    d.touches.erase(std::remove_if(d.touches.begin(), d.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended ||
                                              t.phase == TouchPhase::Canceled;
                                   }),
                    d.touches.end());
    for (Touch& t : d.touches) {
        // A touch that began last frame becomes Stationary here, so Began lasts one frame only.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (const Event& e : d.queue) {
        switch (e.kind) {
            case Event::KeyDown:
                // A repeated KeyDown for a held key gives no new down. Down and up in one frame
                // set both edges and leave held false, so GetKeyDown still sees a quick tap that
                // GetKey misses.
                if (!d.held[e.code]) d.down[e.code] = d.edges = true;
                d.held[e.code] = true;
                break;
            case Event::KeyUp:
                if (d.held[e.code]) d.up[e.code] = d.edges = true;
                d.held[e.code] = false;
                break;
            // The value stays until the next one is fed; feeding NaN gives the axis back to the
            // keys.
            case Event::Axis:
                (e.axis == "Horizontal" ? d.axisH : d.axisV) = e.value;
                break;
            case Event::MouseMove:
                d.mouse = e.position;
                d.mousePresent = true;
                break;
            case Event::MouseButton:
                // Unlike keys, buttons are queued unchecked, so numbers outside 0 to 2 are dropped
                // here.
                if (e.code < 0 || e.code > 2) break;
                if (e.value > 0 && !d.mouseHeld[e.code]) d.mouseDown[e.code] = d.edges = true;
                if (e.value <= 0 && d.mouseHeld[e.code]) d.mouseUp[e.code] = d.edges = true;
                d.mouseHeld[e.code] = e.value > 0;
                break;
            case Event::TouchBegin: {
                // A held finger that comes down again starts over in place; a new one is
                // tracked while there is room.
                Touch* t = Live(d.touches, e.code);
                if (!t) {
                    // Touches that ended in this same frame are still in the list and take up room
                    // until the next one.
                    if (int(d.touches.size()) >= Input::kMaxTouches) break;
                    t = &d.touches.emplace_back();
                }
                *t = Touch{};
                t->fingerId = e.code;
                t->position = e.position;
                t->phase = TouchPhase::Began;
                break;
            }
            case Event::TouchMove:
            case Event::TouchEnd:
                if (Touch* t = Live(d.touches, e.code)) {
                    // Several moves in one frame add up: from x 10 to 13 and then to 18 gives 3 +
                    // 5 = 8.
                    t->deltaPosition = t->deltaPosition + (e.position - t->position);
                    t->position = e.position;
                    // An end always shows, even on a touch that began this frame, whereas a move
                    // leaves Began in place so that the start is not lost.
                    if (e.kind == Event::TouchEnd)
                        t->phase = TouchPhase::Ended;
                    else if (t->phase != TouchPhase::Began)
                        t->phase = TouchPhase::Moved;
                }
                break;
        }
    }
    d.queue.clear();
}

void ResetInput() {
    // Also drops queued events, held keys and fed axis values, and the new InputData reserves its
    // touch room again.
    D() = InputData{};
}

bool Input::GetKey(KeyCode key) {
    return D().held[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return D().down[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return D().up[Index(key)];
}

// A fed value wins over the keys. Otherwise each side counts once however many of its keys are
// held: D with RightArrow gives 1, and adding A gives 1 - 1 = 0. An unknown axis name gives 0.
float Input::GetAxisRaw(std::string_view axis) {
    const InputData& d = D();
    auto held = [&](KeyCode k) { return d.held[Index(k)]; };
    if (axis == "Horizontal") {
        if (!std::isnan(d.axisH)) return d.axisH;
        return float((held(KeyCode::RightArrow) || held(KeyCode::D)) -
                     (held(KeyCode::LeftArrow) || held(KeyCode::A)));
    }
    if (axis == "Vertical") {
        if (!std::isnan(d.axisV)) return d.axisV;
        return float((held(KeyCode::UpArrow) || held(KeyCode::W)) -
                     (held(KeyCode::DownArrow) || held(KeyCode::S)));
    }
    return 0;
}

int Input::TouchCount() {
    return int(D().touches.size());
}
const Touch& Input::GetTouch(int index) {
    // An index out of range throws std::out_of_range, a negative one included, since it converts
    // to a huge unsigned value.
    return D().touches.at(index);
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 3 && D().mouseHeld[b];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && D().mouseDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && D().mouseUp[b];
}
Vec2 Input::MousePosition() {
    return D().mouse;
}
bool Input::MousePresent() {
    return D().mousePresent;
}

void InputFeed::KeyDown(KeyCode key) {
    // Mapped before queuing, because ApplyInputEvents uses the code as an array index without a
    // check.
    Push({Event::KeyDown, Index(key)});
}
void InputFeed::KeyUp(KeyCode key) {
    Push({Event::KeyUp, Index(key)});
}
void InputFeed::SetAxis(std::string_view axis, float value) {
    Event e(Event::Axis);
    e.axis = std::string(axis);
    e.value = value;
    Push(std::move(e));
}
void InputFeed::MouseMove(Vec2 p) {
    Push({Event::MouseMove, 0, 0, p});
}
void InputFeed::MouseButton(int button, bool down) {
    Push({Event::MouseButton, button, down ? 1.0f : 0.0f});
}
void InputFeed::TouchBegin(int id, Vec2 p) {
    Push({Event::TouchBegin, id, 0, p});
}
void InputFeed::TouchMove(int id, Vec2 p) {
    Push({Event::TouchMove, id, 0, p});
}
void InputFeed::TouchEnd(int id, Vec2 p) {
    Push({Event::TouchEnd, id, 0, p});
}
void InputFeed::Clear() {
    // Drops only what is still waiting; keys, buttons and touches already applied keep their
    // state.
    D().queue.clear();
}

}  // namespace Engine
