// Frame pacing and opening the window where there is no display.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SceneKit.h"
#include "support/EnvVar.h"
#include "window/FramePacer.h"

namespace {

using namespace Engine;

// The first three numbers are inputs and the last two are the expected plan. A frameSeconds of 0
// means the pacer adds no timed wait of its own.
struct PacingCase {
    const char* name;
    int targetFrameRate, vSyncCount;
    bool swapWorks;
    int swapInterval;
    double frameSeconds;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name on
// failure instead of the raw bytes of the struct.
void PrintTo(const PacingCase& c, std::ostream* os) {
    *os << c.name;
}

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, PlanFollowsTheFrameSettings) {
    const PacingCase& c = GetParam();
    // The last argument is the display's refresh rate, which matters only when swaps should wait
    // for the display but cannot.
    const auto plan = Desktop::PlanPacing(c.targetFrameRate, c.vSyncCount, c.swapWorks, 50);
    EXPECT_EQ(plan.swapInterval, c.swapInterval);
    EXPECT_NEAR(plan.frameSeconds, c.frameSeconds, 1e-9);
}

// With sync on, the target of 60 is set aside: interval 1 and no timed wait. If swapping cannot
// wait, the interval stays 1 but the plan adds 1/50 = 0.02 s per frame. With sync off, the target
// alone gives 1/60 s, and a target of -1 gives no limit. The final lambda names each case, and
// GoogleTest needs those names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, Pacing,
    ::testing::Values(PacingCase{"TargetSixtyNoSync", 60, 0, true, 0, 1.0 / 60},
                      PacingCase{"SyncWinsOverTarget", 60, 1, true, 1, 0},
                      PacingCase{"EverySecondBlank", -1, 2, true, 2, 0},
                      // An offscreen surface cannot wait for the display: the pacer does.
                      PacingCase{"SyncWithoutDisplay", 60, 1, false, 1, 1.0 / 50},
                      PacingCase{"Unlimited", -1, 0, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// No X server and no offscreen fallback allowed: Open says there is no display.
TEST(WindowOpen, WithoutADisplayTheErrorSaysSo) {
    Window::Close();
    // Both variables are cleared because SDL could reach a display through either X11 or Wayland.
    TestSupport::EnvVar display("DISPLAY", nullptr);
    TestSupport::EnvVar wayland("WAYLAND_DISPLAY", nullptr);
    // The first pass forces the X11 driver and the second leaves the choice to SDL. The cast gives
    // both list elements the type const char*, without which the loop would not compile.
    for (const char* driver : {"x11", static_cast<const char*>(nullptr)}) {
        TestSupport::EnvVar video("SDL_VIDEODRIVER", driver);
        WindowSettings s;
        s.visible = false;
        try {
            Window::Open(s);
            ADD_FAILURE() << "opened a window with driver " << (driver ? driver : "(default)");
            // Closes a window that opened unexpectedly, so the next pass does not start with it.
            Window::Close();
        } catch (const WindowError& e) {
            EXPECT_NE(std::string(e.what()).find("no display"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(Window::IsOpen());
    }
}

}  // namespace

namespace {

// The shaders are kept to what GLSL ES 3.00 accepts: on an ES context the same scene and
// overlay draw the same colours where they should.
TEST(WindowOpen, AnEsContextDrawsTheSamePicture) {
    using namespace Engine;
    Window::Close();
    Runtime::Reset();
    WindowSettings s;
    s.visible = false;
    s.pace = false;
    s.allowOffscreen = true;
    s.preferGles = true;
    Window::Open(s);
    ASSERT_TRUE(Window::IsOpen());
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    // An ES context reports a version that begins with "OpenGL ES". Searching backwards from
    // position 0 makes this a prefix test, so the picture is not checked on a desktop context by
    // mistake.
    EXPECT_EQ(std::string(version).rfind("OpenGL ES 3", 0), 0u) << version;
    Scene& scene = SceneManager::CreateScene("Es");
    auto* cam = GameObject::Create("Camera", &scene);
    cam->GetTransform().SetPosition({0, 10, -10});
    cam->GetTransform().SetEulerAngles({45, 0, 0});
    Camera* camera = cam->AddComponent<Camera>();
    auto* wall = GameObject::Create("Wall", &scene);
    wall->GetTransform().SetPosition({0, 1, 0});
    wall->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Box({4, 2, 1}));
    wall->AddComponent<MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Material>("red", ShaderKind::Lit, Color{1, 0, 0, 1}));
    auto* canvas = GameObject::Create("Canvas", &scene);
    canvas->AddComponent<ui::Canvas>();
    auto* ui = GameObject::Create("Bar", canvas->GetTransform());
    auto* rect = ui->AddComponent<ui::UIRect>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSize({100, 100});
    rect->SetAnchoredPosition({0, 0});
    ui->AddComponent<ui::Image>()->SetColor({0, 1, 0, 1});
    Runtime::Step();
    // The wall is 1 deep and centred at z = 0, so this point is the middle of the face towards the
    // camera.
    const Vec3 p = camera->WorldToScreenPoint({0, 1, -0.5f});
    const Color wallColor = Window::ReadPixel(int(p.x), int(p.y));
    // Lighting scales the wall's red, so only loose bounds apply here, while the bar below must
    // match its own green closely.
    EXPECT_GT(wallColor.r, 0.3f);
    EXPECT_LT(wallColor.g, 0.1f);
    // The bar covers 100 × 100 pixels from the bottom-left corner, so (50, 50) is its middle.
    EXPECT_LT(WindowTests::Distance(Window::ReadPixel(50, 50), {0, 1, 0, 1}), 0.02f);
    // The ES window is closed so that later tests do not go on drawing in its context.
    Runtime::Reset();
    Window::Close();
}

}  // namespace
