/*
 * Stores only a corner and a size; the far edges and centre are computed on each call, so changing
 * a field cannot leave them stale.
 */
#pragma once
// An axis-aligned rectangle: position of its lower-left corner and its size.

#include "engine/Math.h"

namespace Engine::ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    constexpr bool Contains(Vec2 p) const {
        // Rect(10, 0, 20, 5) accepts x from 10 to 30; a zero-sized rectangle still contains its
        // corner, and sizes are not normalised if negative.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // Compares the floats exactly, with no tolerance.
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Engine::ui
