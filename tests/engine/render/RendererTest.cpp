/*
 * Checks which materials a renderer holds, which renderers are collected as active, how world
 * bounds follow the transform, and what an instantiated copy shares with its source. Each test
 * starts from a reset runtime and a new scene, builds objects through GameObject::Create and
 * AddComponent, and reads the results back from the components. The tests delete none of the raw
 * pointers they get, so a pointer must not be used once its object is destroyed or the runtime is
 * reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/SkinnedMeshRenderer.h"

using namespace Engine;

class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // CollectActive takes no scene argument, so a renderer left by an earlier test could turn
        // up in the exact lists compared below.
        Runtime::Reset();
        scene = &SceneManager::CreateScene("Level");
    }
    void TearDown() override { Runtime::Reset(); }
    Scene* scene = nullptr;
};

TEST_F(RendererTest, SharedMaterialIsTheFirstOfTheList) {
    auto* r = GameObject::Create("Body", scene)->AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(r->SharedMaterial(), nullptr);
    auto body = std::make_shared<Material>("Body", ShaderKind::Character, Color::Hex(0xffcc00));
    auto outline = std::make_shared<Material>("Outline", ShaderKind::Outline, Color::Black());
    r->SetSharedMaterial(body);
    // The outline pattern: current shared material first, then the extra ones.
    r->SetMaterials({r->SharedMaterial(), outline});
    ASSERT_EQ(r->Materials().size(), 2u);
    EXPECT_EQ(r->SharedMaterial(), body);
    r->SetMaterials({r->SharedMaterial()});
    EXPECT_EQ(r->Materials().size(), 1u);
    // Replaces the first entry instead of adding one, so the count stays at 1.
    r->SetSharedMaterial(outline);
    EXPECT_EQ(r->Materials().size(), 1u);
    EXPECT_EQ(r->SharedMaterial(), outline);
}

TEST_F(RendererTest, CollectActiveListsEnabledRenderersOnActiveObjects) {
    auto* a = GameObject::Create("A", scene)->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B", scene)->AddComponent<SkinnedMeshRenderer>();
    auto* c = GameObject::Create("C", scene)->AddComponent<MeshRenderer>();
    std::vector<Renderer*> out;
    Renderer::CollectActive(out);
    EXPECT_EQ(out, (std::vector<Renderer*>{a, b, c}));
    b->SetEnabled(false);
    c->GetGameObject().SetActive(false);
    // The vector still holds a, b and c here; the result matches {a} only because the call drops
    // old entries before it fills the list.
    Renderer::CollectActive(out);
    EXPECT_EQ(out, (std::vector<Renderer*>{a}));
    b->SetEnabled(true);
    // Takes effect at once, so the next collection no longer finds a, and a must not be
    // dereferenced after this. c is still inactive, which leaves b alone.
    GameObject::DestroyImmediate(&a->GetGameObject());
    Renderer::CollectActive(out);
    EXPECT_EQ(out, (std::vector<Renderer*>{b}));
}

TEST_F(RendererTest, WorldBoundsFollowTheTransform) {
    GameObject* go = GameObject::Create("Wall", scene);
    // Box takes full side lengths while bounds hold half of them: 2 x 1 x 4 gives extents 1, 0.5,
    // 2. The quarter turn about y swaps x and z, giving 2, 0.5, 1.
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Box({2, 1, 4}));
    auto* r = go->AddComponent<MeshRenderer>();
    go->GetTransform().SetPosition({10, 0, 0});
    go->GetTransform().SetEulerAngles({0, 90, 0});
    Bounds b = r->WorldBounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4f);
    EXPECT_NEAR(b.extents.x, 2, 1e-4f) << "the 4 m side now runs along x";
    EXPECT_NEAR(b.extents.z, 1, 1e-4f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-4f);
}

TEST_F(RendererTest, InstantiateSharesMeshAndMaterials) {
    GameObject* cage = GameObject::Create("Cage", scene);
    auto mesh = Mesh::Cylinder(0.6f, 1.8f);
    cage->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* r = cage->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<Material>("Bars", ShaderKind::Lit, Color::Hex(0x808080)));
    // A new renderer starts enabled, so only a copied flag can make the copy read as disabled.
    r->SetEnabled(false);
    GameObject* body = GameObject::Create("Body", cage->GetTransform());
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->SetModel(ModelKind::SeekerBody);

    GameObject* copy = GameObject::Instantiate(*cage);
    auto* copyRenderer = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(copyRenderer, nullptr);
    // Compares pointers: the copy has to draw the very same mesh object, not an equal one.
    EXPECT_EQ(copyRenderer->DrawnMesh(), mesh);
    EXPECT_EQ(copyRenderer->SharedMaterial(), r->SharedMaterial());
    EXPECT_FALSE(copyRenderer->Enabled());
    auto* copySkin =
        copy->GetTransform().GetChild(0)->GetGameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(copySkin, nullptr);
    EXPECT_EQ(copySkin->Model(), ModelKind::SeekerBody);
}
