/*
 * Finds a crossing by writing the lines as y = m * x + b and solving for x, with separate branches
 * for vertical lines, which have no slope. The point overload only unpacks its coordinates for the
 * main one, and the optional inside check runs last, on the solved point.
 */
#include "core/utilities/LineIntersection.h"

#include <cmath>

namespace Utilities {
namespace {
// The ends may come in either order: Within(5, 10, 0, 0.01) fails the first test and passes the
// second.
bool Within(float v, float a, float b, float t) {
    return (a - t <= v && v <= b + t) || (b - t <= v && v <= a + t);
}
}  // namespace

bool LineIntersection::FindIntersection(float x1, float y1, float x2, float y2, float x3, float y3,
                                        float x4, float y4, bool checkOnInside, Game::Vec2& point,
                                        float tolerance) {
    const float t = tolerance;
    point = Game::Vec2(0, 0);
    const bool aVertical = std::fabs(x1 - x2) < t;
    const bool aHorizontal = std::fabs(y1 - y2) < t;
    const bool bVertical = std::fabs(x3 - x4) < t;
    const bool bHorizontal = std::fabs(y3 - y4) < t;
    // With both-vertical pairs gone, the aVertical branch can divide by x4 - x3.
    if ((aVertical && bVertical) || (aHorizontal && bHorizontal)) return false;

    float x;
    float y;
    if (aVertical) {
        const float m2 = (y4 - y3) / (x4 - x3);
        x = x1;
        y = y3 - m2 * x3 + m2 * x1;
    } else {
        const float m1 = (y2 - y1) / (x2 - x1);
        const float b1 = y1 - m1 * x1;
        if (bVertical) {
            x = x3;
            y = b1 + m1 * x3;
        } else {
            const float m2 = (y4 - y3) / (x4 - x3);
            const float b2 = y3 - m2 * x3;
            // For (0, 0)-(2, 2) and (0, 2)-(2, 0): m1 = 1, b1 = 0, m2 = -1, b2 = 2, so x = -2 / -2
            // = 1 and y = 1.
            x = (b1 - b2) / (m2 - m1);
            y = b2 + m2 * x;
            // Also rejects parallel lines, whose division gives no finite point.
            if (!(std::fabs(y - m1 * x - b1) < t && std::fabs(y - m2 * x - b2) < t)) return false;
        }
    }

    if (checkOnInside && !(Within(x, x1, x2, t) && Within(y, y1, y2, t) && Within(x, x3, x4, t) &&
                           Within(y, y3, y4, t)))
        return false;
    point = Game::Vec2(x, y);
    return true;
}

bool LineIntersection::FindIntersection(Game::Vec2 point1, Game::Vec2 point2, float x3, float y3,
                                        float x4, float y4, bool checkOnInside, Game::Vec2& point,
                                        float tolerance) {
    return FindIntersection(point1.x, point1.y, point2.x, point2.y, x3, y3, x4, y4, checkOnInside,
                            point, tolerance);
}

}  // namespace Utilities
