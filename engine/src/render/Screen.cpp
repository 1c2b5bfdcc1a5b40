/*
 * Keeps one screen size and dots per inch for the whole process. The version rises only when a
 * value really changes, so comparing it shows whether anything derived from them is out of date.
 */
#include "engine/Screen.h"

#include <algorithm>

namespace Engine {
namespace {
struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 160;
    uint64_t version = 1;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return S().dpi;
}
uint64_t Screen::Version() {
    return S().version;
}

void Screen::SetSize(int width, int height) {
    // At least one pixel each way keeps Camera's aspect ratio from dividing by zero.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == S().width && height == S().height) return;
    S().width = width;
    S().height = height;
    ++S().version;
}

void Screen::SetDpi(float dpi) {
    if (dpi <= 0 || dpi == S().dpi) return;
    S().dpi = dpi;
    ++S().version;
}

}  // namespace Engine
