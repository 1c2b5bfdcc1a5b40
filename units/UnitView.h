#pragma once
// A unit of a level: a hider (on the layer "Victim") or a seeker (on "Default", with its
// vision radars on). Controllers reach the unit's engine objects only through this view.

#include <memory>
#include <string>

#include "core/Action.h"
#include "engine/CapsuleCollider.h"
#include "engine/Json.h"
#include "engine/NavMeshAgent.h"
#include "engine/Renderer.h"
#include "engine/SkinnedMeshRenderer.h"
#include "units/AnimationUnitView.h"

namespace Engine {
class Collider;
}

namespace Game {

namespace Enemy {
class Node;
}
class RadarView;
class CircleRadarView;

// What the level builder hands a unit view: the engine objects built for it and the graph
// it runs when computer-driven.
struct UnitViewDef {
    Engine::Ref<RadarView> radar;
    Engine::Ref<CircleRadarView> circleRadar;
    Engine::Ref<Engine::Animator> enemyBehaviour;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::SkinnedMeshRenderer> meshRenderer;
    // The alternative seeker model; may be empty.
    Engine::Ref<Engine::Animator> animatorMonkey;
    Engine::Ref<Engine::SkinnedMeshRenderer> meshRendererMonkey;
    Engine::Ref<Engine::CapsuleCollider> capsuleCollider;
    Engine::Ref<Engine::NavMeshAgent> meshAgent;
    std::string behaviourGraph;
    Engine::Json graphSettings;
};

class UnitView final : public AnimationUnitView {
  public:
    // Raised when a behaviour node of this unit becomes current.
    Core::Action<const std::shared_ptr<Enemy::Node>&> NodeEntered;

    // Scene-set references (the level builder fills them).
    Engine::Ref<RadarView> _radar;
    Engine::Ref<CircleRadarView> _circleRadar;
    // Holds the behaviour graph; disabled until a computer-driven controller runs the unit.
    Engine::Ref<Engine::Animator> _enemyBehaviour;
    Engine::Ref<Engine::SkinnedMeshRenderer> _meshRenderer;
    // Renderer of the alternative seeker model; may be empty.
    Engine::Ref<Engine::SkinnedMeshRenderer> _meshRendererMonkey;
    Engine::Ref<Engine::CapsuleCollider> _capsuleCollider;
    Engine::Ref<Engine::NavMeshAgent> MeshAgent;

    // The behaviour graph this unit runs when computer-driven, and the level's overrides.
    std::string BehaviourGraph;
    Engine::Json GraphSettings;

    // The scene-set references and the graph, all at once.
    void Setup(const UnitViewDef& def);

    bool IsVictim() const { return _isVictim; }
    // Switches the layer, the model (to the seeker model, once and for good) and the radars.
    void SetIsVictim(bool value);
    bool IsVissible() const { return _isVissible; }
    void SetIsVissible(bool value);
    void SetIsAI(bool value);
    float Radius() const;

    // Plays Died, shows the model, stops the behaviour graph, leaves the layer "Victim" and
    // turns the radars off.
    void Die() override;

    void FireNodeEnter(const std::shared_ptr<Enemy::Node>& node);
    // The behaviour graph back to its entry state with default parameters, held at speed 0.
    void RestartNodes();
    // The collider of a hider on the cone's rays, else on the circle's; none for a hider.
    // The pointer is valid for the current frame only.
    Engine::Collider* GetSeenVictim() const;
    // The renderer's materials become its current first material followed by `materials`;
    // none (or an empty list) leaves that one material alone.
    void SetOutline(const Engine::MaterialList* materials);
    void SetOutline(const Engine::MaterialList& materials) { SetOutline(&materials); }

  protected:
    void Awake() override;

  private:
    bool _isVictim = false;
    bool _isVissible = true;
};

}  // namespace Game
