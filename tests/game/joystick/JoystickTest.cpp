/*
 * Feeds scripted touch, mouse, axis and key events to the on-screen stick and checks its outputs,
 * its touched flag and its images. Each row of the case table is a run of its own: the fixture
 * builds a new scene with a canvas and a stick, the script plays for the given number of frames,
 * and the stick's state is then compared with the row. The engine runtime is shared between tests,
 * so it is reset before the scene is built and again at the end. A separate test covers the images
 * before any input.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "shell/JoystickLayout.h"
#include "shell/UiFactory.h"
#include "units/Joystick.h"

namespace {
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;

// One input script (frame-numbered events, as headless runs read them), the frames to run,
// and the stick as it must be after the last one. The stick's full deflection is
// kJoystickMaxRadius * 0.02 = 1.5; the canvas scale is 1 at the headless screen size.
struct StickCase {
    const char* name;
    const char* script;
    // Only the state after the last of these frames is checked, so cases that share a script can
    // look at different moments of it, such as the release frame and the one after.
    int frames;
    bool touched;
    // Expected outputs, in units of full deflection 1.5 rather than 1.
    float horizontal, vertical;
    bool shown;
    Vec2 circleAt{};  // when shown
};

// The test framework finds this by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const StickCase& c, std::ostream* os) {
    *os << c.name;
}

// Outputs are the drag from the first contact times 0.02, after a clamp to the radius of 75. A
// drag of (30, 40) gives 0.6 and 0.8. A drag of (300, 400) is 500 long, so it is cut to (45, 60)
// and gives 0.9 and 1.2. Where two devices compete, they pull in different directions, so the
// outputs show which one won.
const StickCase kCases[] = {
    {"TouchBeganShowsTheStickAndKeepsTheOutputs",
     "f1 touch begin 0 200 300",
     1,
     true,
     0,
     0,
     true,
     {200, 300}},
    {"TouchMovedFollowsTheFinger",
     "f1 touch begin 0 200 300\nf2 touch move 0 230 340",
     2,
     true,
     0.6f,
     0.8f,
     true,
     {200, 300}},
    {"StationaryFingerKeepsTheDeflection",
     "f1 touch begin 0 200 300\nf2 touch move 0 230 300",
     3,
     true,
     0.6f,
     0,
     true,
     {200, 300}},
    {"DragFarBeyondMaxRadiusGivesTheFullDeflection",
     "f1 touch begin 0 200 300\nf2 touch move 0 500 300",
     2,
     true,
     1.5f,
     0,
     true,
     {200, 300}},
    {"DiagonalDragIsClampedAlongItsDirection",
     "f1 touch begin 0 200 300\nf2 touch move 0 500 700",
     2,
     true,
     0.9f,
     1.2f,
     true,
     {200, 300}},
    {"OnlyTheFirstFingerSteers",
     "f1 touch begin 0 200 300\nf1 touch begin 1 400 400\nf2 touch move 1 500 700\nf2 touch move 0 "
     "230 300",
     2,
     true,
     0.6f,
     0,
     true,
     {200, 300}},
    {"TouchWinsOverTheMouse",
     "f1 mouse move 400 400\nf1 mouse down 0\nf1 touch begin 0 200 300\nf2 mouse move 450 400\n"
     "f2 touch move 0 200 330",
     2,
     true,
     0,
     0.6f,
     true,
     {200, 300}},
    {"TouchWinsOverTheKeyboard",
     "f1 axis Horizontal 1\nf1 touch begin 0 200 300\nf2 touch move 0 200 330",
     2,
     true,
     0,
     0.6f,
     true,
     {200, 300}},
    {"MouseWinsOverTheKeyboard",
     "f1 axis Horizontal -1\nf1 mouse move 100 100\nf1 mouse down 0\nf2 mouse move 100 130",
     2,
     true,
     0,
     0.6f,
     true,
     {100, 100}},
    {"MouseMovesTheKnobInItsFirstFrame",
     "f1 touch begin 0 200 300\nf2 touch move 0 230 300\nf3 touch end 0 230 300\nf5 mouse move 100 "
     "100\n"
     "f5 mouse down 0",
     5,
     true,
     0,
     0,
     true,
     {100, 100}},
    {"KeyboardAxesScaleByMaxRadiusAndShowNoImages", "f1 axis Horizontal 1\nf1 axis Vertical -1", 1,
     true, 1.5f, -1.5f, false},
    {"ArrowKeysReachTheStickThroughTheRawAxes", "f1 key down right\nf1 key down up", 1, true, 1.5f,
     1.5f, false},
    {"TouchEndHidesTheStickButStaysTouchedForItsFrame",
     "f1 touch begin 0 200 300\nf2 touch move 0 230 300\nf3 touch end 0 230 300", 3, true, 0.6f, 0,
     false},
    {"AfterTheReleaseTheOutputsHoldWhileUntouched",
     "f1 touch begin 0 200 300\nf2 touch move 0 230 300\nf3 touch end 0 230 300", 4, false, 0.6f, 0,
     false},
    {"ANewTouchStartsWithThePreviousOutputs",
     "f1 touch begin 0 200 300\nf2 touch move 0 230 300\nf3 touch end 0 230 300\nf5 touch begin 0 "
     "100 100",
     5,
     true,
     0.6f,
     0,
     true,
     {100, 100}},
    {"MouseReleaseHoldsTheOutputs",
     "f1 mouse move 100 100\nf1 mouse down 0\nf2 mouse move 100 130\nf3 mouse up 0", 3, false, 0,
     0.6f, false},
    {"KeyboardReleaseHoldsTheOutputs", "f1 axis Horizontal 1\nf2 axis Horizontal 0", 2, false, 1.5f,
     0, false},
    // Approximately zero is below eight times the smallest positive float; anything above is
    // input, however small.
    {"AxesThatAreApproximatelyZeroCountAsNoInput", "f1 axis Horizontal 1\nf2 axis Horizontal 1e-45",
     2, false, 1.5f, 0, false},
    {"ATinyAxisValueIsStillInput", "f1 axis Horizontal 1\nf2 axis Horizontal 0.0000001", 2, true,
     1.5e-7f, 0, false},
};

// Builds the stick inside a full-screen HUD panel, as a scene of its own for each case.
class JoystickTest : public ::testing::TestWithParam<StickCase> {
  protected:
    void SetUp() override {
        Engine::Runtime::Reset(Engine::ClockMode::Virtual);
        Engine::LogConsole::SetEchoToStderr(false);
        // The test demands an empty log after its frames, so entries from earlier tests must go
        // first.
        Engine::LogConsole::Clear();
        Engine::Scene& scene = Engine::SceneManager::CreateScene("Hud");
        GameObject* canvas = GameObject::Create("Canvas", &scene);
        canvas->AddComponent<Engine::ui::Canvas>();
        // Anchored from corner to corner, so the canvas rectangle fills its whole area and the
        // stretched panel inside it does too.
        canvas->AddComponent<Engine::ui::UIRect>()->SetAnchors({0, 0}, {1, 1});
        GameObject* panel = Game::Shell::UiObject("GameHud", canvas->GetTransform(),
                                                  Game::Shell::Anchor::Stretch(), {0, 0}, {0, 0});
        stick = Game::Shell::BuildJoystick(panel->GetTransform());
    }
    void TearDown() override { Engine::Runtime::Reset(); }

    // Looked up by path below the stick on each call. The tests also use this while the images are
    // inactive, so the lookup has to find hidden children.
    GameObject& Circle() const { return stick->GetTransform().Find("Circle")->GetGameObject(); }
    GameObject& Dot() const { return stick->GetTransform().Find("Circle/Dot")->GetGameObject(); }

    // Not owned here: it is a component of the scene built in SetUp and must not be used after the
    // reset in TearDown.
    Game::Joystick* stick = nullptr;
};

TEST_P(JoystickTest, SamplesTouchThenMouseThenKeyboard) {
    const StickCase& c = GetParam();
    // Started only after the scene is built and before any frame has run, so f1 in a script is the
    // first frame that the stick sees.
    Engine::ScriptedInput::Play(Engine::ScriptedInput::Parse(c.script, c.name));
    Engine::Runtime::Run(c.frames);
    // A logged line fails the case at once. The message reads the first entry only on failure,
    // when there is one.
    ASSERT_TRUE(Engine::LogConsole::Entries().empty())
        << Engine::LogConsole::Entries().front().text;

    EXPECT_EQ(stick->IsTouched, c.touched);
    EXPECT_NEAR(stick->Horizontal, c.horizontal, 1e-4f);
    EXPECT_NEAR(stick->Vertical, c.vertical, 1e-4f);
    EXPECT_EQ(Circle().ActiveSelf(), c.shown);
    EXPECT_EQ(Dot().ActiveSelf(), c.shown);
    // The row's position is left at its default for hidden images, so it is compared only when
    // they are shown.
    if (c.shown) {
        Vec3 at = Circle().GetTransform().Position();
        EXPECT_NEAR(at.x, c.circleAt.x, 1e-3f);
        EXPECT_NEAR(at.y, c.circleAt.y, 1e-3f);
        // The dot is a child of the circle, so its local position is its offset from the base. It
        // must stay within the radius however far the finger went, apart from rounding.
        Vec3 knob = Dot().GetTransform().LocalPosition();
        EXPECT_LE(Vec2(knob.x, knob.y).Length(), Game::Shell::kJoystickMaxRadius + 1e-3f)
            << "the knob leaves the base";
    }
}

// Case names become test names, so they may hold only letters, digits and underscores and must be
// unique.
INSTANTIATE_TEST_SUITE_P(Cases, JoystickTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Needs a stick that no frame has touched yet, so it builds its own scene without the fixture and
// does its own resets.
TEST(JoystickSceneTest, TheImagesAreHiddenBeforeTheFirstFrame) {
    Engine::Runtime::Reset(Engine::ClockMode::Virtual);
    Engine::Scene& scene = Engine::SceneManager::CreateScene("Hud");
    GameObject* canvas = GameObject::Create("Canvas", &scene);
    canvas->AddComponent<Engine::ui::Canvas>();
    Game::Joystick* stick = Game::Shell::BuildJoystick(canvas->GetTransform());
    // Proves that the first frame does the hiding; otherwise the checks after the step would also
    // pass for images built inactive.
    EXPECT_TRUE(stick->GetTransform().Find("Circle")->GetGameObject().ActiveSelf()) << "as built";
    Engine::Runtime::Step();
    EXPECT_FALSE(stick->GetTransform().Find("Circle")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(stick->GetTransform().Find("Circle/Dot")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(stick->IsTouched);
    Engine::Runtime::Reset();
}

}  // namespace
