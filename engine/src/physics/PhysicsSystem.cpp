#include "physics/PhysicsSystem.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>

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
    while (!entries_.empty())
        Remove(*entries_.back().body);
    world_.reset();
}

uint64_t PhysicsSystem::BackendAllocations() {
    return backendAllocations.load(std::memory_order_relaxed);
}

void PhysicsSystem::Add(ColliderBody& body) {
    if (body.system) return;
    body.Refresh();
    const GameObject& go = body.owner.GetGameObject();
    world_->addCollisionObject(body.object.get(), LayerBits(go.Layer()), -1);
    world_->updateSingleAabb(body.object.get());
    body.system = this;
    body.slot = entries_.size();
    entries_.push_back({&go.GetTransform(), &go, body.syncedVersion, go.Layer(), &body});
    found_.reserve(entries_.size());
    stack_.reserve(2 * entries_.size() + 64);
    added_ = true;
}

void PhysicsSystem::Remove(ColliderBody& body) {
    if (body.system != this) return;
    world_->removeCollisionObject(body.object.get());
    entries_[body.slot] = entries_.back();
    entries_[body.slot].body->slot = body.slot;
    entries_.pop_back();
    body.system = nullptr;
}

void PhysicsSystem::Invalidate(const ColliderBody& body) {
    if (body.system == this) entries_[body.slot].version = 0;
}

void PhysicsSystem::Sync() {
    for (Entry& e : entries_) {
        if (e.transform->WorldVersion() != e.version) {
            e.body->Refresh();
            e.version = e.body->syncedVersion;
            world_->updateSingleAabb(e.body->object.get());
        }
        if (e.object->Layer() != e.layer) {
            e.layer = e.object->Layer();
            e.body->object->getBroadphaseHandle()->m_collisionFilterGroup = LayerBits(e.layer);
        }
    }
}

void PhysicsSystem::OnFrameEnd() {
    // Every proxy lives in the dynamic tree (pairs are never computed, so nothing moves it
    // to the fixed one). A full rebuild allocates, so it runs only after colliders came.
    btDbvt& tree = broadphase_->m_sets[0];
    if (added_) {
        tree.optimizeTopDown();
        added_ = false;
    } else {
        tree.optimizeIncremental(1 + tree.m_leaves / 16);
    }
}

namespace {

// Segment origin + t * dir, 0 <= t <= t1, against a tree node's box. An axis the segment
// runs parallel to has an infinite inverse; the origin then decides alone.
struct SegmentSlabs {
    float ox, oy, oz, ix, iy, iz;
    Vec3 direction;

    SegmentSlabs(Vec3 o, Vec3 d)
        : ox(o.x),
          oy(o.y),
          oz(o.z),
          ix(Inverse(d.x)),
          iy(Inverse(d.y)),
          iz(Inverse(d.z)),
          direction(d) {}
    static float Inverse(float v) {
        return v == 0.0f ? std::numeric_limits<float>::infinity() : 1.0f / v;
    }
    static bool Slab(float lo, float hi, float o, float inv, float& t0, float& t1) {
        if (std::isinf(inv)) return o >= lo && o <= hi;
        float a = (lo - o) * inv, b = (hi - o) * inv;
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
        return t0 <= t1;
    }
    bool Crosses(const btDbvtVolume& box, float t1) const {
        const btVector3& lo = box.Mins();
        const btVector3& hi = box.Maxs();
        float t0 = 0;
        return Slab(lo.x(), hi.x(), ox, ix, t0, t1) && Slab(lo.y(), hi.y(), oy, iy, t0, t1) &&
               Slab(lo.z(), hi.z(), oz, iz, t0, t1);
    }
    // How far along the segment a node's centre lies: nearer nodes are walked first.
    float Along(const btDbvtVolume& box) const {
        btVector3 c = box.Center();
        return (c.x() - ox) * direction.x + (c.y() - oy) * direction.y + (c.z() - oz) * direction.z;
    }
};

// The collider of a leaf of the broadphase tree.
ColliderBody* BodyOf(const btDbvtNode& leaf) {
    auto* proxy = static_cast<const btBroadphaseProxy*>(leaf.data);
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return static_cast<ColliderBody*>(object->getUserPointer());
}

}  // namespace

bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float length, uint32_t mask, bool triggers,
                            RaycastHit& out) {
    Sync();
    const SegmentSlabs slabs(origin, direction);
    float best = length;
    ColliderBody* nearest = nullptr;
    Vec3 normal;
    // Own walk of the broadphase trees: the segment shortens with each hit, which prunes
    // the rest of the walk.
    for (const btDbvt& tree : broadphase_->m_sets) {
        if (!tree.m_root) continue;
        stack_.clear();
        stack_.push_back(tree.m_root);
        while (!stack_.empty()) {
            const btDbvtNode* node = stack_.back();
            stack_.pop_back();
            if (!slabs.Crosses(node->volume, best)) continue;
            if (node->isinternal()) {
                const btDbvtNode* a = node->childs[0];
                const btDbvtNode* b = node->childs[1];
                if (slabs.Along(a->volume) < slabs.Along(b->volume)) std::swap(a, b);
                stack_.push_back(a);
                stack_.push_back(b);  // the nearer one is popped first
                continue;
            }
            ColliderBody* body = BodyOf(*node);
            if (!Accepts(*body, mask, triggers)) continue;
            float t;
            Vec3 n;
            if (!IntersectRay(body->world, origin, direction, best, t, n)) continue;
            // Equal distances: the older collider wins, whatever the tree's order.
            if (nearest && t == best && body->order > nearest->order) continue;
            best = t;
            nearest = body;
            normal = n;
        }
    }
    if (!nearest) return false;
    out.collider = &nearest->owner;
    out.transform = &nearest->owner.GetTransform();
    out.distance = best;
    out.point = origin + direction * best;
    out.normal = normal;
    return true;
}

bool PhysicsSystem::Touching(const btCollisionObjectWrapper& query, ColliderBody& body) {
    // GJK on the cores answers "touching" without a penetration depth (no EPA, no
    // manifold): the shapes touch when the cores overlap or lie within both margins.
    auto* a = static_cast<const btConvexShape*>(query.getCollisionShape());
    const btConvexShape* b = body.shape.get();
    const btTransform& ta = query.getWorldTransform();
    const btTransform& tb = body.object->getWorldTransform();
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    btGjkEpaSolver2::sResults r;
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r))
        return r.distance <= a->getMargin() + b->getMargin() + kTouchTolerance;
    if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    return TouchingByContact(query, body);  // degenerate for GJK: the full pair algorithm
}

bool PhysicsSystem::TouchingByContact(const btCollisionObjectWrapper& query, ColliderBody& body) {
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
            ColliderBody* body = BodyOf(*node);
            if (Accepts(*body, mask, triggers) && Touching(wrap, *body) && !visit(*body)) return;
        }
    }
}

bool PhysicsSystem::CheckBox(Vec3 center, Vec3 halfExtents, Quaternion q, uint32_t mask,
                             bool triggers) {
    Vec3 h{std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z)};
    queryBox_->setImplicitShapeDimensions(Bt(h));
    PlaceQuery(queryBox_.get(), center, q);
    return AnyTouching(mask, triggers);
}

bool PhysicsSystem::CheckSphere(Vec3 center, float radius, uint32_t mask, bool triggers) {
    if (radius < 0) return false;
    querySphere_->setUnscaledRadius(radius);
    PlaceQuery(querySphere_.get(), center);
    return AnyTouching(mask, triggers);
}

void PhysicsSystem::PlaceQuery(btCollisionShape* shape, Vec3 center, Quaternion orientation) {
    queryObject_->setCollisionShape(shape);
    queryObject_->setWorldTransform(btTransform(
        btQuaternion(orientation.x, orientation.y, orientation.z, orientation.w), Bt(center)));
}

bool PhysicsSystem::AnyTouching(uint32_t mask, bool triggers) {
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
    PlaceQuery(querySphere_.get(), center);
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
