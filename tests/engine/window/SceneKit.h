/*
 * Gives window tests a fixture that opens the window once, resets the runtime around each test and
 * builds objects in a fresh scene. A test adds a camera and objects, calls Frames to step the
 * runtime, then reads pixels back. Changes made after a step show only once Frames runs again. The
 * free functions turn pixels into numbers that tolerate small shading differences.
 */
#pragma once
// Small scenes for the window tests: a camera, boxes, floors, characters and UI elements,
// plus pixel helpers over the last drawn frame.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/Time.h"
#include "engine/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace WindowTests {

using namespace Engine;

// One hidden offscreen window for the whole program; each test starts from an empty runtime.
class WindowTest : public ::testing::Test {
  protected:
    static void OpenWindow() {
        if (Window::IsOpen()) return;
        WindowSettings s;
        s.pace = false;
        s.visible = false;
        s.allowOffscreen = true;
        Window::Open(s);
    }
    // The window outlives each test, so its size is set again here in case an earlier test changed
    // it. The scene is created last, since the reset at the top empties the runtime.
    void SetUp() override {
        Runtime::Reset();
        OpenWindow();
        Window::Install();
        Window::SetSize(540, 960);
        scene_ = &SceneManager::CreateScene("WindowTest");
    }
    void TearDown() override { Runtime::Reset(); }

    Scene& scene() { return *scene_; }

    Camera& AddCamera(Vec3 position, Vec3 euler, float fov = 50) {
        auto* go = GameObject::Create("Camera", scene_);
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->SetFieldOfView(fov);
        cam->SetBackgroundColor(kBackground);
        return *cam;
    }
    static std::shared_ptr<Material> Mat(ShaderKind kind, Color color) {
        return std::make_shared<Material>("test", kind, color);
    }
    // The mesh is shared, not copied, by the caller's pointer: a test that keeps its own can edit
    // the mesh after adding it. The returned renderer lets a test disable it or reach its object.
    MeshRenderer& AddMesh(const char* name, std::shared_ptr<Mesh> mesh, Vec3 position,
                          std::shared_ptr<Material> material) {
        auto* go = GameObject::Create(name, scene_);
        go->GetTransform().SetPosition(position);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return *r;
    }
    MeshRenderer& AddFloor(Vec2 size = {20, 20}) {
        return AddMesh("Floor", Mesh::Plane(size.x, size.y), {0, 0, 0},
                       Mat(ShaderKind::Lit, kFloor));
    }
    SkinnedMeshRenderer& AddUnit(Vec3 position, float heading, ModelKind model, Color color) {
        auto* go = GameObject::Create("Unit", scene_);
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetEulerAngles({0, heading, 0});
        auto* r = go->AddComponent<SkinnedMeshRenderer>();
        r->SetModel(model);
        auto m = Mat(ShaderKind::Character, color);
        // Both colours are the same, so a probe on the unit need not care which of them a body
        // part uses.
        m->secondaryColor = color;
        r->SetSharedMaterial(m);
        return *r;
    }
    // An animator with the three character states, playing `state`.
    static void Animate(GameObject& go, const char* state) {
        auto controller = std::make_shared<AnimatorController>();
        controller->name = "Unit";
        AnimatorLayer layer;
        layer.name = "Base";
        for (const char* name : {"Idle", "Walk", "Died"}) {
            AnimatorState s;
            s.name = name;
            // Idle and Walk repeat; Died plays once.
            s.loop = std::string(name) != "Died";
            layer.states.push_back(s);
        }
        controller->layers.push_back(layer);
        auto* a = go.AddComponent<Animator>();
        a->SetController(controller);
        a->Play(state);
        a->Update(0);
    }

    ui::Canvas& AddCanvas() {
        auto* go = GameObject::Create("Canvas", scene_);
        return *go->AddComponent<ui::Canvas>();
    }
    // A UI element at a reference-pixel rect (x, y from the canvas' lower-left corner).
    GameObject& AddUi(Transform& parent, const char* name, float x, float y, float w, float h) {
        auto* go = GameObject::Create(name, parent);
        auto* rect = go->AddComponent<ui::UIRect>();
        // With both anchors and the pivot at the lower-left corner, the position is the element's
        // own lower-left corner and the size its full extent. A rect of 0, 940, 540, 20 covers
        // rows 940 to 960.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({x, y});
        rect->SetSize({w, h});
        return *go;
    }

    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            Runtime::Step();
    }

    static constexpr Color kBackground{0.2f, 0.25f, 0.35f, 1};
    static constexpr Color kFloor{0.75f, 0.78f, 0.82f, 1};

  private:
    Scene* scene_ = nullptr;
};

// The spread of the channels relative to the largest one, from 0 for greys to 1. Black returns 0
// instead of dividing by zero. kBackground gives (0.35 - 0.2) / 0.35, about 0.43.
inline float Saturation(Color c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    return mx <= 0 ? 0 : (mx - mn) / mx;
}
// Straight-line distance in RGB with alpha ignored; black to white is about 1.73.
inline float Distance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}
// Reads whatever was drawn at the projected pixel, so a point hidden behind something returns the
// colour of what covers it. The camera must not have moved since the last frame.
inline Color PixelAtWorld(const Camera& cam, Vec3 world) {
    const Vec3 s = cam.WorldToScreenPoint(world);
    return Window::ReadPixel(int(std::lround(s.x)), int(std::lround(s.y)));
}

}  // namespace WindowTests
