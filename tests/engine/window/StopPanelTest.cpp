// A fatal error turns the window into a plain panel that shows it: the game's scenes go,
// the error stays reported, and the window runs until it is closed.

#include <gtest/gtest.h>

#include "SceneKit.h"
#include "engine/Scene.h"

namespace WindowTests {
namespace {

class StopPanel : public WindowTest {};

TEST_F(StopPanel, ReplacesTheGameWithTheErrorUntilClosed) {
    AddCamera({0, 10, -10}, {45, 0, 0});
    AddFloor();
    Frames();
    Runtime::ReportFatalError("levels/Level1.json: at /units/0: expected a role");
    EXPECT_EQ(Window::Run(3), 3);

    EXPECT_EQ(Runtime::FatalError(), "levels/Level1.json: at /units/0: expected a role");
    ASSERT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0).Name(), "Stopped");
    // The panel covers the screen but for a dark margin; its lower half is plain, its top
    // carries the text.
    const Color panel = Window::ReadPixel(270, 300);
    EXPECT_GT(panel.r, panel.g + 0.3f);
    EXPECT_LT(Window::ReadPixel(5, 480).r, 0.2f);
    int ink = 0;
    for (int y = 700; y < 930; ++y)
        for (int x = 40; x < 500; ++x)
            ink += Window::ReadPixel(x, y).g > 0.8f;
    EXPECT_GT(ink, 500);

    Application::Quit();
    EXPECT_EQ(Window::Run(-1), 0);
}

// An error met in the last frame a run asks for is still shown, in one frame more.
TEST_F(StopPanel, AnErrorInTheLastFrameIsShownAllTheSame) {
    AddCamera({0, 10, -10}, {45, 0, 0});
    class FailsOnce final : public Script {
      protected:
        void Update() override { Runtime::ReportFatalError("graphs/a.json: at /states: broken"); }
    };
    GameObject::Create("Failing", &scene())->AddComponent<FailsOnce>();
    EXPECT_EQ(Window::Run(1), 2);
    ASSERT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0).Name(), "Stopped");
    EXPECT_EQ(Runtime::FatalError(), "graphs/a.json: at /states: broken");
}

}  // namespace
}  // namespace WindowTests
