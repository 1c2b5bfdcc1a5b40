#pragma once
// Owns one nav mesh per scene (keyed by the scene's id, never a pointer into it) and drops
// it when the scene unloads.

#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "nav/SceneNavMesh.h"

namespace Engine::Nav {

struct SceneNav {
    ObjectId scene;
    std::unique_ptr<SceneNavMesh> mesh;
};

class NavigationSystem final : public Subsystem {
  public:
    void SetMesh(const Scene& scene, std::unique_ptr<SceneNavMesh> mesh);
    void Clear(const Scene& scene);
    SceneNavMesh* Find(const Scene& scene);
    std::vector<SceneNav>& Scenes() { return scenes_; }

    // Nearest point over every loaded mesh; `horizontal` bounds the search.
    bool FindNearest(Vec3 p, float horizontal, SceneNavMesh*& mesh, NearestPoint& out);

    void OnSceneUnloading(Scene& scene) override;

  private:
    std::vector<SceneNav> scenes_;
};

}  // namespace Engine::Nav
