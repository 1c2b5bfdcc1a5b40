/*
 * Turns one input sample a frame into a steering vector and draws the stick for it. Update takes
 * the sample from GetTouch, whose finger id names the device, and branches on that: pointers go
 * through ShowAt and MovePlayer, which clamps the knob and derives the outputs from its place,
 * while keys set the outputs directly. Without a sample the stick hides and IsTouched falls. Both
 * images must be set before Start, which already hides them and throws if one is missing.
 */
#include "units/Joystick.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Transform.h"

namespace Game {
namespace {
using Engine::Vec2;
using Engine::Vec3;

// The UI reads the engine's own input; a phone backend feeds the same interface.
class EngineInput final : public Joystick::InputSource {
  public:
    int TouchCount() const override { return Engine::Input::TouchCount(); }
    Engine::Touch GetTouch(int index) const override { return Engine::Input::GetTouch(index); }
    bool GetMouseButton(int button) const override { return Engine::Input::GetMouseButton(button); }
    Vec2 MousePosition() const override { return Engine::Input::MousePosition(); }
    float GetAxisRaw(std::string_view axis) const override {
        return Engine::Input::GetAxisRaw(axis);
    }
};

// One instance is shared and lives until the program ends, so the raw pointer kept in _input stays
// valid.
const Joystick::InputSource& CurrentUiInput() {
    static const EngineInput input;
    return input;
}

// The scene supplies both images; a stick without them is a broken scene, not a quiet one.
Engine::GameObject& Required(const Engine::Ref<Engine::GameObject>& object, const char* field) {
    if (!object)
        throw std::runtime_error(std::string("Joystick: no ") + field + " image set in the scene");
    return *object;
}

void PlaceAt(Engine::GameObject& object, Vec2 screen) {
    object.GetTransform().SetPosition({screen.x, screen.y, 0});
}
}  // namespace

void Joystick::SetImages(Engine::GameObject* circleObject, Engine::GameObject* dotObject) {
    circle = circleObject;
    dot = dotObject;
}

void Joystick::Start() {
    Hide();
}

void Joystick::Update() {
    if (!_input) _input = &CurrentUiInput();
    Engine::Touch touch = GetTouch();
    switch (JoystickUsedType(touch.fingerId)) {
        case JoystickUsedType::Touch:
            IsTouched = true;
            touchPosition = touch.position;
            switch (touch.phase) {
                case Engine::TouchPhase::Began:
                    ShowAt(touchPosition);
                    break;
                case Engine::TouchPhase::Moved:
                case Engine::TouchPhase::Stationary:
                    MovePlayer();
                    break;
                // The outputs hold until the next frame finds no sample.
                case Engine::TouchPhase::Ended:
                    Hide();
                    break;
                case Engine::TouchPhase::Canceled:
                    break;
            }
            break;
        case JoystickUsedType::Mouse:
            touchPosition = touch.position;
            // The mouse sample has no phase of its own, so IsTouched tells the first frame of a
            // press from the later ones.
            if (!IsTouched) {
                IsTouched = true;
                ShowAt(touchPosition);
            }
            MovePlayer();
            break;
        case JoystickUsedType::Keyboard:
            IsTouched = true;
            touchPosition = touch.position;
            // For keys the position already holds the finished output, not a screen point.
            Horizontal = touchPosition.x;
            Vertical = touchPosition.y;
            break;
        case JoystickUsedType::None:
            // Horizontal and Vertical keep their last values: readers look at IsTouched.
            IsTouched = false;
            Hide();
            break;
    }
}

Engine::Touch Joystick::GetTouch() const {
    Engine::Touch sample;
    sample.fingerId = int(JoystickUsedType::None);
    sample.position = {0, 0};
    if (_input->TouchCount() > 0) {
        sample = _input->GetTouch(0);
        sample.fingerId = int(JoystickUsedType::Touch);
    } else if (_input->GetMouseButton(0)) {
        sample.position = _input->MousePosition();
        sample.fingerId = int(JoystickUsedType::Mouse);
    } else {
        float h = _input->GetAxisRaw("Horizontal");
        float v = _input->GetAxisRaw("Vertical");
        // Absolute values keep opposite axes from cancelling: 1 and -1 add up to 2, not 0.
        if (!Engine::Mathf::Approximately(std::fabs(h) + std::fabs(v), 0)) {
            sample.position = {h * speedKoef * maxRadius, v * speedKoef * maxRadius};
            sample.fingerId = int(JoystickUsedType::Keyboard);
        }
    }
    return sample;
}

void Joystick::MovePlayer() {
    Engine::GameObject& knobObject = Required(dot, "dot");
    // The knob goes to the pointer first, so that its offset in the parent's space can be read
    // back and clamped.
    PlaceAt(knobObject, touchPosition);
    Engine::Transform& knob = knobObject.GetTransform();
    Vec3 local = knob.LocalPosition();
    Vec2 offset{local.x, local.y};
    // With maxRadius 100 an offset of (300, 400) has length 500 and is scaled by 0.2 to (60, 80).
    // A zero offset never reaches the division.
    if (offset.SqrLength() > maxRadius * maxRadius) offset = offset * (maxRadius / offset.Length());
    knob.SetLocalPosition({offset.x, offset.y, 0});
    // Measured after the clamp and in world space: (60, 80) under an unscaled, unrotated base
    // gives Horizontal 1.2 and Vertical 1.6.
    Vec3 delta = knob.Position() - Required(circle, "circle").GetTransform().Position();
    moveDirection = Vec2{delta.x, delta.y} * speedKoef;
    Horizontal = moveDirection.x;
    Vertical = moveDirection.y;
}

void Joystick::ShowAt(Vec2 screen) {
    Engine::GameObject& base = Required(circle, "circle");
    Engine::GameObject& knob = Required(dot, "dot");
    base.SetActive(true);
    knob.SetActive(true);
    // Base before knob: the knob is its child, and moving the base afterwards would carry it
    // along.
    PlaceAt(base, screen);
    PlaceAt(knob, screen);
}

void Joystick::Hide() {
    Required(circle, "circle").SetActive(false);
    Required(dot, "dot").SetActive(false);
}

}  // namespace Game
