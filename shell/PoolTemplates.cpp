#include "shell/PoolTemplates.h"

#include <cmath>
#include <memory>
#include <vector>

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

// Sized to stand over a caught unit lying on its back (1.2 m long, centred on where it stood)
// with room around it: upright bars between two rings, and a lattice over the top, which is
// what the camera sees most of.
constexpr float kCageRadius = 0.68f;
constexpr float kCageHeight = 0.95f;
constexpr int kCageBars = 14;
constexpr int kRingPieces = 18;

void AddMesh(GameObject& go, std::shared_ptr<Engine::Mesh> mesh,
             std::shared_ptr<Engine::Material> material) {
    go.AddComponent<Engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

// Pieces put together into one mesh, so that the cage is one object per material.
class MeshBuilder {
  public:
    void Add(const Engine::Mesh& piece, Vec3 at, float heading) {
        const Engine::Quaternion turn = Engine::Quaternion::Euler(0, heading, 0);
        const int base = int(_vertices.size());
        for (Vec3 v : piece.Vertices())
            _vertices.push_back(turn * v + at);
        for (Vec3 n : piece.Normals())
            _normals.push_back(turn * n);
        for (Engine::Vec2 uv : piece.Uv())
            _uv.push_back(uv);
        for (int i : piece.Triangles())
            _triangles.push_back(base + i);
    }
    std::shared_ptr<Engine::Mesh> Finish(const char* name) const {
        auto mesh = std::make_shared<Engine::Mesh>(name);
        mesh->SetVertices(_vertices);
        if (_normals.size() == _vertices.size()) mesh->SetNormals(_normals);
        if (_uv.size() == _vertices.size()) mesh->SetUv(_uv);
        mesh->SetTriangles(_triangles);
        mesh->RecalculateBounds();
        return mesh;
    }

  private:
    std::vector<Vec3> _vertices;
    std::vector<Vec3> _normals;
    std::vector<Engine::Vec2> _uv;
    std::vector<int> _triangles;
};

GameObject* CageTemplate(Engine::Transform& parent) {
    GameObject* cage = GameObject::Create("Cage", parent);
    Engine::Transform& t = cage->GetTransform();
    auto metal = std::make_shared<Engine::Material>("CageBars", Engine::ShaderKind::Lit,
                                                    Color::Hex(0x4a4f5c));
    auto rim = std::make_shared<Engine::Material>("CageRim", Engine::ShaderKind::Lit,
                                                  Color::Hex(0xf2b233));
    MeshBuilder bars, rims;
    const auto bar = Engine::Mesh::Cylinder(0.03f, kCageHeight, 8);
    for (int i = 0; i < kCageBars; ++i) {
        const float a = 6.2831853f * float(i) / kCageBars;
        bars.Add(*bar, {std::sin(a) * kCageRadius, kCageHeight * 0.5f, std::cos(a) * kCageRadius},
                 0);
    }
    // Across the top, three bars each way.
    for (int i = -1; i <= 1; ++i) {
        const float offset = 0.42f * kCageRadius * float(i);
        const float half = std::sqrt(kCageRadius * kCageRadius - offset * offset);
        const auto across = Engine::Mesh::Box({2 * half, 0.05f, 0.05f});
        bars.Add(*across, {0, kCageHeight, offset}, 0);
        bars.Add(*across, {offset, kCageHeight, 0}, 90);
    }
    // Each ring: short straight pieces around the circle, tangent to it.
    const float length = 6.2831853f * kCageRadius / kRingPieces * 1.08f;
    const auto ringPiece = Engine::Mesh::Box({length, 0.07f, 0.07f});
    for (float y : {0.035f, kCageHeight})
        for (int i = 0; i < kRingPieces; ++i) {
            const float a = 6.2831853f * (float(i) + 0.5f) / kRingPieces;
            rims.Add(*ringPiece, {std::sin(a) * kCageRadius, y, std::cos(a) * kCageRadius},
                     a * 57.29578f);
        }
    AddMesh(*GameObject::Create("Bars", t), bars.Finish("CageBars"), metal);
    AddMesh(*GameObject::Create("Rims", t), rims.Finish("CageRims"), rim);
    return cage;
}

GameObject* SparksTemplate(Engine::Transform& parent) {
    GameObject* go = GameObject::Create("Sparks", parent);
    auto* effect = go->AddComponent<Engine::ParticleSystem>();
    Engine::ParticleSettings& s = effect->settings;
    s.duration = 0.3f;
    s.burstCount = 24;
    s.maxParticles = 32;
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 0.6f;
    s.speedMin = 1.5f;
    s.speedMax = 3.2f;
    s.startSize = 0.45f;
    s.endSize = 0.08f;
    s.startColor = Color::Hex(0xffd21f);
    s.endColor = Color::Hex(0xff6a00, 0);
    s.gravity = 0.6f;
    s.shape = Engine::EmitShape::Sphere;
    s.shapeRadius = 0.15f;
    s.sprite = Engine::ParticleSprite::Spark;
    // Drawn over, not added: added light vanishes on the pale floor.
    s.additive = false;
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
    s.startSize = 0.3f;
    s.endSize = 0.6f;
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
    // Made in advance for the busiest shipped levels (seven hiders), so that a game makes none.
    pools.cages = Pool("CagesPool", root, 8, CageTemplate);
    pools.sparks = Pool("SparksEffectPool", root, 6, SparksTemplate);
    pools.steps = Pool("StepsEffectPool", root, 12, StepsTemplate);
    return pools;
}

}  // namespace Game::Shell
