// Frame time of the desktop renderer on the largest level at 540 x 960 (on this machine the
// software renderer, llvmpipe): floor, walls, doors, coins, seven characters, the seeker's
// two translucent radar fans edited every other frame, and a HUD of panels and labels.
// Every iteration reads a pixel back so that the frame has really been drawn. MSAA=N in the
// environment sets the multisampling (default 4, as the game).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/Time.h"
#include "engine/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"

using namespace Engine;

namespace {

// A fan of rays on the floor that shortens and grows again, as a radar cut by walls does.
class FanEditor final : public Script {
  public:
    std::shared_ptr<Mesh> mesh;
    // At least 2, since the angles divide by rays - 1.
    int rays = 9;
    float radius = 4.5f;
    // Both arrays hold rays + 1 entries: the apex at 0, then one rim point per ray. LateUpdate
    // writes them by index without a check, so they must be sized before the first frame, as
    // AddFan does.
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;

  protected:
    void LateUpdate() override {
        // Odd frames leave the mesh as it is, so edited and unedited frames alternate.
        if (Time::frameCount() % 2) return;
        const float t = Time::time();
        for (int i = 1; i <= rays; ++i) {
            // Spreads the rays evenly over 1.6 radians around straight ahead: of 9 rays, the first
            // is at -0.8, the fifth at 0 and the ninth at 0.8.
            const float a = (float(i - 1) / (rays - 1) - 0.5f) * 1.6f;
            // Each ray swings between 0.6 and 1 times the radius, 2.7 to 4.5 for the large fan.
            // Adding i shifts the phase, so neighbouring rays differ in length.
            const float r = radius * (0.6f + 0.4f * std::fabs(std::sin(t * 2 + i)));
            vertices[i] = {std::sin(a) * r, 0, std::cos(a) * r};
            // The second coordinate is the share of the full radius reached, not a constant 1 at
            // the rim, so a shortened ray ends part of the way along the gradient instead of
            // squeezing all of it in.
            uv[i] = {float(i - 1) / (rays - 1), r / radius};
        }
        // The triangles are not set again: the number of vertices never changes, so the indices
        // from AddFan still fit.
        mesh->SetUv(uv);
        mesh->SetVertices(vertices);
    }
};

// Hangs a fan under the parent, at full radius to begin with. The mesh object is held by the
// FanEditor and also given to the MeshFilter, so that the later edits are made to the mesh being
// drawn.
void AddFan(Transform& parent, int rays, float radius, Color near, Color far) {
    GameObject* go = GameObject::Create("Radar", parent);
    go->GetTransform().SetLocalPosition({0, 0.05f, 0});
    auto* fan = go->AddComponent<FanEditor>();
    fan->mesh = std::make_shared<Mesh>("Radar");
    fan->rays = rays;
    fan->radius = radius;
    fan->vertices.assign(rays + 1, Vec3{});
    // Entry 0 keeps these values for good, the apex at the local origin with a gradient coordinate
    // of 0; the loops here and in LateUpdate start at 1.
    fan->uv.assign(rays + 1, Vec2{0.5f, 0});
    for (int i = 1; i <= rays; ++i) {
        const float a = (float(i - 1) / (rays - 1) - 0.5f) * 1.6f;
        fan->vertices[i] = {std::sin(a) * radius, 0, std::cos(a) * radius};
        fan->uv[i] = {float(i - 1) / (rays - 1), 1};
    }
    std::vector<int> tris;
    // Every triangle joins the apex to two neighbouring rim points, so 9 rays give 8 triangles,
    // from {0, 1, 2} to {0, 8, 9}.
    for (int k = 1; k < rays; ++k)
        tris.insert(tris.end(), {0, k, k + 1});
    fan->mesh->SetVertices(fan->vertices);
    fan->mesh->SetUv(fan->uv);
    fan->mesh->SetTriangles(tris);
    go->AddComponent<MeshFilter>()->SetSharedMesh(fan->mesh);
    auto m = std::make_shared<Material>("Radar", ShaderKind::RadarFloor, near);
    m->secondaryColor = far;
    m->transparent = true;
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
}

// Both anchors are the same point of the parent, so the size is the element's own width and height
// and the position is an offset from that point. The caller adds the graphic to the returned
// object.
GameObject& Ui(Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* go = GameObject::Create("Ui", parent);
    auto* r = go->AddComponent<ui::UIRect>();
    r->SetAnchors(anchor, anchor);
    r->SetAnchoredPosition(position);
    r->SetSize(size);
    return *go;
}

void AddHud(Scene& scene) {
    GameObject* canvas = GameObject::Create("Canvas", &scene);
    canvas->AddComponent<ui::Canvas>();
    Transform& root = canvas->GetTransform();
    auto* panel = Ui(root, {0.5f, 1}, {0, -70}, {480, 100}).AddComponent<ui::Image>();
    panel->SetSprite(ui::SpriteKind::RoundedRect);
    panel->SetColor(Color{0.1f, 0.12f, 0.25f, 0.55f});
    auto* gauge = Ui(root, {0.5f, 1}, {-150, -70}, {70, 70}).AddComponent<ui::Image>();
    gauge->SetSprite(ui::SpriteKind::Circle);
    gauge->SetType(ui::ImageType::Filled);
    gauge->SetFillAmount(0.7f);
    gauge->SetColor(Color::Hex(0x4cd964));
    auto* time = Ui(root, {0.5f, 1}, {0, -70}, {160, 70}).AddComponent<ui::Text>();
    time->SetText("0:45");
    time->SetBold(true);
    time->SetFontSize(48);
    auto* coin = Ui(root, {0.5f, 1}, {150, -70}, {50, 50}).AddComponent<ui::Image>();
    coin->SetSprite(ui::SpriteKind::Coin);
    coin->SetColor(Color::Hex(0xffc21a));
    // Six slots 60 apart, centred on the anchor from -150 to 150; the first two show cages and the
    // other four persons.
    for (int i = 0; i < 6; ++i) {
        auto* slot =
            Ui(root, {0.5f, 0}, {-150.0f + 60 * i, 80}, {50, 50}).AddComponent<ui::Image>();
        slot->SetSprite(i < 2 ? ui::SpriteKind::Cage : ui::SpriteKind::Person);
    }
    auto* stick = Ui(root, {0.5f, 0}, {0, 220}, {180, 180}).AddComponent<ui::Image>();
    stick->SetSprite(ui::SpriteKind::Ring);
    stick->SetColor(Color{1, 1, 1, 0.5f});
}

// The window and the level, built once for every benchmark of this file.
bool Prepare(benchmark::State& state, bool withHud) {
    // Opening the window is tried once per process. A failure is remembered with its message, so
    // that later runs are skipped with the same error instead of trying again.
    static bool windowTried = false, windowOk = false;
    static std::string error;
    if (!windowTried) {
        windowTried = true;
        try {
            WindowSettings s;
            s.pace = false;
            s.visible = false;
            s.allowOffscreen = true;
            // Text that is not a number becomes 0 here, not the default.
            if (const char* m = std::getenv("MSAA")) s.msaaSamples = std::atoi(m);
            Window::Open(s);
            windowOk = true;
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (!windowOk) {
        state.SkipWithError(("no window: " + error).c_str());
        return false;
    }
    // From here on the work is repeated on every call: the window stays open, but the runtime is
    // reset and the level built anew, so a run with the HUD leaves nothing in the next one's
    // scene.
    LogConsole::SetEchoToStderr(false);
    Runtime::Reset();
    Window::Install();
    Window::SetSize(540, 960);
    Content::SetRoot(HIDESEEK_CONTENT_DIR);
    Scene& scene = SceneManager::CreateScene("Level3");
    const auto level = Game::Level::LevelFile::Parse(Content::ReadText("levels/Level3.json"),
                                                     "levels/Level3.json");
    Game::Level::BuildLevel(level, scene);
    // The whole level in view: the worst case for the rasteriser.
    GameObject* cam = GameObject::Create("Camera", &scene);
    // Pitched down by 58 degrees from a height of 30, the view's centre meets the floor about 18.7
    // ahead of the camera, at z of about -1.3, close to the origin.
    cam->GetTransform().SetPosition({0, 30, -20});
    cam->GetTransform().SetEulerAngles({58, 0, 0});
    cam->AddComponent<Camera>()->SetFieldOfView(55);
    std::vector<SkinnedMeshRenderer*> bodies;
    for (GameObject* root : scene.RootObjects())
        for (auto* body : root->GetComponentsInChildren<SkinnedMeshRenderer>())
            bodies.push_back(body);
    // The first skinned body found carries both fans, whichever character it is. A level without
    // such bodies is drawn without fans.
    if (!bodies.empty()) {
        Transform& seeker = bodies.front()->GetTransform();
        AddFan(seeker, 9, 4.5f, Color{1, 0.85f, 0.3f, 0.55f}, Color{1, 0.6f, 0.2f, 0.12f});
        AddFan(seeker, 10, 3.0f, Color{1, 0.85f, 0.3f, 0.35f}, Color{1, 0.85f, 0.3f, 0.1f});
    }
    if (withHud) AddHud(scene);
    // Three frames pass before the timed loop, which keeps the work of the first frames out of the
    // measurement.
    Runtime::Run(3);
    return true;
}

void BM_RenderLevelFrame(benchmark::State& state) {
    // Prepare has already marked the run as skipped when it returns false, so leaving is enough.
    if (!Prepare(state, state.range(0) != 0)) return;
    for (auto _ : state) {
        Runtime::Step();
        // The centre of the 540 x 960 picture.
        benchmark::DoNotOptimize(Window::ReadPixel(270, 480));
    }
    // Taken after the loop, so that saving it is not timed. Every run uses the same path, so a
    // later run's picture replaces an earlier one's.
    if (const char* shot = std::getenv("RENDER_BENCH_SHOT")) Window::SaveScreenshot(shot);
    // A rate counter is divided by the elapsed time, which UseRealTime below makes wall-clock
    // time.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Runtime::Reset();
}
// The GPU work runs on the driver's threads: wall-clock time is the frame time.
BENCHMARK(BM_RenderLevelFrame)
    ->ArgName("hud")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
