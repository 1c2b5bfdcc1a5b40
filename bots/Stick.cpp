#include "bots/Stick.h"

#include <cmath>

#include "bots/Geometry.h"

namespace Bots {
namespace {
// Seconds over which the thumb's error forgets itself.
constexpr float kDriftTime = 0.6f;
}  // namespace

StickInput StickInput::Towards(Engine::Vec2 from, Engine::Vec2 to) {
    const Engine::Vec2 d = to - from;
    const float length = d.Length();
    if (length < 1e-4f) return Release();
    return {true, d / length};
}

StickInput StickInput::AtHeading(float degrees) {
    return {true, HeadingDirection(degrees)};
}

StickInput StickInput::Rest(float heading) {
    StickInput stick = AtHeading(heading);
    // The least push the stick still counts as touched: a drift of a fraction of a millimetre
    // a second.
    stick.deflection = 1e-3f;
    return stick;
}

float AimNoise::Step(float dt) {
    if (degrees_ <= 0 || dt <= 0) return angle_ = 0;
    // Ornstein-Uhlenbeck: pulled back to zero, pushed by noise; its spread stays `degrees_`.
    const float decay = std::exp(-dt / kDriftTime);
    angle_ = angle_ * decay + degrees_ * std::sqrt(1 - decay * decay) * normal_(random_);
    return angle_;
}

StickInput AimNoise::Apply(StickInput stick) const {
    // A resting thumb does not stray.
    if (!stick.held || angle_ == 0 || stick.deflection < 1) return stick;
    const float a = -angle_ * Engine::kDeg2Rad;  // positive error turns clockwise, like a heading
    const float c = std::cos(a), s = std::sin(a);
    const Engine::Vec2 d = stick.direction;
    return {true, {d.x * c - d.y * s, d.x * s + d.y * c}, stick.deflection};
}

}  // namespace Bots
