#pragma once
// The camera rig: rests over the level in the menu, follows one unit during a game, and
// zooms by changing the main camera's field of view.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Game {

class CameraFollower final : public Engine::Script {
public:
    // Starts following `target`, or stops with none (the camera stays where it is).
    void SetTarget(Engine::GameObject* target);
    // Field of view `zoom` over ZoomDuration × duration seconds; 0 sets it at once.
    void ZoomTo(float zoom, float duration);
    void ResetToDefaultPosition();

    Engine::Ref<Engine::GameObject> player;
    float lerpFactor = 0.1f;
    float Radius = 50;
    float ZoomDuration = 0.6f;

protected:
    void Awake() override;
    // Late, so the camera sees where the units moved this frame.
    void LateUpdate() override;

private:
    float Zoom() const;
    void SetZoom(float fieldOfView);

    Engine::Vec3 difference;
    Engine::Vec3 startPos;
    Engine::Vec3 _clampedPosition;
    Engine::Ref<Engine::Transform> _transform;
    Engine::Vec3 _defaultPosition;
};

}  // namespace Game
