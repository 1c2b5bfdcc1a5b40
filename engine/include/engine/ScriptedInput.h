#pragma once
// Scripted input for headless runs: a text file of timed events fed through the same
// input interface as a device.
//
//   # comment
//   <time> <event...>          time: seconds of game time ("1.5") or a frame ("f90")
//   0.5 key down a             keys: a-z, 0-9, up, down, left, right, space, return, escape, u...
//   1.0 key up a
//   1.0 axis Horizontal 1      a scripted raw axis value; "axis Horizontal none" clears it
//   2.0 touch begin 0 270 200  finger id, x, y in screen pixels (origin bottom-left)
//   2.1 touch move 0 300 200
//   2.5 touch end 0 300 200
//   3.0 mouse move 270 480
//   3.0 mouse down 0           button 0, 1 or 2
//   3.1 mouse up 0
//   4.0 click Canvas/MenuHud/BtnHide   a click on the UI button at that object path
//   5.0 app background         the app leaves the foreground (as a window losing focus)
//   6.0 app foreground         and comes back

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"

namespace Engine {

struct ScriptedEvent {
    enum class Kind { KeyDown, KeyUp, Axis, TouchBegin, TouchMove, TouchEnd, MouseMove, MouseDown, MouseUp, Click,
                      AppBackground, AppForeground };
    double seconds = -1;  // when >= 0
    int frame = -1;       // when >= 0
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    std::string text;  // axis name or button path
    float value = 0;
    int id = 0;
    Vec2 position;
    int line = 0;
};

class ScriptedInput {
public:
    // Throws DataError-style std::runtime_error "<file>: line N: expected ..." on bad input.
    static std::vector<ScriptedEvent> Parse(std::string_view text, std::string_view sourceName);
    static std::vector<ScriptedEvent> LoadFile(const std::filesystem::path& file);
    // Feeds the events as their time comes (installs the feeding subsystem).
    static void Play(std::vector<ScriptedEvent> events);
    // How a "click" reaches the UI; returns false when no such button is clickable.
    static void SetClickHandler(std::function<bool(std::string_view path)> handler);
    // Events not yet fed.
    static size_t Pending();
    static KeyCode KeyByName(std::string_view name);  // KeyCode::None when unknown
};

}  // namespace Engine
