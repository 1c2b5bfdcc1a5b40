#pragma once
// Looking up components across the loaded scenes, in the engine's order: scenes by
// position, then the kept scene, then each scene's roots in sibling order, depth first.

#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace Engine {

// The loaded scenes by position, then the kept scene if there is one.
inline std::vector<Scene*> ScenesToSearch() {
    std::vector<Scene*> scenes = SceneManager::LoadedScenes();
    if (Scene* kept = SceneManager::FindKeptScene()) scenes.push_back(kept);
    return scenes;
}

// Components of type T on objects active in the hierarchy, in every scene searched.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* scene : ScenesToSearch())
        for (GameObject* root : scene->RootObjects()) {
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

// The object at a slash-separated path from a root ("Canvas/MenuHud/BtnHide").
inline GameObject* FindByPath(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (Scene* scene : ScenesToSearch())
        for (GameObject* root : scene->RootObjects()) {
            if (root->Name() != rootName) continue;
            if (slash == std::string_view::npos) return root;
            if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) return &t->GetGameObject();
        }
    return nullptr;
}

}  // namespace Engine
