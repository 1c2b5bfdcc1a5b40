#pragma once
// A loaded scene: the objects it owns and its place in the build list.

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace Engine {

class GameObject;

class Scene final : public Object {
  public:
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }
    // Root objects in sibling order.
    const std::vector<GameObject*>& RootObjects() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }
    // True while a builder fills the scene (activation waits until it is complete).
    bool IsBuilding() const { return building_; }

    Scene(std::string name, std::string path, int buildIndex);
    ~Scene() override;

  private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Runtime;
    friend struct SceneInternals;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    // Moves `object` and its descendants into `target` (reparenting across scenes).
    void MoveHierarchy(GameObject& object, Scene& target);
    // Room for as many objects again, or kRoom more: objects that come later (made, or moved
    // in from another scene) are then taken without growing the list each time.
    void KeepRoom();
    static constexpr size_t kRoom = 64;
    void DestroyAllObjects();

    std::string name_;
    std::string path_;
    int buildIndex_;
    bool loaded_ = false;
    // While a builder fills the scene, Awake/OnEnable wait until the whole scene exists.
    bool building_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

}  // namespace Engine
