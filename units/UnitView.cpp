/*
 * Switches one unit between victim and seeker, alive and dead, by turning its model, radars,
 * behaviour animator and navigation agent on or off. Setup hands over the scene references and has
 * to come before Awake, which turns the behaviour off until SetIsAI turns it on. Setup checks
 * nothing: a missing reference throws where it is first required. Die builds on SetIsVictim and
 * then undoes part of it, so the order inside it matters.
 */
#include "units/UnitView.h"

#include <stdexcept>

#include "core/ActionExtentions.h"
#include "core/Log.h"
#include "core/utilities/ArrayUtils.h"
#include "core/utils/LayerUtils.h"
#include "engine/GameObject.h"
#include "world/CircleRadarView.h"
#include "world/RadarView.h"

namespace Game {
namespace {
// The view's scene references are required; a missing one is a scene fault.
template <class T>
T& Required(const Engine::Ref<T>& ref, const UnitView& view, const char* what) {
    if (T* p = ref.Get()) return *p;
    throw std::runtime_error("unit " + view.GetGameObject().Name() + ": expected " + what);
}

int LayerNamed(std::string_view name, int layer) {
    if (layer < 0)
        throw std::runtime_error("expected the layer \"" + std::string(name) +
                                 "\" in the layer table");
    return layer;
}
}  // namespace

void UnitView::Setup(const UnitViewDef& def) {
    _radar = def.radar;
    _circleRadar = def.circleRadar;
    _enemyBehaviour = def.enemyBehaviour;
    _animator = def.animator;
    _meshRenderer = def.meshRenderer;
    _animatorMonkey = def.animatorMonkey;
    _meshRendererMonkey = def.meshRendererMonkey;
    _capsuleCollider = def.capsuleCollider;
    MeshAgent = def.meshAgent;
    BehaviourGraph = def.behaviourGraph;
    GraphSettings = def.graphSettings;
}

void UnitView::Awake() {
    if (Engine::Animator* behaviour = _enemyBehaviour.Get()) behaviour->SetEnabled(false);
}

void UnitView::SetIsVictim(bool value) {
    // A unit with a seeker model changes to it for good here: _animator and _meshRenderer now
    // point at that model, so later animation, visibility and outline calls reach it. Nothing
    // switches back when value is true.
    if (!value && _animatorMonkey) {
        Required(_animator, *this, "an animator").GetGameObject().SetActive(false);
        Engine::GameObject& monkey = _animatorMonkey->GetGameObject();
        monkey.SetActive(true);
        _animator = _animatorMonkey;
        _meshRenderer = _meshRendererMonkey;
        Log::Info("Set");
    }
    _isVictim = value;
    GetGameObject().SetLayer(
        value
            ? LayerNamed(Utils::LayerUtils::kVictimLayerName, Utils::LayerUtils::VictimLayer())
            : LayerNamed(Utils::LayerUtils::kDefaultLayerName, Utils::LayerUtils::DefaultLayer()));
    // Only a seeker looks around, so a victim's radars are off.
    Required(_radar, *this, "a vision cone").GetGameObject().SetActive(!value);
    Required(_circleRadar, *this, "a circle radar").GetGameObject().SetActive(!value);
}

void UnitView::SetIsVissible(bool value) {
    _isVissible = value;
    Required(_meshRenderer, *this, "a model renderer").SetEnabled(value);
}

void UnitView::SetIsAI(bool value) {
    Required(_enemyBehaviour, *this, "a behaviour animator").SetEnabled(value);
    // A unit brought back to life walks again (its death took it out of the crowd).
    if (value) Required(MeshAgent, *this, "a navigation agent").SetEnabled(true);
}

float UnitView::Radius() const {
    return Required(_capsuleCollider, *this, "a capsule collider").Radius();
}

void UnitView::Die() {
    // Named with its class, or the virtual call would come back here without end.
    AnimationUnitView::Die();
    Required(_meshRenderer, *this, "a model renderer").SetEnabled(true);
    Required(_enemyBehaviour, *this, "a behaviour animator").SetEnabled(false);
    SetIsVictim(false);
    // A caught unit leaves the crowd: standing there for good, it would block the walkers
    // whose way or goal it stands on.
    if (Engine::NavMeshAgent* agent = MeshAgent.Get()) agent->SetEnabled(false);
    // SetIsVictim(false) has just switched both radars on, so this has to follow it. It has also
    // checked both references, hence no check here.
    _radar->GetGameObject().SetActive(false);
    _circleRadar->GetGameObject().SetActive(false);
}

void UnitView::FireNodeEnter(const std::shared_ptr<Enemy::Node>& node) {
    Core::ActionExtentions::SafeInvoke(NodeEntered, node);
}

void UnitView::RestartNodes() {
    Engine::Animator& behaviour = Required(_enemyBehaviour, *this, "a behaviour animator");
    // Back to the graph's start; speed 0 then keeps it from running on by itself.
    behaviour.Rebind();
    behaviour.SetSpeed(0);
}

Engine::Collider* UnitView::GetSeenVictim() const {
    if (_isVictim) return nullptr;
    // The cone comes first; the circle is asked only when the cone sees nobody.
    if (Engine::Collider* seen = Required(_radar, *this, "a vision cone").GetSeenVictim())
        return seen;
    return Required(_circleRadar, *this, "a circle radar").GetSeenVictim();
}

void UnitView::SetOutline(const Engine::MaterialList* materials) {
    Engine::SkinnedMeshRenderer& renderer = Required(_meshRenderer, *this, "a model renderer");
    // Already without one (a rescued unit's controller takes it off again): nothing to make.
    if (!materials && renderer.Materials().size() == 1) return;
    // Built anew from the base material, so outlines replace each other instead of piling up: two
    // outline materials make a list of three, however often this runs.
    Engine::MaterialList list{renderer.SharedMaterial()};
    if (materials) Utilities::ArrayUtils::AddRange(list, int(materials->size()), *materials);
    renderer.SetMaterials(std::move(list));
}

}  // namespace Game
