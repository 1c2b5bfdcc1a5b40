#pragma once
// Where two lines in the plane cross, optionally only inside both segments.

#include "core/Types.h"

namespace Utilities {

class LineIntersection {
  public:
    LineIntersection() = delete;

    // The tolerance callers pass.
    static constexpr float kTolerance = 0.01f;

    // Line A through (x1, y1)-(x2, y2), line B through (x3, y3)-(x4, y4). A line is vertical
    // (horizontal) when its x (y) values differ by less than `tolerance`; two vertical or two
    // horizontal lines never meet. With `checkOnInside` the point must lie within both
    // segments widened by `tolerance`. On failure `point` is (0, 0).
    static bool FindIntersection(float x1, float y1, float x2, float y2, float x3, float y3,
                                 float x4, float y4, bool checkOnInside, Game::Vec2& point,
                                 float tolerance);
    static bool FindIntersection(Game::Vec2 point1, Game::Vec2 point2, float x3, float y3, float x4,
                                 float y4, bool checkOnInside, Game::Vec2& point, float tolerance);
};

}  // namespace Utilities
