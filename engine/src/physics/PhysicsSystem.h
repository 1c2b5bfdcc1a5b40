#pragma once
// The one collision world of the process: every enabled collider of every loaded scene.
// Collision only (no dynamics). Poses and layers are synced lazily before each query by
// comparing each collider's transform version and layer with what the world holds.
// Bullet stays out of this header: engine tests include it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Physics.h"
#include "engine/Runtime.h"

class btBoxShape;
class btCollisionDispatcher;
class btCollisionShape;
class btCollisionObject;
class btCollisionWorld;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btNullPairCache;
class btSphereShape;
struct btCollisionObjectWrapper;
struct btDbvtNode;

namespace Engine {

class GameObject;
class Transform;
struct ColliderBody;

class PhysicsSystem final : public Subsystem {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void Add(ColliderBody& body);
    void Remove(ColliderBody& body);
    // A dimension of a registered collider changed: refresh it before the next query.
    void Invalidate(const ColliderBody& body);
    size_t ColliderCount() const { return entries_.size(); }

    // Keeps the broadphase tree tight: rebuilt after colliders came, refined otherwise.
    void OnFrameEnd() override;

    bool queriesHitTriggers = true;

    // `direction` has unit length.
    bool Raycast(Vec3 origin, Vec3 direction, float length, uint32_t mask, bool triggers,
                 RaycastHit& hit);
    bool CheckBox(Vec3 center, Vec3 halfExtents, Quaternion orientation, uint32_t mask,
                  bool triggers);
    bool CheckSphere(Vec3 center, float radius, uint32_t mask, bool triggers);
    // Every overlapping collider into found(), sorted by creation order; returns the count.
    size_t OverlapSphere(Vec3 center, float radius, uint32_t mask, bool triggers);
    const std::vector<ColliderBody*>& Found() const { return found_; }

    // Heap blocks the backend has asked for since start (all systems of the process).
    static uint64_t BackendAllocations();

  private:
    void Sync();
    // Calls `visit(body)` for each accepted collider touching the query shape until it
    // returns false.
    template <class Visit>
    void ForEachTouching(const btCollisionObject& query, uint32_t mask, bool triggers, Visit visit);
    // Places the query object: `shape` at `center`, turned by `orientation`.
    void PlaceQuery(btCollisionShape* shape, Vec3 center, Quaternion orientation = {});
    // Whether any accepted collider touches the placed query object.
    bool AnyTouching(uint32_t mask, bool triggers);
    bool Touching(const btCollisionObjectWrapper& query, ColliderBody& body);
    bool TouchingByContact(const btCollisionObjectWrapper& query, ColliderBody& body);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btNullPairCache> pairs_;  // queries only: no pairs are kept
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btCollisionWorld> world_;

    // What the sync before each query compares, packed for a linear walk.
    struct Entry {
        const Transform* transform;
        const GameObject* object;
        uint64_t version;  // transform version the backend holds; 0 = stale
        int layer;         // layer the backend's filter group holds
        ColliderBody* body;
    };
    std::vector<Entry> entries_;
    bool added_ = false;                    // colliders came since the last rebuild
    std::vector<ColliderBody*> found_;      // capacity kept >= entries_.size()
    std::vector<const btDbvtNode*> stack_;  // tree walk, reused

    std::unique_ptr<btBoxShape> queryBox_;
    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCollisionObject> queryObject_;
};

}  // namespace Engine
