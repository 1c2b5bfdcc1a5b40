#pragma once
// The render area's subsystem: the registries of active renderers, cameras and particle
// systems, and the particle simulation, which runs in the tween phase so that effects
// started in LateUpdate move before the frame is drawn.

#include "RefList.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Runtime.h"

namespace Engine {

class RenderWorld final : public Subsystem {
  public:
    // Creates the subsystem when needed.
    static RenderWorld& Get() { return Runtime::Get<RenderWorld>(); }
    // Null when it does not exist (during shutdown nothing is created again).
    static RenderWorld* TryGet() { return Runtime::TryGet<RenderWorld>(); }

    RenderWorld();

    RefList<Renderer> renderers;
    RefList<Camera> cameras;
    RefList<ParticleSystem> particles;

    void OnTweens() override;

    // Particle systems numbered in the order they first play in this runtime: their default
    // seeds, so that a seeded run draws the same particles whatever ran before it.
    uint64_t NextParticleSerial() { return ++particleSerials_; }

  private:
    std::vector<ParticleSystem*> simulated_;
    uint64_t particleSerials_ = 0;
};

}  // namespace Engine
