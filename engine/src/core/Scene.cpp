/*
 * Owns a scene's GameObjects, parents and children alike, in one flat list, with roots_ holding
 * plain pointers into it, and moves or destroys them by hierarchy.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace Engine {

Scene::Scene(std::string name, std::string path, int buildIndex)
    : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    DestroyAllObjects();
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    if (objects_.size() == objects_.capacity()) KeepRoom();
    objects_.push_back(std::move(object));
}

// Growth is by kRoom or the present size, whichever is more, so a large scene doubles its room.
void Scene::KeepRoom() {
    objects_.reserve(objects_.size() + std::max(kRoom, objects_.size()));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const auto& o) { return o.get() == object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    return owned;
}

// Adopt does not touch roots_, so the caller must list a moved root in the target itself. Children
// are followed even when their parent was not held here.
void Scene::MoveHierarchy(GameObject& object, Scene& target) {
    if (&target == this) return;
    if (auto owned = Release(&object)) target.Adopt(std::move(owned));
    for (Transform* c : object.GetTransform().Children())
        MoveHierarchy(c->GetGameObject(), target);
}

void Scene::DestroyAllObjects() {
    // Children first, so no object outlives its parent's pointer to it.
    while (!roots_.empty())
        GameObject::DestroyImmediate(roots_.back());
    objects_.clear();
}

}  // namespace Engine
