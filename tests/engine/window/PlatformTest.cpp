// Frame pacing, sound effects and opening the window where there is no display.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "SceneKit.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "window/AudioInternal.h"
#include "window/FramePacer.h"
#include "window/SoundSynth.h"

namespace {

using namespace Engine;

struct PacingCase {
    const char* name;
    int targetFrameRate, vSyncCount;
    bool swapWorks;
    int swapInterval;
    double frameSeconds;
};
void PrintTo(const PacingCase& c, std::ostream* os) {
    *os << c.name;
}

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, PlanFollowsTheFrameSettings) {
    const PacingCase& c = GetParam();
    const auto plan = Desktop::PlanPacing(c.targetFrameRate, c.vSyncCount, c.swapWorks, 50);
    EXPECT_EQ(plan.swapInterval, c.swapInterval);
    EXPECT_NEAR(plan.frameSeconds, c.frameSeconds, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Pacing,
    ::testing::Values(PacingCase{"TargetSixtyNoSync", 60, 0, true, 0, 1.0 / 60},
                      PacingCase{"SyncWinsOverTarget", 60, 1, true, 1, 0},
                      PacingCase{"EverySecondBlank", -1, 2, true, 2, 0},
                      // An offscreen surface cannot wait for the display: the pacer does.
                      PacingCase{"SyncWithoutDisplay", 60, 1, false, 1, 1.0 / 50},
                      PacingCase{"Unlimited", -1, 0, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundSynth, EveryEffectIsShortAudibleAndDeterministic) {
    for (std::string_view name : Audio::EffectNames()) {
        const auto samples = Desktop::SynthesizeEffect(name, 44100);
        ASSERT_FALSE(samples.empty()) << name;
        const double seconds = double(samples.size()) / 44100;
        EXPECT_GT(seconds, 0.03) << name;
        EXPECT_LT(seconds, 1.5) << name;
        float peak = 0;
        double energy = 0;
        for (float v : samples) {
            peak = std::max(peak, std::fabs(v));
            energy += double(v) * v;
        }
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.2f) << name;
        EXPECT_GT(std::sqrt(energy / samples.size()), 0.02) << name << " is nearly silent";
        // No click: the effect fades in and out.
        EXPECT_LT(std::fabs(samples.front()), 0.05f) << name;
        EXPECT_LT(std::fabs(samples.back()), 0.05f) << name;
        EXPECT_EQ(samples, Desktop::SynthesizeEffect(name, 44100)) << name;
    }
    EXPECT_EQ(Audio::EffectNames().size(), 8u);
    EXPECT_TRUE(Desktop::SynthesizeEffect("trumpet", 44100).empty());
}

TEST(SoundSynth, EffectsSoundDifferent) {
    const auto names = Audio::EffectNames();
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(Desktop::SynthesizeEffect(names[i], 22050),
                      Desktop::SynthesizeEffect(names[j], 22050))
                << names[i] << " vs " << names[j];
}

// Sets an environment variable for one scope.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

int Warnings() {
    int n = 0;
    for (const auto& e : LogConsole::Entries())
        n += e.level == LogLevel::Warning;
    return n;
}

class AudioDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        Audio::Close();
        Desktop::ForgetAudioWarning();
        LogConsole::Clear();
        LogConsole::SetEchoToStderr(false);
    }
    void TearDown() override { Audio::Close(); }
};

TEST_F(AudioDevice, WithoutADeviceEffectsPlaySilentlyAfterOneWarning) {
    EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_FALSE(Audio::Open());
    EXPECT_FALSE(Audio::Open());
    EXPECT_FALSE(Audio::IsAvailable());
    EXPECT_TRUE(Audio::Play("coin"));
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(AudioDevice, OnADeviceEveryEffectPlays) {
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(Audio::Open());
    EXPECT_TRUE(Audio::IsAvailable());
    for (std::string_view name : Audio::EffectNames())
        EXPECT_TRUE(Audio::Play(name)) << name;
    EXPECT_EQ(Warnings(), 0);
    // An unknown name is reported once, however often it is asked for.
    EXPECT_FALSE(Audio::Play("trumpet"));
    EXPECT_FALSE(Audio::Play("trumpet"));
    EXPECT_EQ(Warnings(), 1);
}

// No X server and no offscreen fallback allowed: Open says there is no display.
TEST(WindowOpen, WithoutADisplayTheErrorSaysSo) {
    Window::Close();
    EnvVar display("DISPLAY", nullptr);
    EnvVar wayland("WAYLAND_DISPLAY", nullptr);
    for (const char* driver : {"x11", static_cast<const char*>(nullptr)}) {
        EnvVar video("SDL_VIDEODRIVER", driver);
        WindowSettings s;
        s.visible = false;
        try {
            Window::Open(s);
            ADD_FAILURE() << "opened a window with driver " << (driver ? driver : "(default)");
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
    const Vec3 p = camera->WorldToScreenPoint({0, 1, -0.5f});
    const Color wallColor = Window::ReadPixel(int(p.x), int(p.y));
    EXPECT_GT(wallColor.r, 0.3f);
    EXPECT_LT(wallColor.g, 0.1f);
    EXPECT_LT(WindowTests::Distance(Window::ReadPixel(50, 50), {0, 1, 0, 1}), 0.02f);
    Runtime::Reset();
    Window::Close();
}

}  // namespace
