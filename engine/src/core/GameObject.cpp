/*
 * Builds, wakes, copies and tears down game objects and their components. An object's
 * activeInHierarchy_ follows from its own flag and its parent's, and each change of it delivers
 * OnEnable or OnDisable unless the scene is being built or a clone is being assembled. Destroy
 * only marks and queues in the shared engine state; DestroyPending later carries the queue out
 * through DestroyImmediate and RemoveComponentNow. Flags on each component (awoken_,
 * enableCalled_, destroying_) keep callbacks paired, and they are set before the callback runs
 * because callbacks can call back into this code.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "EngineState.h"
#include "core/ActiveAndEnabled.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace Engine {
// The transform is always components_[0], and Instantiate counts on that. It is wired by hand
// instead of through Attach, which copies transform_ into each later component.
GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->transform_ = transform_;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order; the transform (first) last.
    while (!components_.empty())
        components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    if (!scene) scene = SceneManager::GetActiveScene();
    if (!scene) scene = &SceneManager::CreateScene("Untitled");
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), *scene));
    GameObject* raw = owned.get();
    // The scene owns the object from here on; the raw pointer is only a view of it.
    scene->Adopt(std::move(owned));
    scene->roots_.push_back(raw);
    return raw;
}

GameObject* GameObject::Create(std::string name, Transform& parent) {
    GameObject* go = Create(std::move(name), &parent.GetGameObject().GetScene());
    go->transform_->SetParent(&parent, false);
    return go;
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (auto& c : components_)
        if (!c->IsDestroying()) out.push_back(c.get());
    return out;
}

// Built from the leaf upwards: Hand below Arm below Body gives "Body/Arm/Hand".
std::string GameObject::Path() const {
    std::string path = name_;
    for (Transform* p = transform_->Parent(); p; p = p->Parent())
        path = p->GetGameObject().Name() + "/" + path;
    return path;
}

// Takes ownership and sets the back pointers before any callback can run. A script is registered
// even on an inactive object; only Awake and OnEnable wait for activation.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    c.transform_ = transform_;
    if (destroying_) c.destroying_ = true;  // goes with its object, never woken
    components_.push_back(std::move(component));
    if (auto* s = dynamic_cast<Script*>(&c)) RegisterScript(*s);
    if (activeInHierarchy_ && !scene_->IsBuilding() && State().deferActivation == 0)
        AwakeAndEnable(c);
}

// Calling this again is harmless: Awake runs at most once per component, and OnEnable once until
// an OnDisable resets enableCalled_. Each way of waking a component in this code ends here.
void GameObject::AwakeAndEnable(Component& c) {
    if (c.IsDestroying()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        Runtime::Guard([&] { c.Awake(); });
    }
    auto* b = dynamic_cast<Behaviour*>(&c);
    // Asked after Awake, which may have disabled the component, hidden its object or destroyed it.
    if (!b || !b->enabled_ || !activeInHierarchy_ || c.IsDestroying()) return;
    // Awake, a script is back in the frame passes it left while asleep.
    if (auto* s = dynamic_cast<Script*>(b)) WakeScript(*s);
    // Awake may already have got OnEnable delivered: if it calls SetEnabled(false) and then
    // SetEnabled(true), the second call comes through here first, and the outer call must not
    // repeat it.
    if (!b->enableCalled_) {
        b->enableCalled_ = true;
        Runtime::Guard([&] { b->OnEnable(); });
    }
}

void GameObject::DeliverActivation(bool nowActive) {
    // By index: callbacks may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (nowActive) {
            AwakeAndEnable(c);
        } else if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->enableCalled_) {
            b->enableCalled_ = false;
            Runtime::Guard([&] { b->OnDisable(); });
        }
        if (activeInHierarchy_ != nowActive) return;  // a callback flipped activation again
    }
}

// Recomputes the effective state from the object's own flag and its parent's, then goes down the
// tree. It stops where nothing changed, since the children depend on this object only through that
// value.
void GameObject::RefreshActivation() {
    Transform* parent = transform_->Parent();
    bool now = activeSelf_ && (!parent || parent->GetGameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    // Stored before the callbacks, so that a nested SetActive compares with the new state and
    // DeliverActivation can notice a flip.
    activeInHierarchy_ = now;
    PassList::Changed();
    if (!scene_->IsBuilding() && State().deferActivation == 0) DeliverActivation(now);
    // A copy, since callbacks may reparent children; the usual few go on the stack, so that
    // showing and hiding an object takes nothing from the heap.
    const std::vector<Transform*>& children = transform_->Children();
    constexpr size_t kOnStack = 16;
    if (children.size() <= kOnStack) {
        Transform* copy[kOnStack];
        const size_t count = children.size();
        std::copy(children.begin(), children.end(), copy);
        for (size_t i = 0; i < count; ++i)
            copy[i]->GetGameObject().RefreshActivation();
        return;
    }
    const std::vector<Transform*> copy = children;
    for (Transform* c : copy)
        c->GetGameObject().RefreshActivation();
}

// Changes only the object's own flag. Under an inactive parent no callback follows until the
// parent becomes active and its refresh reaches this object.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivation();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    PassList::Changed();
    GameObject& go = GetGameObject();
    // The new flag is kept even when nothing is delivered now; AwakeAndEnable reads it once the
    // object is activated.
    if (!go.activeInHierarchy_ || go.scene_->IsBuilding() || State().deferActivation > 0) return;
    if (enabled) {
        go.AwakeAndEnable(*this);
    } else if (enableCalled_) {
        enableCalled_ = false;
        Runtime::Guard([&] { OnDisable(); });
    }
}

// Reached only by a script without a callback of its own: the pass lets it go. Kept out of
// the passes' file, so that their calls are plain virtual calls, with no guess at this one.
void Script::Update() {
    lacks_ |= kNoUpdate;
    PassList::Changed();
}
void Script::LateUpdate() {
    lacks_ |= kNoLateUpdate;
    PassList::Changed();
}
void Script::FixedUpdate() {
    lacks_ |= kNoFixedUpdate;
    PassList::Changed();
}

bool Behaviour::IsActiveAndEnabled() const {
    return ActiveAndEnabled(*this);
}

const std::string& Component::Name() const {
    return gameObject_->Name();
}

// Parents are woken before their children. An inactive object ends the walk, as nothing below it
// can be active.
void DeliverPendingActivation(GameObject& root) {
    if (!root.activeInHierarchy_) return;
    root.DeliverActivation(true);
    // A copy, because the callbacks may add, move or remove children during the walk.
    std::vector<Transform*> children = root.transform_->Children();
    for (Transform* c : children)
        DeliverPendingActivation(c->GetGameObject());
}

// Marks the whole subtree at once, so Components() leaves its components out immediately, while
// the objects stay in memory until DestroyPending. A null or already marked object is ignored.
void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    PassList::Changed();
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->destroying_ = true;
        for (auto& c : go->components_)
            c->destroying_ = true;
        for (Transform* t : go->transform_->Children())
            stack.push_back(&t->GetGameObject());
        // Each one queued: a child taken out of the hierarchy this frame still goes.
        State().pendingDestroys.push_back(Ref<Object>(go));
    }
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    if (dynamic_cast<Transform*>(component)) return;  // a transform goes only with its object
    component->destroying_ = true;
    PassList::Changed();
    State().pendingDestroys.push_back(Ref<Object>(component));
}

// OnDisable runs only if OnEnable did, and OnDestroy only if Awake did, so a component that was
// never woken goes silently.
void GameObject::RemoveComponentNow(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enableCalled_) {
        b->enableCalled_ = false;
        Runtime::Guard([&] { b->OnDisable(); });
    }
    if (c->awoken_) Runtime::Guard([&] { c->OnDestroy(); });
    // Searched for only now, since the callbacks above may have changed components_ and any
    // earlier position with it.
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
}

// Order matters: children go first, then every component gets its OnDisable before the first
// OnDestroy, so that OnDestroy still finds its sibling components in memory. Only after all
// callbacks is the object detached and freed.
void GameObject::DestroyImmediate(GameObject* go) {
    if (!go) return;
    go->destroying_ = true;
    PassList::Changed();
    auto destroyChildren = [go] {
        // The loop ends because each call detaches its object from this parent, which shortens the
        // list by one.
        while (!go->transform_->Children().empty())
            DestroyImmediate(&go->transform_->Children().back()->GetGameObject());
    };
    destroyChildren();
    // By index: the callbacks may add components (they arrive already destroying).
    for (size_t i = go->components_.size(); i-- > 0;) {
        Component* c = go->components_[i].get();
        c->destroying_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enableCalled_) {
            b->enableCalled_ = false;
            Runtime::Guard([&] { b->OnDisable(); });
        }
    }
    // The size is read anew each turn. Components added by a callback were never woken, so they
    // get no OnDestroy.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->awoken_) Runtime::Guard([&] { c->OnDestroy(); });
    }
    // Children the callbacks made under this object go with it, not after it.
    destroyChildren();
    go->transform_->DetachFromParent();
    Scene* scene = go->scene_;
    // Release hands ownership back from the scene, and the reset then runs the destructor; `go`
    // must not be used after it.
    std::unique_ptr<GameObject> owned = scene->Release(go);
    owned.reset();
}

void DestroyPending() {
    auto& pending = State().pendingDestroys;
    // Destroys may queue more destroys (OnDestroy callbacks): drain by index.
    for (size_t i = 0; i < pending.size(); ++i) {
        Object* o = pending[i].Get();
        // The object may already be gone, for example a queued child that went with its parent
        // earlier in this loop.
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            GameObject::DestroyImmediate(go);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            c->GetGameObject().RemoveComponentNow(c);
        }
    }
    pending.clear();
}

// Copies the tree with an explicit stack while deferActivation holds back the callbacks, so that
// no Awake sees a half-built clone. The copy goes into the parent's scene, or into the original's
// when there is no parent.
GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
    State().deferActivation++;
    GameObject* copy = nullptr;
    try {
        Scene* scene = parent ? &parent->GetGameObject().GetScene() : original.scene_;
        // A source object still to be copied, and the transform its copy goes under (null for a
        // root).
        struct Item {
            const GameObject* from;
            Transform* into;
        };
        std::vector<Item> stack{{&original, parent}};
        while (!stack.empty()) {
            Item item = stack.back();
            stack.pop_back();
            GameObject* go = Create(item.from->name_, scene);
            if (!copy) copy = go;
            go->layer_ = item.from->layer_;
            go->activeSelf_ = item.from->activeSelf_;
            const Transform& ft = *item.from->transform_;
            if (item.into) go->transform_->SetParent(item.into, false);
            // The top object keeps its world position, rotation and scale under the new parent;
            // the objects below it keep their local values, since their parents are copied too.
            if (item.from == &original) {
                go->transform_->SetPosition(ft.Position());
                go->transform_->SetRotation(ft.Rotation());
                Vec3 s = ft.LossyScale();
                if (item.into) {
                    Vec3 ps = item.into->LossyScale();
                    // Local scale is world scale divided by the parent's: a world scale of 6 under
                    // a parent of 2 gives 3. An axis where the parent has 0 gets 0 instead of a
                    // division by zero.
                    s = {ps.x ? s.x / ps.x : 0, ps.y ? s.y / ps.y : 0, ps.z ? s.z / ps.z : 0};
                }
                go->transform_->SetLocalScale(s);
            } else {
                go->transform_->SetLocalPosition(ft.LocalPosition());
                go->transform_->SetLocalRotation(ft.LocalRotation());
                go->transform_->SetLocalScale(ft.LocalScale());
            }
            // Derives the active state from the copied activeSelf_ and the new parent; the raised
            // counter keeps this from calling anything.
            go->RefreshActivation();
            // Starts at 1 because Create has already made the transform.
            for (size_t i = 1; i < item.from->components_.size(); ++i) {
                const Component& c = *item.from->components_[i];
                if (c.IsDestroying()) continue;
                if (auto clone = c.Clone()) {
                    // Written directly, before Attach: the clone has no game object yet, and
                    // SetEnabled would ask for it.
                    if (auto* b = dynamic_cast<Behaviour*>(clone.get()))
                        b->enabled_ = static_cast<const Behaviour&>(c).enabled_;
                    go->Attach(std::move(clone));
                }
            }
            // Children in reverse so they keep their order.
            const auto& kids = ft.Children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back({&(*it)->GetGameObject(), go->transform_});
        }
    } catch (...) {
        // The counter is shared by the whole engine; left raised, it would hold back activation
        // for every object.
        State().deferActivation--;
        throw;
    }
    State().deferActivation--;
    // Only when the count is back at 0: a call nested in another assembly must not wake its copy
    // early.
    if (State().deferActivation == 0) DeliverPendingActivation(*copy);
    return copy;
}

}  // namespace Engine
