#include "physics/PhysicsSystem.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "physics/ColliderBody.h"

namespace Engine {
namespace {

std::atomic<uint64_t> backendAllocations{0};

void* CountedAlloc(size_t size) {
    backendAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountedFree(void* block) {
    std::free(block);
}

// Every Bullet block goes through malloc either way, so blocks taken before the hook was
// installed are freed correctly after it.
void InstallAllocationCounter() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(CountedAlloc, CountedFree);
        return true;
    }();
    (void)installed;
}

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}

// Records whether the pair touches; the manifold is not needed.
struct TouchResult final : btManifoldResult {
    TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= kTouchTolerance) touching = true;
    }
    bool touching = false;
};

bool Accepts(const ColliderBody& body, uint32_t mask, bool triggers) {
    const btBroadphaseProxy* proxy = body.object->getBroadphaseHandle();
    if ((uint32_t(proxy->m_collisionFilterGroup) & mask) == 0) return false;
    if (!triggers && body.owner.IsTrigger()) return false;
    return !body.owner.IsDestroying();  // destroyed counts as gone at once
}

}  // namespace

PhysicsSystem::PhysicsSystem() {
    InstallAllocationCounter();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    pairs_ = std::make_unique<btNullPairCache>();
    broadphase_ = std::make_unique<btDbvtBroadphase>(pairs_.get());
    broadphase_->m_deferedcollide = true;  // no pair search on moves
    world_ =
        std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get());

    queryBox_ = std::make_unique<btBoxShape>(btVector3(1, 1, 1));
    queryBox_->setMargin(0);
    querySphere_ = std::make_unique<btSphereShape>(1.0f);
    queryObject_ = std::make_unique<btCollisionObject>();
    queryObject_->setCollisionShape(queryBox_.get());
    stack_.reserve(64);
}

PhysicsSystem::~PhysicsSystem() {
    while (!bodies_.empty())
        Remove(*bodies_.back());
    world_.reset();
}

uint64_t PhysicsSystem::BackendAllocations() {
    return backendAllocations.load(std::memory_order_relaxed);
}

void PhysicsSystem::Add(ColliderBody& body) {
    if (body.system) return;
    body.Refresh();
    int layer = body.owner.GetGameObject().Layer();
    world_->addCollisionObject(body.object.get(), LayerBits(layer), -1);
    world_->updateSingleAabb(body.object.get());
    body.syncedLayer = layer;
    body.system = this;
    body.slot = bodies_.size();
    bodies_.push_back(&body);
    found_.reserve(bodies_.size());
    stack_.reserve(2 * bodies_.size() + 64);
}

void PhysicsSystem::Remove(ColliderBody& body) {
    if (body.system != this) return;
    world_->removeCollisionObject(body.object.get());
    ColliderBody* last = bodies_.back();
    bodies_[body.slot] = last;
    last->slot = body.slot;
    bodies_.pop_back();
    body.system = nullptr;
}

void PhysicsSystem::Sync() {
    for (ColliderBody* body : bodies_) {
        const GameObject& go = body->owner.GetGameObject();
        if (body->dirty || go.GetTransform().WorldVersion() != body->syncedVersion) {
            body->Refresh();
            world_->updateSingleAabb(body->object.get());
        }
        if (go.Layer() != body->syncedLayer) {
            body->syncedLayer = go.Layer();
            body->object->getBroadphaseHandle()->m_collisionFilterGroup = LayerBits(go.Layer());
        }
    }
}

namespace {
struct RayCallback final : btBroadphaseRayCallback {
    uint32_t mask;
    bool triggers;
    Vec3 origin, direction;
    float best;
    ColliderBody* hit = nullptr;
    Vec3 normal;

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* body = static_cast<ColliderBody*>(object->getUserPointer());
        if (!Accepts(*body, mask, triggers)) return true;
        float t;
        Vec3 n;
        if (!IntersectRay(body->world, origin, direction, best, t, n)) return true;
        // Equal distances: the older collider wins, whatever the tree's order.
        if (hit && t == best && body->order > hit->order) return true;
        best = t;
        hit = body;
        normal = n;
        return true;
    }
};
}  // namespace

bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float length, uint32_t mask, bool triggers,
                            RaycastHit& out) {
    Sync();
    RayCallback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.origin = origin;
    cb.direction = direction;
    cb.best = length;
    for (int i = 0; i < 3; ++i) {
        float d = (&direction.x)[i];
        cb.m_rayDirectionInverse[i] = d == 0.0f ? BT_LARGE_FLOAT : 1.0f / d;
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
    }
    cb.m_lambda_max = length;
    broadphase_->rayTest(Bt(origin), Bt(origin + direction * length), cb);
    if (!cb.hit) return false;
    out.collider = &cb.hit->owner;
    out.transform = &cb.hit->owner.GetTransform();
    out.distance = cb.best;
    out.point = origin + direction * cb.best;
    out.normal = cb.normal;
    return true;
}

bool PhysicsSystem::Touching(const btCollisionObjectWrapper& query, ColliderBody& body) {
    btCollisionObjectWrapper other(nullptr, body.shape.get(), body.object.get(),
                                   body.object->getWorldTransform(), -1, -1);
    btCollisionAlgorithm* algorithm =
        dispatcher_->findAlgorithm(&query, &other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return false;
    TouchResult result(&query, &other);
    algorithm->processCollision(&query, &other, world_->getDispatchInfo(), &result);
    algorithm->~btCollisionAlgorithm();
    dispatcher_->freeCollisionAlgorithm(algorithm);
    return result.touching;
}

template <class Visit>
void PhysicsSystem::ForEachTouching(const btCollisionObject& query, uint32_t mask, bool triggers,
                                    Visit visit) {
    Sync();
    const btTransform& pose = query.getWorldTransform();
    btVector3 lo, hi;
    query.getCollisionShape()->getAabb(pose, lo, hi);
    const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
    btCollisionObjectWrapper wrap(nullptr, query.getCollisionShape(), &query, pose, -1, -1);
    for (const btDbvt& tree : broadphase_->m_sets) {
        if (!tree.m_root) continue;
        stack_.clear();
        stack_.push_back(tree.m_root);
        while (!stack_.empty()) {
            const btDbvtNode* node = stack_.back();
            stack_.pop_back();
            if (!Intersect(node->volume, volume)) continue;
            if (node->isinternal()) {
                stack_.push_back(node->childs[0]);
                stack_.push_back(node->childs[1]);
                continue;
            }
            auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            auto* body = static_cast<ColliderBody*>(object->getUserPointer());
            if (Accepts(*body, mask, triggers) && Touching(wrap, *body) && !visit(*body)) return;
        }
    }
}

bool PhysicsSystem::CheckBox(Vec3 center, Vec3 halfExtents, Quaternion q, uint32_t mask,
                             bool triggers) {
    Vec3 h{std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z)};
    queryBox_->setImplicitShapeDimensions(Bt(h));
    queryObject_->setCollisionShape(queryBox_.get());
    queryObject_->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(center)));
    bool any = false;
    ForEachTouching(*queryObject_, mask, triggers, [&](ColliderBody&) {
        any = true;
        return false;
    });
    return any;
}

bool PhysicsSystem::CheckSphere(Vec3 center, float radius, uint32_t mask, bool triggers) {
    if (radius < 0) return false;
    querySphere_->setUnscaledRadius(radius);
    queryObject_->setCollisionShape(querySphere_.get());
    queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
    bool any = false;
    ForEachTouching(*queryObject_, mask, triggers, [&](ColliderBody&) {
        any = true;
        return false;
    });
    return any;
}

size_t PhysicsSystem::OverlapSphere(Vec3 center, float radius, uint32_t mask, bool triggers) {
    found_.clear();
    if (radius < 0) return 0;
    querySphere_->setUnscaledRadius(radius);
    queryObject_->setCollisionShape(querySphere_.get());
    queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
    ForEachTouching(*queryObject_, mask, triggers, [&](ColliderBody& body) {
        found_.push_back(&body);
        return true;
    });
    // Insertion sort: few results, no allocation.
    for (size_t i = 1; i < found_.size(); ++i)
        for (size_t j = i; j > 0 && found_[j - 1]->order > found_[j]->order; --j)
            std::swap(found_[j - 1], found_[j]);
    return found_.size();
}

}  // namespace Engine
