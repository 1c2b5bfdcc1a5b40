#include "physics/PhysicsSystem.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "core/ChangedTransforms.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "physics/ColliderBody.h"
#include "physics/Touching.h"

namespace Engine {
namespace {

std::atomic<uint64_t> backendAllocations{0};
thread_local uint64_t backendAllocationsHere = 0;

// The backend's blocks, each behind a header that tells its size. Small ones (tree nodes)
// that are let go are kept for the next, and so is the largest other one (a rebuild's list
// of leaves): a collider moving from one tree to the other, or a rebuild like the last,
// takes no new memory. Kept per thread, freed when the thread ends.
constexpr size_t kHeader = 16;  // keeps malloc's alignment
constexpr size_t kSmall = 96;   // a tree node, as the backend asks for it, fits
struct Spares {
    void* small = nullptr;  // a list through the blocks' first bytes
    size_t smallCount = 0;
    void* large = nullptr;
    ~Spares() {
        while (small) {
            void* next = *static_cast<void**>(small);
            std::free(static_cast<char*>(small) - kHeader);
            small = next;
        }
        if (large) std::free(static_cast<char*>(large) - kHeader);
    }
};
thread_local Spares spares;

size_t& SizeOf(void* block) {
    return *reinterpret_cast<size_t*>(static_cast<char*>(block) - kHeader);
}

void* NewBlock(size_t size) {
    backendAllocations.fetch_add(1, std::memory_order_relaxed);
    ++backendAllocationsHere;
    char* raw = static_cast<char*>(std::malloc(kHeader + size));
    if (!raw) return nullptr;
    *reinterpret_cast<size_t*>(raw) = size;
    return raw + kHeader;
}

void* CountedAlloc(size_t size) {
    if (size <= kSmall) {
        if (void* block = spares.small) {
            spares.small = *static_cast<void**>(block);
            --spares.smallCount;
            return block;
        }
        return NewBlock(kSmall);
    }
    if (spares.large && SizeOf(spares.large) >= size) return std::exchange(spares.large, nullptr);
    return NewBlock(size);
}
void CountedFree(void* block) {
    if (!block) return;
    if (SizeOf(block) == kSmall) {
        *static_cast<void**>(block) = spares.small;
        spares.small = block;
        ++spares.smallCount;
        return;
    }
    if (spares.large && SizeOf(spares.large) >= SizeOf(block)) {
        std::free(static_cast<char*>(block) - kHeader);
        return;
    }
    if (spares.large) std::free(static_cast<char*>(spares.large) - kHeader);
    spares.large = block;
}

// A few nodes at hand for the frames after colliders came: a collider that comes during
// one, or moves to the moving tree, takes them.
void KeepSpareNodes() {
    constexpr size_t kLow = 16, kHigh = 64;
    if (spares.smallCount >= kLow) return;
    while (spares.smallCount < kHigh)
        CountedFree(NewBlock(kSmall));
}

// The hook is installed before the backend takes any block, so every block it frees has
// the header.
void InstallAllocationCounter() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(CountedAlloc, CountedFree);
        return true;
    }();
    (void)installed;
}

// How many levels above a moving leaf are searched for a box that still holds it.
constexpr int kRefitLevels = 3;
// Overlap queries whose still-tree candidates are kept, and how many candidates each. Kept
// in pairs by a hash of the box: with fewer pairs, three of a small level's twenty coins
// met in one pair often enough that one of them walked the tree every frame.
constexpr int kPairBits = 7;
constexpr size_t kCachedQueries = size_t(2) << kPairBits;
constexpr int kCachedCandidates = 8;
// Changes of moving leaves' boxes remembered: a query kept from the frame before looks at
// those since then (a frame has a few).
constexpr uint64_t kMovingLog = 256;
// How far beyond a query's box the still colliders are gathered for queries near it.
constexpr float kNearbyMargin = 1.0f;

btDbvtVolume Volume(const Bounds& b) {
    const Vec3 lo = b.Min(), hi = b.Max();
    return btDbvtVolume::FromMM(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
}

// Room for `n` in a list that queries fill in frames; grown by doubling, so that a level
// adding its colliders one by one does not copy every list at each one.
template <class T>
void Room(std::vector<T>& v, size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
}

bool Accepts(const ColliderBody& body, uint32_t mask, bool triggers) {
    if ((LayerBits(body.owner.GetGameObject().Layer()) & mask) == 0) return false;
    if (!triggers && body.owner.IsTrigger()) return false;
    return !body.owner.IsDestroying();  // destroyed counts as gone at once
}

ColliderBody* BodyOf(const btDbvtNode& leaf) {
    return static_cast<ColliderBody*>(leaf.data);
}

// Four floats in one register where the target has them (SSE, NEON): a box's corners are
// stored so, as Bullet keeps them.
typedef float Lanes __attribute__((vector_size(16)));

Lanes Load(const btVector3& v) {
    Lanes out;
    __builtin_memcpy(&out, v.m_floats, sizeof out);
    return out;
}

// Bullet's box overlap test (each axis: a's low end not above b's high one, a's high end not
// below b's low one), three axes in one go and without a branch per comparison. The fourth
// lane holds whatever the tree put there and is left out.
typedef int Mask __attribute__((vector_size(16)));

bool Meets(const btDbvtVolume& a, const btDbvtVolume& b) {
    const Mask m = (Load(a.Mins()) <= Load(b.Maxs())) & (Load(a.Maxs()) >= Load(b.Mins()));
#if defined(__SSE__)
    return (__builtin_ia32_movmskps(Lanes(m)) & 7) == 7;  // the lanes' sign bits at once
#else
    return (m[0] & m[1] & m[2]) != 0;
#endif
}

// Segment origin + t * dir, 0 <= t <= tmax, against a tree node's box: the entry distance,
// or a negative value for a miss. Slabs without branches: an axis the segment runs parallel
// to gets a huge finite inverse instead of an infinite one, so the origin outside its slab
// sends that axis's distances beyond any segment and inside it to either side, and no
// 0 * infinity arises. The fourth lane is padding.
struct Segment {
    Lanes o, inv;

    Segment(Vec3 origin, Vec3 d) {
        o = Lanes{origin.x, origin.y, origin.z, 0};
        const Lanes dir{d.x, d.y, d.z, 1};
        const Lanes parallel{1e30f, 1e30f, 1e30f, 1e30f};
        inv = dir == 0 ? parallel : 1.0f / dir;
    }
    float Entry(const btDbvtVolume& box, float tmax) const {
        return Entry(Load(box.Mins()), Load(box.Maxs()), tmax);
    }
    // The fourth lane takes the segment's own ends, 0 and tmax, so that one reduction over
    // the lanes gives the latest entry and the earliest exit.
    float Entry(Lanes mins, Lanes maxs, float tmax) const {
        const Lanes a = (mins - o) * inv;
        const Lanes b = (maxs - o) * inv;
        Lanes lo = a < b ? a : b;
        Lanes hi = a < b ? b : a;
        lo[3] = 0;
        hi[3] = tmax;
        lo = Max(lo, __builtin_shufflevector(lo, lo, 2, 3, 0, 1));
        lo = Max(lo, __builtin_shufflevector(lo, lo, 1, 0, 3, 2));
        hi = Min(hi, __builtin_shufflevector(hi, hi, 2, 3, 0, 1));
        hi = Min(hi, __builtin_shufflevector(hi, hi, 1, 0, 3, 2));
        return lo[0] <= hi[0] ? lo[0] : -1;
    }
    static Lanes Max(Lanes a, Lanes b) { return a < b ? b : a; }
    static Lanes Min(Lanes a, Lanes b) { return b < a ? b : a; }
};

// Bit i set where lane i of the comparison `m` holds.
unsigned LanesWhere(Mask m) {
#if defined(__SSE__)
    return unsigned(__builtin_ia32_movmskps(Lanes(m)));
#else
    return (m[0] ? 1u : 0u) | (m[1] ? 2u : 0u) | (m[2] ? 4u : 0u) | (m[3] ? 8u : 0u);
#endif
}

// Both corners equal, as floats compare (the fourth lanes left out).
bool SameBox(const btDbvtVolume& a, const btDbvtVolume& b) {
    const Mask m = (Load(a.Mins()) == Load(b.Mins())) & (Load(a.Maxs()) == Load(b.Maxs()));
    return (LanesWhere(m) & 7) == 7;
}

// The first of the pair of places a query's box may be kept in.
size_t Slot(const btDbvtVolume& box) {
    const btVector3& lo = box.Mins();
    uint64_t xy;
    uint32_t z;
    __builtin_memcpy(&xy, &lo.m_floats[0], 8);
    __builtin_memcpy(&z, &lo.m_floats[2], 4);
    // Coordinates on a grid have bits that are zero in every one: each product's top bits
    // depend on every bit of its factor, and the fold lets the high bits mix into the low.
    uint64_t h = (xy ^ uint64_t(z) * 0xC2B2AE3D27D4EB4Full) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    return 2 * size_t(h >> (64 - kPairBits));
}

}  // namespace

// For the allocation counters of tests and benchmarks, which see operator new alone.
extern "C" uint64_t EngineBackendAllocationsOnThisThread() {
    return backendAllocationsHere;
}

struct PhysicsSystem::StillCandidates {
    btDbvtVolume box;
    // One of the last two boxes of this pair that were not kept: the frame it came in and
    // the query that last brought it.
    btDbvtVolume seen;
    uint64_t seenEpoch = 0;
    uint64_t seenUsed = 0;
    uint64_t stamp = 0;  // stillStamp_ when taken; 0: empty
    uint64_t used = 0;   // the query that last used it
    int count = 0;
    ColliderBody* bodies[kCachedCandidates];
    // The moving tree's candidates as they were when movingLog_ held `movingSeq` changes;
    // none kept while movingCount < 0.
    int movingCount = -1;
    uint64_t movingSeq = 0;
    ColliderBody* moving[kCachedCandidates];
};

struct PhysicsSystem::Nearby {
    btDbvtVolume box;
    uint64_t stamp = 0;  // stillStamp_ when gathered; 0: empty
    uint64_t used = 0;
    std::vector<ColliderBody*> bodies;  // capacity kept >= bodies_.size()
    std::vector<btDbvtVolume> boxes;    // their tree boxes
};

struct PhysicsSystem::FanCandidate {
    Lanes low, high;  // its tree box's corners less the fan's origin
    ColliderBody* body;
    RayStart start;
};

PhysicsSystem::PhysicsSystem() {
    InstallAllocationCounter();
    still_ = std::make_unique<btDbvt>();
    moving_ = std::make_unique<btDbvt>();
    pending_.resize(64);
    stillCache_ = std::make_unique<StillCandidates[]>(kCachedQueries);
    movingLog_ = std::make_unique<btDbvtVolume[]>(kMovingLog);
    nearby_ = std::make_unique<Nearby[]>(kNearby);
    current_ = this;
}

PhysicsSystem::~PhysicsSystem() {
    if (current_ == this) current_ = nullptr;
    while (!bodies_.empty())
        Remove(*bodies_.back());
}

uint64_t PhysicsSystem::BackendAllocations() {
    return backendAllocations.load(std::memory_order_relaxed);
}

size_t PhysicsSystem::MovingCount() const {
    return size_t(moving_->m_leaves);
}

void PhysicsSystem::Insert(ColliderBody& body, bool moving) {
    ++stamp_;
    if (!moving) ++stillStamp_;
    btDbvtVolume v = Volume(body.bounds);
    if (moving) v.Expand(btVector3(kMovingMargin, kMovingMargin, kMovingMargin));
    body.moving = moving;
    body.leaf = (moving ? moving_ : still_)->insert(v, &body);
    if (moving) {
        Keep(body);
        LogMoving(v);
    }
}

void PhysicsSystem::LogMoving(const btDbvtVolume& box) {
    movingLog_[movingSeq_++ % kMovingLog] = box;
}

// Exact still: no leaf whose box changed since the candidates were taken had or has a box
// meeting the query's, so each leaf meets it as it did.
bool PhysicsSystem::MovingKept(StillCandidates& kept, const btDbvtVolume& box) {
    if (kept.movingCount < 0 || movingSeq_ - kept.movingSeq > kMovingLog) return false;
    for (uint64_t k = kept.movingSeq; k < movingSeq_; ++k)
        if (Meets(movingLog_[k % kMovingLog], box)) return false;
    kept.movingSeq = movingSeq_;
    return true;
}

// The range of centres is narrowed by far more than the rounding of the sums, so a centre
// within it always gives a box (centre less and plus the extents) within the leaf's.
void PhysicsSystem::Keep(ColliderBody& body) {
    const btVector3 &lo = body.leaf->volume.Mins(), &hi = body.leaf->volume.Maxs();
    const Vec3 extents = body.bounds.extents;
    const float e[3] = {extents.x, extents.y, extents.z};
    float keepLo[3], keepHi[3];
    for (int i = 0; i < 3; ++i) {
        const float slack = (std::abs(lo[i]) + std::abs(hi[i]) + e[i]) * 0x1p-18f;
        keepLo[i] = lo[i] + e[i] + slack;
        keepHi[i] = hi[i] - e[i] - slack;
    }
    body.keepLo = {keepLo[0], keepLo[1], keepLo[2]};
    body.keepHi = {keepHi[0], keepHi[1], keepHi[2]};
    body.fitCenter = body.bounds.center;
}

void PhysicsSystem::Unlink(ColliderBody& body) {
    if (!body.leaf) return;
    ++stamp_;
    if (!body.moving) ++stillStamp_;
    if (body.moving) LogMoving(body.leaf->volume);
    (body.moving ? moving_ : still_)->remove(body.leaf);
    body.leaf = nullptr;
}

void PhysicsSystem::Add(ColliderBody& body) {
    if (body.system) return;
    body.Refresh();
    body.addedEpoch = epoch_;
    Insert(body, false);
    stillAdded_ = true;
    body.system = this;
    KeepSpareNodes();
    body.slot = bodies_.size();
    bodies_.push_back(&body);
    Transform& t = body.owner.GetTransform();
    ChangedTransforms::Watch(t);
    void*& head = ChangedTransforms::Data(t);
    body.nextOnTransform = static_cast<ColliderBody*>(head);
    head = &body;
    const size_t n = bodies_.size();
    Room(found_, n);
    Room(region_.bodies, n);
    for (Region& r : recent_)
        Room(r.bodies, n);
    for (size_t i = 0; i < kNearby; ++i) {
        Room(nearby_[i].bodies, n);
        Room(nearby_[i].boxes, n);
    }
    Room(fan_, n);
    // A walk holds at most one pending node per level of a tree, and no tree is deeper than
    // it has leaves.
    if (pending_.size() < bodies_.size() + 64) pending_.resize(2 * bodies_.size() + 64);
}

void PhysicsSystem::Remove(ColliderBody& body) {
    if (body.system != this) return;
    Unlink(body);
    if (body.stale) std::erase(stale_, &body);
    body.stale = false;
    Transform& t = body.owner.GetTransform();
    void*& head = ChangedTransforms::Data(t);
    if (head == &body) {
        head = body.nextOnTransform;
    } else {
        for (auto* at = static_cast<ColliderBody*>(head); at; at = at->nextOnTransform)
            if (at->nextOnTransform == &body) {
                at->nextOnTransform = body.nextOnTransform;
                break;
            }
    }
    body.nextOnTransform = nullptr;
    ChangedTransforms::Unwatch(t);
    bodies_[body.slot] = bodies_.back();
    bodies_[body.slot]->slot = body.slot;
    bodies_.pop_back();
    body.system = nullptr;
}

void PhysicsSystem::Invalidate(ColliderBody& body) {
    if (body.system != this || body.stale) return;
    body.stale = true;
    stale_.push_back(&body);
}

// A collider that moves after the frame it came in goes to the moving tree for good; one
// still settling in its first frame (placed, then sized) keeps an exact box.
void PhysicsSystem::Refit(ColliderBody& body) {
    ++stamp_;  // the shape moved, whether or not its tree box did
    if (!body.moving && body.addedEpoch != epoch_) {
        Unlink(body);
        Insert(body, true);
        ++treeUpdates_;
        return;
    }
    btDbvtVolume v = Volume(body.bounds);
    if (body.moving) {
        btDbvtNode* leaf = body.leaf;
        if (leaf->volume.Contain(v)) return Keep(body);  // within the margin: nothing to update
        v.Expand(btVector3(kMovingMargin, kMovingMargin, kMovingMargin));
        // A body moving on is likely to go on the same way: the box reaches ahead by its move
        // since the box was last made, up to a limit.
        Vec3 ahead = body.bounds.center - body.fitCenter;
        const float length = ahead.Length();
        if (length > kMovingReach) ahead = ahead * (kMovingReach / length);
        if (length > 0) v.SignedExpand(btVector3(ahead.x, ahead.y, ahead.z));
        // Within the box of an ancestor a few levels up, only the boxes below that one
        // grow; the shape of the tree stays. Further out it is put in again from the root.
        btDbvtNode* keeper = leaf->parent;
        for (int up = 1; keeper && up < kRefitLevels && !keeper->volume.Contain(v); ++up)
            keeper = keeper->parent;
        btDbvtVolume change;
        Merge(leaf->volume, v, change);
        LogMoving(change);
        if (keeper && keeper->volume.Contain(v)) {
            leaf->volume = v;
            for (btDbvtNode* n = leaf->parent; n != keeper; n = n->parent)
                Merge(n->childs[0]->volume, n->childs[1]->volume, n->volume);
            return Keep(body);
        }
        moving_->update(leaf, v);
        ++treeUpdates_;
        Keep(body);
    } else {
        still_->update(body.leaf, v);
        ++stillStamp_;
        stillAdded_ = true;
        ++treeUpdates_;
    }
}

// Most queries come with nothing changed since the one before: that test alone is inline.
inline bool PhysicsSystem::InSync() const {
    return stale_.empty() && ChangedTransforms::Empty();
}
inline void PhysicsSystem::Sync() {
    if (!InSync()) SyncChanged();
}

void PhysicsSystem::SyncChanged() {
    for (ColliderBody* body : stale_) {
        body->stale = false;
        body->Refresh();
        Refit(*body);
    }
    stale_.clear();
    ChangedTransforms::Take([this](Transform& t) {
        for (auto* body = static_cast<ColliderBody*>(ChangedTransforms::Data(t)); body;
             body = body->nextOnTransform) {
            if (!body->Shift()) body->Refresh();
            // Most moves stay within the moving tree's margin.
            if (body->moving && body->Kept()) {
                ++stamp_;
                continue;
            }
            Refit(*body);
        }
    });
}

void PhysicsSystem::OnFrameEnd() {
    // A full rebuild allocates, so it runs only after colliders came.
    if (stillAdded_) {
        still_->optimizeTopDown();
        stillAdded_ = false;
    }
    // A pass puts one leaf in again where it fits best; while no leaf's box changed since
    // the last one, the tree is as the passes left it and a pass buys little.
    if (movingSeq_ != optimizedSeq_) {
        moving_->optimizeIncremental(1);
        optimizedSeq_ = movingSeq_;
    }
    ++epoch_;
}

bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float length, uint32_t mask, bool triggers,
                            RaycastHit& out) {
    Sync();
    const Segment segment(origin, direction);
    float best = length;
    ColliderBody* nearest = nullptr;
    Vec3 normal;
    auto test = [&](ColliderBody* body) {
        if (!Accepts(*body, mask, triggers)) return;
        float t;
        Vec3 n;
        if (!IntersectRay(body->world, origin, direction, best, t, n)) return;
        // Equal distances: the older collider wins, whatever the trees' order.
        if (nearest && t == best && body->order > nearest->order) return;
        best = t;
        nearest = body;
        normal = n;
    };
    const Vec3 end = origin + direction * length;
    if (region_.stamp == stamp_ && region_.Contains(origin) && region_.Contains(end)) {
        // Within the region of the last overlap query, nothing having moved since: its
        // candidates are every collider the segment can meet.
        for (ColliderBody* body : region_.bodies)
            if (segment.Entry(body->leaf->volume, best) >= 0) test(body);
        return Report(nearest, origin, direction, best, normal, out);
    }
    // Own walk of the trees, nearer boxes first: the segment shortens with each hit, which
    // prunes the rest.
    for (const btDbvt* tree : {still_.get(), moving_.get()}) {
        if (!tree->m_root || segment.Entry(tree->m_root->volume, best) < 0) continue;
        Pending* stack = pending_.data();
        int top = 0;
        stack[top++] = {tree->m_root, 0};
        while (top > 0) {
            const Pending p = stack[--top];
            if (p.entry > best) continue;
            if (p.node->isinternal()) {
                const btDbvtNode* a = p.node->childs[0];
                const btDbvtNode* b = p.node->childs[1];
                float ta = segment.Entry(a->volume, best), tb = segment.Entry(b->volume, best);
                if (ta > tb) {
                    std::swap(a, b);
                    std::swap(ta, tb);
                }
                if (tb >= 0) stack[top++] = {b, tb};
                if (ta >= 0) stack[top++] = {a, ta};  // the nearer one is popped first
                continue;
            }
            test(BodyOf(*p.node));
        }
    }
    return Report(nearest, origin, direction, best, normal, out);
}

void PhysicsSystem::BeginFan(Vec3 origin, uint32_t mask, bool triggers) {
    Sync();
    fanOrigin_ = origin;
    fanMask_ = mask;
    fanTriggers_ = triggers;
    fan_.clear();
    fanInRegion_ = region_.stamp == stamp_ && region_.Contains(origin);
    if (!fanInRegion_) return;
    // A collider the origin lies in or touches is never reported, whatever the direction;
    // one the query does not accept neither.
    for (ColliderBody* body : region_.bodies) {
        if (!Accepts(*body, mask, triggers)) continue;
        const RayStart start = StartOf(body->world, origin);
        if (start.inside) continue;
        const btDbvtVolume& box = body->leaf->volume;
        const Lanes o{origin.x, origin.y, origin.z, 0};
        fan_.push_back({Load(box.Mins()) - o, Load(box.Maxs()) - o, body, start});
    }
}

// The region's loop of Raycast, turned inside out: each collider against every ray in
// turn, four rays' box tests at once. Each ray still meets the colliders in the region's
// order with the distance its earlier ones left, so its answer is the lone one's.
void PhysicsSystem::CastFan(const Vec3* directions, const float* lengths, size_t count,
                            RaycastHit* const* hits, bool* found) {
    const Vec3 origin = fanOrigin_;
    // Per ray of the region: inverse direction as Segment makes it, best distance so far.
    alignas(16) float ix[kFanRays], iy[kFanRays], iz[kFanRays], best[kFanRays];
    ColliderBody* nearest[kFanRays];
    Vec3 normal[kFanRays];
    size_t ray[kFanRays];
    size_t m = 0;
    for (size_t k = 0; k < count; ++k) {
        found[k] = false;
        const Vec3 d = directions[k];
        const Vec3 end = origin + d * lengths[k];
        if (!fanInRegion_ || !region_.Contains(end)) {
            found[k] = Raycast(origin, d, lengths[k], fanMask_, fanTriggers_, *hits[k]);
            continue;
        }
        const Segment segment(origin, d);
        ix[m] = segment.inv[0];
        iy[m] = segment.inv[1];
        iz[m] = segment.inv[2];
        best[m] = lengths[k];
        nearest[m] = nullptr;
        ray[m++] = k;
    }
    // Padding rays end before they start: no box passes them.
    for (size_t g = m; g % 4 != 0; ++g) {
        ix[g] = iy[g] = iz[g] = 1;
        best[g] = -1;
    }
    const auto all = [](float v) { return Lanes{v, v, v, v}; };
    const Lanes zero = all(0);
    for (const FanCandidate& c : fan_) {
        const Lanes lx = all(c.low[0]), ly = all(c.low[1]), lz = all(c.low[2]);
        const Lanes hx = all(c.high[0]), hy = all(c.high[1]), hz = all(c.high[2]);
        for (size_t g = 0; g < m; g += 4) {
            Lanes inv, a, b;
            __builtin_memcpy(&inv, ix + g, sizeof inv);
            a = lx * inv, b = hx * inv;
            Lanes lo = a < b ? a : b, hi = a < b ? b : a;
            __builtin_memcpy(&inv, iy + g, sizeof inv);
            a = ly * inv, b = hy * inv;
            Lanes lo1 = a < b ? a : b, hi1 = a < b ? b : a;
            __builtin_memcpy(&inv, iz + g, sizeof inv);
            a = lz * inv, b = hz * inv;
            Lanes lo2 = a < b ? a : b, hi2 = a < b ? b : a;
            Lanes limit;
            __builtin_memcpy(&limit, best + g, sizeof limit);
            lo = lo < lo1 ? lo1 : lo;
            lo2 = lo2 < zero ? zero : lo2;
            lo = lo < lo2 ? lo2 : lo;
            hi = hi1 < hi ? hi1 : hi;
            hi2 = limit < hi2 ? limit : hi2;
            hi = hi2 < hi ? hi2 : hi;
            for (unsigned enters = LanesWhere(lo <= hi); enters; enters &= enters - 1) {
                const size_t r = g + size_t(__builtin_ctz(enters));
                const Vec3 d = directions[ray[r]];
                float t;
                Vec3 n;
                if (!IntersectRayFrom(c.body->world, c.start, d, best[r], t, n)) continue;
                // Equal distances: the older collider wins, whatever the trees' order.
                if (nearest[r] && t == best[r] && c.body->order > nearest[r]->order) continue;
                best[r] = t;
                nearest[r] = c.body;
                normal[r] = n;
            }
        }
    }
    for (size_t r = 0; r < m; ++r) {
        const size_t k = ray[r];
        found[k] = Report(nearest[r], origin, directions[k], best[r], normal[r], *hits[k]);
    }
}

bool PhysicsSystem::Report(ColliderBody* nearest, Vec3 origin, Vec3 direction, float best,
                           Vec3 normal, RaycastHit& out) {
    if (!nearest) return false;
    out.collider = &nearest->owner;
    out.transform = &nearest->owner.GetTransform();
    out.distance = best;
    out.point = origin + direction * best;
    out.normal = normal;
    return true;
}

namespace {

// The query's world box, touching distance added.
template <class Query>
btDbvtVolume Reach(const Query& query) {
    Bounds reach = query.Box();
    reach.extents += Vec3{kTouchTolerance, kTouchTolerance, kTouchTolerance};
    return Volume(reach);
}

// A sphere's box as Reach makes it from the sphere's Bounds, the corners in one go each.
btDbvtVolume SphereReach(Vec3 c, float radius) {
    const float e = radius + kTouchTolerance;
    const Lanes center{c.x, c.y, c.z, 0}, extents{e, e, e, 0};
    const Lanes lo = center - extents, hi = center + extents;
    btVector3 mins, maxs;
    __builtin_memcpy(mins.m_floats, &lo, sizeof lo);
    __builtin_memcpy(maxs.m_floats, &hi, sizeof hi);
    return btDbvtVolume::FromMM(mins, maxs);
}

}  // namespace

// The pair's place holding `volume`'s candidates, if one does.
PhysicsSystem::StillCandidates* PhysicsSystem::KeptFor(const btDbvtVolume& volume) {
    StillCandidates* pair = &stillCache_[Slot(volume)];
    StillCandidates* kept = nullptr;
    for (int i = 0; i < 2; ++i)
        if (pair[i].stamp == stillStamp_ && SameBox(pair[i].box, volume)) kept = &pair[i];
    return kept;
}

template <class Query, class Visit>
void PhysicsSystem::ForEachTouching(Query& query, uint32_t mask, bool triggers, Visit visit) {
    Sync();
    const btDbvtVolume volume = Reach(query);
    Gather(volume, KeptFor(volume));
    for (ColliderBody* body : region_.bodies)
        if (Accepts(*body, mask, triggers) && Touching(query.Shape(), body->world) && !visit(*body))
            return;
}

void PhysicsSystem::Gather(const btDbvtVolume& volume, StillCandidates* kept) {
    const btVector3 &lo = volume.Mins(), &hi = volume.Maxs();
    const auto same = [&](const Region& r) {
        return r.stamp == stamp_ && r.lo.x == lo.x() && r.lo.y == lo.y() && r.lo.z == lo.z() &&
               r.hi.x == hi.x() && r.hi.y == hi.y() && r.hi.z == hi.z();
    };
    if (same(region_)) return;
    for (Region& r : recent_)
        if (same(r)) {
            std::swap(region_, r);
            return;
        }
    if (region_.stamp == stamp_) {
        std::swap(region_, recent_[recentNext_]);
        recentNext_ = (recentNext_ + 1) % kRecentRegions;
    }
    // Every collider whose tree box meets the query's box is kept as the region's
    // candidates: rays cast within the region next (a radar's, after its pre-test) test
    // those alone instead of walking the trees again.
    region_.bodies.clear();
    // Two places a box may be kept in. A box is kept when it comes again in a later frame
    // as one of the last two boxes its pair did not keep (a moving query's box never does),
    // in the place of the pair used longer ago.
    ++queries_;
    if (kept) {
        kept->used = queries_;
        region_.bodies.insert(region_.bodies.end(), kept->bodies, kept->bodies + kept->count);
    } else {
        StillNear(volume);
        StillCandidates* pair = &stillCache_[Slot(volume)];
        // Two boxes asked every frame that meet in one pair are both kept.
        StillCandidates* seen = nullptr;
        for (int i = 0; i < 2; ++i)
            if (SameBox(pair[i].seen, volume)) seen = &pair[i];
        const bool again = seen && seen->seenEpoch < epoch_;
        if (!seen) {
            seen = &pair[pair[0].seenUsed <= pair[1].seenUsed ? 0 : 1];
            seen->seen = volume;
            seen->seenEpoch = epoch_;
        }
        seen->seenUsed = queries_;
        if (again && region_.bodies.size() <= size_t(kCachedCandidates)) {
            kept = &pair[pair[0].used <= pair[1].used ? 0 : 1];
            kept->box = volume;
            kept->stamp = stillStamp_;
            kept->used = queries_;
            kept->count = int(region_.bodies.size());
            kept->movingCount = -1;
            std::copy(region_.bodies.begin(), region_.bodies.end(), kept->bodies);
        }
    }
    if (kept && MovingKept(*kept, volume)) {
        region_.bodies.insert(region_.bodies.end(), kept->moving, kept->moving + kept->movingCount);
    } else {
        const size_t still = region_.bodies.size();
        Leaves(moving_->m_root, volume, region_.bodies);
        const size_t found = region_.bodies.size() - still;
        if (kept && found <= size_t(kCachedCandidates)) {
            kept->movingCount = int(found);
            kept->movingSeq = movingSeq_;
            std::copy(region_.bodies.begin() + ptrdiff_t(still), region_.bodies.end(),
                      kept->moving);
        } else if (kept) {
            kept->movingCount = -1;
        }
    }
    region_.lo = {lo.x(), lo.y(), lo.z()};
    region_.hi = {hi.x(), hi.y(), hi.z()};
    region_.stamp = stamp_;
}

void PhysicsSystem::StillNear(const btDbvtVolume& volume) {
    Nearby* near = nullptr;
    for (size_t i = 0; i < kNearby; ++i)
        if (nearby_[i].stamp == stillStamp_ && nearby_[i].box.Contain(volume)) near = &nearby_[i];
    if (!near) {
        near = &nearby_[0];
        for (size_t i = 1; i < kNearby; ++i)
            if (nearby_[i].used < near->used) near = &nearby_[i];
        near->box = volume;
        near->box.Expand(btVector3(kNearbyMargin, kNearbyMargin, kNearbyMargin));
        near->stamp = stillStamp_;
        near->bodies.clear();
        Leaves(still_->m_root, near->box, near->bodies);
        near->boxes.clear();
        for (ColliderBody* body : near->bodies)
            near->boxes.push_back(body->leaf->volume);
    }
    near->used = queries_;
    const size_t count = near->bodies.size();
    for (size_t i = 0; i < count; ++i)
        if (Meets(near->boxes[i], volume)) region_.bodies.push_back(near->bodies[i]);
}

void PhysicsSystem::Leaves(const btDbvtNode* root, const btDbvtAabbMm& volume,
                           std::vector<ColliderBody*>& out) {
    if (!root || !Meets(root->volume, volume)) return;
    Pending* stack = pending_.data();
    int top = 0;
    stack[top++] = {root, 0};
    while (top > 0) {
        const btDbvtNode* node = stack[--top].node;
        if (node->isleaf()) {
            out.push_back(BodyOf(*node));
            continue;
        }
        // A child is tested before it goes on the stack: a miss costs no push and pop. The
        // second child is still taken first.
        for (const btDbvtNode* child : node->childs)
            if (Meets(child->volume, volume)) stack[top++] = {child, 0};
    }
}

WorldShape PhysicsSystem::BoxQuery(Vec3 center, Vec3 h, Quaternion q) {
    WorldShape w;
    w.kind = WorldShape::Kind::Box;
    w.center = center;
    w.SetRotation(q);
    w.halfExtents = {std::abs(h.x), std::abs(h.y), std::abs(h.z)};
    return w;
}

namespace {

// A box query's shape is made first: its world box comes from it.
struct BoxShape {
    const WorldShape& shape;
    Bounds Box() const { return WorldBounds(shape); }
    const WorldShape& Shape() const { return shape; }
};

// A sphere's world box needs no shape, and most overlap queries (a coin's, every frame)
// accept no candidate: the shape is made for the first one that is.
class LazySphere {
  public:
    LazySphere(Vec3 center, float radius) : center_(center), radius_(radius) {}
    Bounds Box() const { return {center_, {radius_, radius_, radius_}}; }
    const WorldShape& Shape() {
        if (!shape_) {
            WorldShape& w = shape_.emplace();
            w.kind = WorldShape::Kind::Sphere;
            w.center = center_;
            w.radius = radius_;
        }
        return *shape_;
    }

  private:
    Vec3 center_;
    float radius_;
    std::optional<WorldShape> shape_;
};

}  // namespace

template <class Query>
bool PhysicsSystem::AnyTouching(Query& query, uint32_t mask, bool triggers) {
    bool any = false;
    ForEachTouching(query, mask, triggers, [&](ColliderBody&) {
        any = true;
        return false;
    });
    return any;
}

bool PhysicsSystem::CheckBox(Vec3 center, Vec3 halfExtents, Quaternion q, uint32_t mask,
                             bool triggers) {
    const WorldShape shape = BoxQuery(center, halfExtents, q);
    BoxShape query{shape};
    return AnyTouching(query, mask, triggers);
}

bool PhysicsSystem::CheckSphere(Vec3 center, float radius, uint32_t mask, bool triggers) {
    if (radius < 0) return false;
    LazySphere query(center, radius);
    return AnyTouching(query, mask, triggers);
}

// Appends the accepted colliders among `bodies` that touch the sphere to found_.
inline void PhysicsSystem::TakeTouching(ColliderBody* const* bodies, int count, Vec3 center,
                                        float radius, uint32_t mask, bool triggers) {
    for (int i = 0; i < count; ++i) {
        ColliderBody* body = bodies[i];
        if (Accepts(*body, mask, triggers) && SphereTouching(center, radius, body->world))
            found_.push_back(body);
    }
}

// The same from a query's kept candidates, still and moving.
inline void PhysicsSystem::TakeKept(const StillCandidates& kept, Vec3 center, float radius,
                                    uint32_t mask, bool triggers) {
    TakeTouching(kept.bodies, kept.count, center, radius, mask, triggers);
    TakeTouching(kept.moving, kept.movingCount, center, radius, mask, triggers);
}

inline size_t PhysicsSystem::SortFound() {
    // Insertion sort: few results, no allocation.
    for (size_t i = 1; i < found_.size(); ++i)
        for (size_t j = i; j > 0 && found_[j - 1]->order > found_[j]->order; --j)
            std::swap(found_[j - 1], found_[j]);
    return found_.size();
}

// A sphere asked about the same place as in an earlier frame, with no moving collider's box
// change meeting it since (a coin's), is answered from the kept candidates alone. The
// region is left as it was (it holds for its own box): no rays follow such a query.
inline size_t PhysicsSystem::Spheres(Vec3 center, float radius, uint32_t mask, bool triggers) {
    found_.clear();
    if (radius < 0) return 0;
    Sync();
    const btDbvtVolume volume = SphereReach(center, radius);
    StillCandidates* kept = KeptFor(volume);
    if (kept && MovingKept(*kept, volume)) {
        kept->used = ++queries_;
        TakeKept(*kept, center, radius, mask, triggers);
    } else {
        Gather(volume, kept);
        TakeTouching(region_.bodies.data(), int(region_.bodies.size()), center, radius, mask,
                     triggers);
    }
    return SortFound();
}

size_t PhysicsSystem::OverlapSphere(Vec3 center, float radius, uint32_t mask, bool triggers) {
    return Spheres(center, radius, mask, triggers);
}

int PhysicsSystem::CopyFound(Collider** results, int capacity) const {
    const int count = int(std::min(found_.size(), size_t(capacity)));
    for (int i = 0; i < count; ++i)
        results[i] = &found_[size_t(i)]->owner;
    return count;
}

int PhysicsSystem::SphereList(Vec3 center, float radius, uint32_t mask, bool triggers,
                              Collider** results, int capacity) {
    Spheres(center, radius, mask, triggers);
    return CopyFound(results, capacity);
}

int PhysicsSystem::KeptList(const StillCandidates& kept, Vec3 center, float radius, uint32_t mask,
                            bool triggers, Collider** results, int capacity) {
    TakeKept(kept, center, radius, mask, triggers);
    SortFound();
    return CopyFound(results, capacity);
}

// The kept answer as Spheres finds it, with every call on the way (a sync, the candidates'
// tests, the general way) a last one: a probe that finds no candidate near, as most do in
// most frames, saves no register.
int PhysicsSystem::OverlapSphere(Vec3 center, float radius, uint32_t mask, bool triggers,
                                 Collider** results, int capacity) {
    if (radius < 0 || !InSync())
        return SphereList(center, radius, mask, triggers, results, capacity);
    const btDbvtVolume volume = SphereReach(center, radius);
    StillCandidates* kept = KeptFor(volume);
    if (!kept || !MovingKept(*kept, volume))
        return SphereList(center, radius, mask, triggers, results, capacity);
    found_.clear();
    kept->used = ++queries_;
    if (kept->count == 0 && kept->movingCount == 0) return 0;
    return KeptList(*kept, center, radius, mask, triggers, results, capacity);
}

}  // namespace Engine
