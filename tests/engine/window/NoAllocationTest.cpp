// A drawn frame takes nothing from the heap once the scene has been seen.

#include <gtest/gtest.h>

#include <vector>

#include "SceneKit.h"
#include "engine/ParticleSystem.h"
#include "support/AllocationCounter.h"
#include "window/FrameRenderer.h"

namespace WindowTests {
namespace {

using NoAllocation = WindowTest;

// The scene mixes lit walls, outlined skinned units, a transparent mesh edited in place, particles
// and UI, so an allocation in any of these drawing paths shows up.
TEST_F(NoAllocation, DrawingAFullSceneAllocatesNothing) {
    AddCamera({0, 12, -10}, {50, 0, 0});
    AddFloor();
    for (int i = 0; i < 4; ++i)
        AddMesh("Wall", Mesh::Box({3, 1.4f, 0.5f}), {-4.0f + 3 * i, 0.7f, 3},
                Mat(ShaderKind::Lit, Color::Hex(0x6c8cd5)));
    const char* states[] = {"Idle", "Walk", "Died"};
    for (int i = 0; i < 3; ++i) {
        SkinnedMeshRenderer& unit =
            AddUnit({-3.0f + 3 * i, 0, 0}, 180, ModelKind(1 + i), Color::Hex(0x39b54a));
        auto outline = Mat(ShaderKind::Outline, Color::Black());
        unit.SetMaterials({unit.SharedMaterial(), outline});
        Animate(unit.GetGameObject(), states[i]);
    }
    auto mesh = std::make_shared<Mesh>();
    // The vertices stay in this vector because the measured loop changes one and hands the whole
    // set to the mesh again.
    std::vector<Vec3> v{{0, 0, 0}, {-2, 0, 4}, {2, 0, 4}};
    const std::vector<int> tris{0, 1, 2};
    mesh->SetVertices(v);
    mesh->SetTriangles(tris);
    auto radar = Mat(ShaderKind::RadarFloor, Color{1, 0.8f, 0.2f, 0.5f});
    radar->transparent = true;
    AddMesh("Radar", mesh, {0, 0.05f, 0}, radar);
    auto* sparks = GameObject::Create("Sparks", &scene())->AddComponent<ParticleSystem>();
    sparks->settings.looping = true;
    sparks->settings.rateOverTime = 30;
    sparks->Play();
    ui::Canvas& canvas = AddCanvas();
    auto* panel = AddUi(canvas.GetTransform(), "Panel", 20, 20, 300, 100).AddComponent<ui::Image>();
    panel->SetSprite(ui::SpriteKind::RoundedRect);
    panel->GetGameObject().AddComponent<ui::Button>();
    auto* label = AddUi(canvas.GetTransform(), "Label", 20, 200, 300, 100).AddComponent<ui::Text>();
    label->SetText("0:45");

    const WindowSettings fonts;
    // The test draws with a renderer of its own and takes no engine step in the loops, so the
    // count covers mesh updates and rendering, not the update of game objects.
    Desktop::FrameRenderer renderer(false, fonts.regularFont, fonts.boldFont);
    for (int i = 0; i < 5; ++i)
        renderer.Draw(540, 960);  // meshes, glyphs and buffers now exist
    // Only the difference from this point counts, so building the scene and the five warm-up
    // frames may allocate freely.
    const size_t before = TestSupport::AllocationsOnThisThread();
    for (int i = 0; i < 10; ++i) {
        // The vertex count stays at three while z runs from 3.0 to 3.9, so storage sized during
        // the warm-up still fits.
        v[1].z = 3.0f + 0.1f * i;  // the radar is edited in place, as the game does
        mesh->SetVertices(v);
        renderer.Draw(540, 960);
    }
    EXPECT_EQ(TestSupport::AllocationsOnThisThread() - before, 0u);
}

}  // namespace
}  // namespace WindowTests
