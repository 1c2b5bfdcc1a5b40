#pragma once
// A scene object: name, layer, activation, a transform and components. Scenes own their
// objects and objects own their components; everything else holds Ref<> to them.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace Engine {

class Scene;

class GameObject final : public Object {
public:
    // A new active object in `scene`, or in the active scene when none is given.
    static GameObject* Create(std::string name, Scene* scene = nullptr);
    // A new object under `parent` (same scene), local pose identity.
    static GameObject* Create(std::string name, Transform& parent);
    // Deep copy of `original` and its children with every cloneable component; the copy is
    // placed under `parent` (or at the root of the original's scene) and keeps its world pose.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Deferred to the end of the frame; the object and its children go with it.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // At once; only for engine code and tests outside traversal.
    static void DestroyImmediate(GameObject* object);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return *transform_; }
    const Transform& GetTransform() const { return *transform_; }
    Scene& GetScene() const { return *scene_; }
    // Slash-separated names from the root, e.g. "Canvas/MenuHud/BtnHide".
    std::string Path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying()) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // Every component in the engine's order (transform first).
    std::vector<Component*> Components() const;

    ~GameObject() override;

private:
    friend class Scene;
    friend class Transform;
    friend class Behaviour;
    friend class Runtime;
    friend void DeliverPendingActivation(GameObject&);
    friend void DestroyPending();
    GameObject(std::string name, Scene& scene);
    void Attach(std::unique_ptr<Component> component);
    void RemoveComponentNow(Component* component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* child : transform_->Children())
            child->GetGameObject().CollectInChildren(out, includeInactive);
    }
    // Recomputes activeInHierarchy below here and delivers Awake/OnEnable/OnDisable.
    void RefreshActivation();
    void DeliverActivation(bool nowActive);
    void AwakeAndEnable(Component& component);

    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Scene* scene_;
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace Engine
