#include "shell/PoolTemplates.h"

#include <cmath>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "ui/pool/ComponentPoolFactory.h"

namespace Game::Shell {
namespace {
using Engine::Color;
using Engine::GameObject;
using Engine::Vec3;

// Sized to stand over a unit (0.35 m radius, 1.2 m tall) with room around it.
constexpr float kCageRadius = 0.5f;
constexpr float kCageHeight = 1.45f;
constexpr int kCageBars = 10;

void AddMesh(GameObject& go, std::shared_ptr<Engine::Mesh> mesh,
             std::shared_ptr<Engine::Material> material) {
    go.AddComponent<Engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

GameObject* CageTemplate(Engine::Transform& parent) {
    GameObject* cage = GameObject::Create("Cage", parent);
    auto metal = std::make_shared<Engine::Material>("CageBars", Engine::ShaderKind::Lit,
                                                    Color::Hex(0x5b6170));
    auto rim = std::make_shared<Engine::Material>("CageRim", Engine::ShaderKind::Lit,
                                                  Color::Hex(0xf2b233));
    auto bar = Engine::Mesh::Cylinder(0.035f, kCageHeight, 8);
    for (int i = 0; i < kCageBars; ++i) {
        const float a = 6.2831853f * float(i) / kCageBars;
        GameObject* go = GameObject::Create("Bar", cage->GetTransform());
        go->GetTransform().SetLocalPosition(
            {std::sin(a) * kCageRadius, kCageHeight * 0.5f, std::cos(a) * kCageRadius});
        AddMesh(*go, bar, metal);
    }
    auto ring = Engine::Mesh::Cylinder(kCageRadius + 0.06f, 0.08f, 24);
    for (float y : {0.04f, kCageHeight}) {
        GameObject* go = GameObject::Create("Rim", cage->GetTransform());
        go->GetTransform().SetLocalPosition({0, y, 0});
        AddMesh(*go, ring, rim);
    }
    return cage;
}

GameObject* SparksTemplate(Engine::Transform& parent) {
    GameObject* go = GameObject::Create("Sparks", parent);
    auto* effect = go->AddComponent<Engine::ParticleSystem>();
    Engine::ParticleSettings& s = effect->settings;
    s.duration = 0.3f;
    s.burstCount = 18;
    s.maxParticles = 32;
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 0.6f;
    s.speedMin = 1.5f;
    s.speedMax = 3.2f;
    s.startSize = 0.18f;
    s.endSize = 0.04f;
    s.startColor = Color::Hex(0xffe066);
    s.endColor = Color::Hex(0xff9f1c, 0);
    s.gravity = 0.6f;
    s.shape = Engine::EmitShape::Sphere;
    s.shapeRadius = 0.15f;
    s.sprite = Engine::ParticleSprite::Spark;
    s.additive = true;
    return go;
}

GameObject* StepsTemplate(Engine::Transform& parent) {
    GameObject* go = GameObject::Create("Steps", parent);
    auto* effect = go->AddComponent<Engine::ParticleSystem>();
    Engine::ParticleSettings& s = effect->settings;
    s.duration = 0.2f;
    s.burstCount = 6;
    s.maxParticles = 8;
    s.lifetimeMin = 0.4f;
    s.lifetimeMax = 0.7f;
    s.speedMin = 0.2f;
    s.speedMax = 0.5f;
    s.startSize = 0.22f;
    s.endSize = 0.45f;
    // Dark dust, which shows on the beige floor.
    s.startColor = Color::Hex(0x5a4630, 0.75f);
    s.endColor = Color::Hex(0x5a4630, 0);
    s.shape = Engine::EmitShape::Circle;
    s.shapeRadius = 0.12f;
    s.sprite = Engine::ParticleSprite::SoftDisc;
    return go;
}

// A pool object with its template, the parent of handed-out instances and a parking place,
// all in the shell scene so that parked instances outlive every level.
UI::Pool::ComponentPoolFactory* Pool(const char* name, Engine::Transform& root, int count,
                                     GameObject* (*makeTemplate)(Engine::Transform&)) {
    GameObject* go = GameObject::Create(name, root);
    Engine::Transform& t = go->GetTransform();
    GameObject* templ = makeTemplate(t);
    templ->SetActive(false);
    Engine::Transform& content = GameObject::Create("Content", t)->GetTransform();
    Engine::Transform& parked = GameObject::Create("Parked", t)->GetTransform();
    auto* pool = go->AddComponent<UI::Pool::ComponentPoolFactory>();
    pool->Configure(templ, count, &content, &parked);
    return pool;
}
}  // namespace

ShellPools BuildPools(Engine::Scene& scene) {
    Engine::Transform& root = GameObject::Create("Pools", &scene)->GetTransform();
    ShellPools pools;
    // Made in advance for the busiest shipped level (six hiders), so that a game makes none.
    pools.cages = Pool("CagesPool", root, 8, CageTemplate);
    pools.sparks = Pool("SparksEffectPool", root, 6, SparksTemplate);
    pools.steps = Pool("StepsEffectPool", root, 12, StepsTemplate);
    return pools;
}

}  // namespace Game::Shell
