#include "nav/NavigationSystem.h"

#include <algorithm>

#include "engine/Scene.h"

namespace Engine::Nav {

void NavigationSystem::SetMesh(const Scene& scene, std::unique_ptr<SceneNavMesh> mesh) {
    for (auto& s : scenes_)
        if (s.scene == scene.Id()) {
            s.mesh = std::move(mesh);
            return;
        }
    scenes_.push_back({scene.Id(), std::move(mesh)});
}

void NavigationSystem::Clear(const Scene& scene) {
    std::erase_if(scenes_, [&](const SceneNav& s) { return s.scene == scene.Id(); });
}

SceneNavMesh* NavigationSystem::Find(const Scene& scene) {
    for (auto& s : scenes_)
        if (s.scene == scene.Id()) return s.mesh.get();
    return nullptr;
}

bool NavigationSystem::FindNearest(Vec3 p, float horizontal, SceneNavMesh*& mesh,
                                   NearestPoint& out) {
    bool found = false;
    for (auto& s : scenes_) {
        NearestPoint candidate;
        if (!s.mesh->FindNearest(p, s.mesh->Extents(horizontal), candidate)) continue;
        if (found && candidate.horizontalDistance >= out.horizontalDistance) continue;
        out = candidate;
        mesh = s.mesh.get();
        found = true;
    }
    return found;
}

void NavigationSystem::OnSceneUnloading(Scene& scene) {
    Clear(scene);
}

}  // namespace Engine::Nav
