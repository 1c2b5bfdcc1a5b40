#include "RenderWorld.h"

#include "engine/Time.h"

namespace Engine {

// Room for several times the shipped levels' renderers (about fifty) and effects, so that a
// spark or a cage shown in a game grows no list.
RenderWorld::RenderWorld() {
    renderers.Reserve(256);
    cameras.Reserve(8);
    particles.Reserve(64);
    simulated_.reserve(64);
}

void RenderWorld::OnTweens() {
    if (particles.Size() == 0) return;  // most frames of most games
    float dt = Time::deltaTime();
    ParticleSystem::CollectActive(simulated_);
    for (ParticleSystem* ps : simulated_)
        Runtime::Guard([&] { ps->Simulate(dt); });
    simulated_.clear();
}

}  // namespace Engine
