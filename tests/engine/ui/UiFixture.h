/*
 * Gives UI tests a fresh scene with one canvas and builds elements under it from plain layout
 * values. SetUp resets the runtime before it creates the scene, so nothing made earlier may be
 * kept across it. Tests then hang UIRects on the canvas, or on another element, through Element
 * and compare the results through ExpectRect.
 */
#pragma once
// A canvas on a 540 × 960 screen and helpers to place elements on it.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace UiTest {

using namespace Engine;
using namespace Engine::ui;

struct Layout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 sizeDelta{100, 100};
};

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        Screen::SetSize(540, 960);
        scene = &SceneManager::CreateScene("Shell");
        canvasObject = GameObject::Create("Canvas", scene);
        canvas = canvasObject->AddComponent<Canvas>();
    }
    // The screen size is set again after the reset, so a test that resized the screen does not
    // pass its size on.
    void TearDown() override {
        Runtime::Reset();
        Screen::SetSize(540, 960);
    }

    GameObject* Element(const char* name, Transform& parent, const Layout& l) {
        GameObject* go = GameObject::Create(name, parent);
        auto* r = go->AddComponent<UIRect>();
        r->SetAnchors(l.anchorMin, l.anchorMax);
        r->SetPivot(l.pivot);
        r->SetSizeDelta(l.sizeDelta);
        r->SetAnchoredPosition(l.position);
        return go;
    }
    GameObject* Element(const char* name, const Layout& l) {
        return Element(name, canvasObject->GetTransform(), l);
    }
    // The component pointer is dereferenced unchecked, so the object must carry a UIRect, as those
    // from Element do.
    static UIRect& R(GameObject* go) { return *go->GetComponent<UIRect>(); }

    Scene* scene = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

// Each field may differ by 0.001 in absolute terms, which absorbs float rounding in the layout.
inline void ExpectRect(Rect actual, Rect expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

}  // namespace UiTest
