#pragma once
// The pattern the walking nodes share: set out for a destination on entry, complete once
// the agent has arrived, stand still on dispose.

#include "engine/Math.h"
#include "engine/NavMeshAgent.h"
#include "engine/Object.h"

namespace Game {
class UnitView;
}

namespace Game::Enemy::Walk {

// Takes the unit's agent into `agent`, sends it to `destination`, lets it walk and plays
// Walk. A destination with no walkable area near it ends the walk where the unit stands, so
// the node completes instead of following an older path; so does a destination where the
// unit already stands, and the node completes in its first processed frame. A unit whose
// agent is off the mesh keeps the destination and waits until the agent is back on it.
void Start(UnitView& view, Engine::Ref<Engine::NavMeshAgent>& agent, Engine::Vec3 destination);
// A new destination for a walk under way (same fallback as Start).
void Redirect(Engine::NavMeshAgent& agent, Engine::Vec3 destination);
// No distance left and no path being planned.
bool Arrived(const Engine::Ref<Engine::NavMeshAgent>& agent);
// Holds the agent, lets go of it and plays Idle; what is already gone is skipped.
void Stop(const Engine::Ref<UnitView>& view, Engine::Ref<Engine::NavMeshAgent>& agent);

}  // namespace Game::Enemy::Walk
