/*
 * Maps a unit's flat position and heading onto its 3D transform: the 2D y is world z, the position
 * is in world space, the rotation is local.
 */
#include "units/BaseUnitView.h"

#include "engine/Transform.h"

namespace Game {

Engine::Vec2 BaseUnitView::Position() const {
    Engine::Vec3 p = GetTransform().Position();
    return {p.x, p.z};
}

void BaseUnitView::SetPosition(Engine::Vec2 value) { GetTransform().SetPosition({value.x, 0, value.y}); }

float BaseUnitView::Rotation() const { return GetTransform().LocalEulerAngles().y; }

void BaseUnitView::SetRotation(float degrees) { GetTransform().SetLocalEulerAngles({0, degrees, 0}); }

}  // namespace Game
