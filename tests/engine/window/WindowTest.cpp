/*
 * Opens an unpaced window that may be offscreen, steps the engine once, checks one pixel's red
 * value and saves a screenshot.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/Window.h"

TEST(Window, Smoke) {
    Engine::Runtime::Reset();
    Engine::WindowSettings s;
    s.pace = false;
    s.allowOffscreen = true;
    Engine::Window::Open(s);
    Engine::Runtime::Step();
    auto c = Engine::Window::ReadPixel(10, 10);
    EXPECT_NEAR(c.r, 0.5, 0.01);
    Engine::Window::SaveScreenshot("/tmp/w.png");
    Engine::Window::Close();
}
