#include "game/level/UnitBuilder.h"

#include <string>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/CapsuleCollider.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Layers.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/NavMesh.h"
#include "engine/NavMeshAgent.h"
#include "engine/SkinnedMeshRenderer.h"
#include "game/level/LevelLook.h"
#include "units/UnitView.h"
#include "units/graphs/GraphLibrary.h"
#include "world/CircleRadarView.h"
#include "world/RadarView.h"

namespace Game::Level {
namespace {
using Engine::GameObject;
using Engine::Vec3;

// A warm red that stands out on the beige floor, fading out towards the far edge.
std::shared_ptr<Engine::Material> RadarMaterial(Engine::TextureKind fade, float alpha) {
    auto m = std::make_shared<Engine::Material>("Radar", Engine::ShaderKind::RadarFloor,
                                                Engine::Color::Hex(0xff3d1f, alpha));
    m->secondaryColor = Engine::Color::Hex(0xff2050, alpha * 0.25f);
    m->texture = fade;
    m->transparent = true;
    m->doubleSided = true;
    return m;
}

const std::shared_ptr<Engine::Material>& ConeMaterial() {
    static const auto m = RadarMaterial(Engine::TextureKind::FadeAlongV, 0.62f);
    return m;
}

const std::shared_ptr<Engine::Material>& CircleMaterial() {
    static const auto m = RadarMaterial(Engine::TextureKind::RadialFade, 0.45f);
    return m;
}

constexpr float kSeekerModelScale = 1.25f;

// An inactive child, so that its components wake only once their settings are in.
GameObject* InactiveChild(const char* name, Engine::Transform& parent, Vec3 localPosition) {
    GameObject* child = GameObject::Create(name, parent);
    child->SetActive(false);
    child->GetTransform().SetLocalPosition(localPosition);
    return child;
}

struct Model {
    Engine::Animator* animator;
    Engine::SkinnedMeshRenderer* renderer;
};

Model AddModel(const char* name, Engine::Transform& unit, Engine::ModelKind kind,
               std::shared_ptr<Engine::Material> material, bool active, float scale = 1) {
    GameObject* go = InactiveChild(name, unit, {0, 0, 0});
    go->GetTransform().SetLocalScale({scale, scale, scale});
    auto* renderer = go->AddComponent<Engine::SkinnedMeshRenderer>();
    renderer->SetModel(kind);
    renderer->SetSharedMaterial(std::move(material));
    auto* animator = go->AddComponent<Engine::Animator>();
    animator->SetController(UnitAnimatorController());
    go->SetActive(active);
    return {animator, renderer};
}

// The graph the level names for the unit, or the default for its role, with the level's
// overrides of its settings. Every problem is a level error naming the unit.
std::shared_ptr<const Engine::AnimatorController> BehaviourGraphOf(const LevelFile& level,
                                                                   const UnitSpec& entry,
                                                                   bool seeker) {
    using Graphs::GraphLibrary;
    const std::string name = !entry.graph.empty() ? entry.graph
                             : seeker             ? GraphLibrary::kDefaultSeekerGraph
                                                  : GraphLibrary::kDefaultHiderGraph;
    const std::string where =
        entry.graph.empty() ? entry.where + " (default behaviour graph)" : entry.where + "/graph";
    // A path names the place; the name is what a designer looks for.
    const std::string unit = " (unit \"" + entry.name + "\")";
    const Graphs::BehaviourGraph* graph = nullptr;
    try {
        graph = &GraphLibrary::Get(name);
    } catch (const Graphs::UnknownGraph& e) {
        throw Engine::DataError(where + ": " + e.what() + unit);
    } catch (const Engine::DataError& e) {
        throw Engine::DataError(where + ": behaviour graph \"" + name + "\" is malformed" + unit +
                                ": " + e.what());
    }
    try {
        // Overrides carry their own place in the level file.
        return graph->Instantiate(
            entry.settings, [&level](Engine::Vec2 cell) { return level.CellToWorld(cell); },
            entry.where);
    } catch (const Engine::DataError& e) {
        throw Engine::DataError(e.what() + unit);
    }
}

// The drawing of a radar: an inactive child with a mesh filter and renderer, so the radar
// wakes only once it is set up.
RadarDrawingDef AddRadarDrawing(const char* name, Engine::Transform& unit, Vec3 at,
                                const std::shared_ptr<Engine::Material>& look) {
    GameObject* go = InactiveChild(name, unit, at);
    auto* filter = go->AddComponent<Engine::MeshFilter>();
    auto* renderer = go->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(look);
    return {filter, renderer};
}

RadarView* AddCone(Engine::Transform& unit, const UnitSpec& entry) {
    RadarDrawingDef drawing =
        AddRadarDrawing("Radar", unit, {0, kRadarHeight, kConeApexAhead}, ConeMaterial());
    auto* radar = drawing.meshFilter->GetGameObject().AddComponent<RadarView>();
    radar->Setup({.drawing = drawing, .size = entry.radarSize});
    return radar;
}

CircleRadarView* AddCircle(Engine::Transform& unit, const UnitSpec& entry) {
    RadarDrawingDef drawing =
        AddRadarDrawing("CircleRadar", unit, {0, kCircleRadarHeight, 0}, CircleMaterial());
    auto* radar = drawing.meshFilter->GetGameObject().AddComponent<CircleRadarView>();
    radar->Setup(
        {.drawing = drawing, .radius = entry.circleRadius, .segments = entry.circleSegments});
    return radar;
}

// The body keeps its full width from the floor up to kUnitHeight (the lower cap sinks under
// the floor), so the radars' rays just above the floor meet all of it.
Engine::CapsuleCollider* AddBody(GameObject& unit) {
    auto* capsule = unit.AddComponent<Engine::CapsuleCollider>();
    capsule->SetRadius(kUnitRadius);
    capsule->SetHeight(kUnitHeight + 2 * kUnitRadius);
    capsule->SetCenter({0, kUnitHeight * 0.5f, 0});
    return capsule;
}

Engine::NavMeshAgent* AddAgent(GameObject& unit) {
    auto* agent = unit.AddComponent<Engine::NavMeshAgent>();
    agent->SetRadius(kUnitRadius);
    agent->SetHeight(kUnitHeight);
    // Units walk their planned paths and may pass through each other: steering around one
    // another cost most of a frame, and nothing in a game rests on it.
    agent->SetObstacleAvoidance(Engine::NavMeshAgent::ObstacleAvoidance::None);
    return agent;
}

// The behaviour graph's animator; it runs only under computer control.
Engine::Animator* AddBehaviour(Engine::Transform& unit,
                               std::shared_ptr<const Engine::AnimatorController> graph) {
    GameObject* behaviour = GameObject::Create("Behaviour", unit);
    auto* animator = behaviour->AddComponent<Engine::Animator>();
    animator->SetController(std::move(graph));
    animator->SetEnabled(false);
    return animator;
}
}  // namespace

std::shared_ptr<const Engine::AnimatorController> UnitAnimatorController() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->name = "Unit";
        Engine::AnimatorLayer base;
        base.name = "Base Layer";
        base.defaultState = "Idle";
        base.states.push_back({.name = "Idle", .length = 1.2f, .loop = true});
        base.states.push_back({.name = "Walk", .length = 0.6f, .loop = true});
        base.states.push_back({.name = "Died", .length = 0.5f, .loop = false});
        c->layers.push_back(std::move(base));
        c->Validate();
        return c;
    }();
    return controller;
}

UnitView* BuildUnit(const LevelFile& level, size_t index, Engine::Transform& parent) {
    return BuildUnit(level, index, parent, level.SeekerIndex());
}

UnitView* BuildUnit(const LevelFile& level, size_t index, Engine::Transform& parent,
                    size_t seekerIndex) {
    const LevelLook& look = LevelLook::Default();
    const UnitSpec& entry = level.units.at(index);
    Vec3 at = level.CellToWorld(entry.cell);
    Engine::NavMeshHit hit;
    if (!Engine::NavMesh::SamplePosition(at, hit, 0.25f))
        throw Engine::DataError(entry.where + ": expected the unit on the walkable area; cell [" +
                                std::to_string(entry.cell.x) + ", " + std::to_string(entry.cell.y) +
                                "] is too close to a wall");
    bool seeker = seekerIndex == index;
    std::shared_ptr<const Engine::AnimatorController> behaviourGraph =
        BehaviourGraphOf(level, entry, seeker);
    GameObject* unit = GameObject::Create(entry.name, parent);
    unit->SetLayer(Engine::Layers::NameToLayer("Default"));
    Engine::Transform& t = unit->GetTransform();
    UnitView* view = unit->AddComponent<UnitView>();
    view->SetPosition({at.x, at.z});
    view->SetRotation(entry.heading);

    UnitViewDef def;
    def.behaviourGraph = entry.graph;
    def.graphSettings = entry.settings;
    def.capsuleCollider = AddBody(*unit);
    def.meshAgent = AddAgent(*unit);
    // The seeker stands a head taller than the hiders; only its drawing grows.
    const float modelScale = seeker ? kSeekerModelScale : 1.0f;
    Model model =
        AddModel("Model", t, seeker ? Engine::ModelKind::SeekerBody : Engine::ModelKind::HiderBody,
                 seeker ? look.seeker : look.UnitMaterial(index), true, modelScale);
    def.animator = model.animator;
    def.meshRenderer = model.renderer;
    if (entry.alternativeSeekerModel) {
        Model monkey = AddModel("SeekerModel", t, Engine::ModelKind::AltSeekerBody, look.seeker,
                                false, kSeekerModelScale);
        def.animatorMonkey = monkey.animator;
        def.meshRendererMonkey = monkey.renderer;
    }
    def.radar = AddCone(t, entry);
    def.circleRadar = AddCircle(t, entry);
    def.enemyBehaviour = AddBehaviour(t, std::move(behaviourGraph));
    view->Setup(def);
    return view;
}

}  // namespace Game::Level
