#pragma once
// The on-screen stick that steers the player's unit. Each frame it takes one input sample,
// a touch first, then the mouse, then the keyboard axes, shows its base and knob where the
// pointer went down, and publishes IsTouched, Horizontal and Vertical. It knows no units.

#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace Game {

class Joystick final : public Engine::Script {
  public:
    enum class JoystickUsedType : int { None = 0, Touch = 1, Mouse = 2, Keyboard = 3 };

    // What the stick reads: touches, the mouse and the raw axes of the UI's input.
    class InputSource {
      public:
        virtual ~InputSource() = default;
        virtual int TouchCount() const = 0;
        virtual Engine::Touch GetTouch(int index) const = 0;
        virtual bool GetMouseButton(int button) const = 0;
        virtual Engine::Vec2 MousePosition() const = 0;
        virtual float GetAxisRaw(std::string_view axis) const = 0;
    };

    // Scene wiring: the base image and the knob image (the knob a child of the base, so
    // that the clamp is a circle around the base).
    void SetImages(Engine::GameObject* circle, Engine::GameObject* dot);

  protected:
    void Start() override;
    void Update() override;

  private:
    Engine::Ref<Engine::GameObject> circle;
    Engine::Ref<Engine::GameObject> dot;
    Engine::Vec2 touchPosition;
    Engine::Vec2 moveDirection;

  public:
    // How far (in the knob's parent space) the knob may leave the centre.
    float maxRadius = 0;
    bool IsTouched = false;
    float Horizontal = 0;
    float Vertical = 0;

  private:
    const float speedKoef = 0.02f;
    const InputSource* _input = nullptr;

    // One sample; its kind travels in the finger-id field.
    Engine::Touch GetTouch() const;
    void MovePlayer();
    void ShowAt(Engine::Vec2 screen);
    void Hide();
};

}  // namespace Game
