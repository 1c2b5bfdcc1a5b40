#include "RenderWorld.h"

#include "engine/Time.h"

namespace Engine {

void RenderWorld::OnTweens() {
    float dt = Time::deltaTime();
    ParticleSystem::CollectActive(simulated_);
    for (ParticleSystem* ps : simulated_)
        Runtime::Guard([&] { ps->Simulate(dt); });
    simulated_.clear();
}

}  // namespace Engine
