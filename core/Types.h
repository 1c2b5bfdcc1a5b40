#pragma once
// The vector and colour types of game code: the engine's own, under the game's names.

#include "engine/Math.h"

namespace Game {

using Vec2 = Engine::Vec2;
using Vec3 = Engine::Vec3;
using Vec4 = Engine::Vec4;
using Quaternion = Engine::Quaternion;
// Four floats from 0 to 1.
using Rgba = Engine::Color;

}  // namespace Game
