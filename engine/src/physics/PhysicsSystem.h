#pragma once
// The one collision world of the process: every enabled collider of every loaded scene.
// Collision only (no dynamics). Colliders sit in two bounding-volume trees: the still tree
// holds exact boxes of colliders that have not moved since the frame they came, the moving
// tree holds boxes grown by a margin and stretched ahead along the last move, so a small
// move, or a steady walk for a while, costs no tree update. Before a query only the
// colliders whose transforms changed since the last query are refreshed (the transforms
// list themselves and lead to their first collider, the others following nextOnTransform);
// layers are read from the objects at query time.
// Bullet stays out of this header: engine tests include it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Physics.h"
#include "engine/Runtime.h"
#include "physics/WorldShape.h"

struct btDbvt;
struct btDbvtNode;
struct btDbvtAabbMm;
typedef btDbvtAabbMm btDbvtVolume;

namespace Engine {

class Transform;
struct ColliderBody;

class PhysicsSystem final : public Subsystem {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The system the runtime holds, or null before it made one: found without the runtime's
    // lookup, whose slow path costs every overlap query its registers.
    static PhysicsSystem* Current() { return current_; }

    void Add(ColliderBody& body);
    void Remove(ColliderBody& body);
    // A dimension of a registered collider changed: refresh it before the next query.
    void Invalidate(ColliderBody& body);
    size_t ColliderCount() const { return bodies_.size(); }
    // Colliders in the moving tree (they moved after the frame they came in).
    size_t MovingCount() const;
    // Tree updates since start: a collider's box left its margin, or it changed trees.
    uint64_t TreeUpdates() const { return treeUpdates_; }

    // Keeps the trees tight: the still tree is rebuilt after colliders came, the moving
    // tree refined a little after its leaves changed.
    void OnFrameEnd() override;

    bool queriesHitTriggers = true;

    // `direction` has unit length.
    bool Raycast(Vec3 origin, Vec3 direction, float length, uint32_t mask, bool triggers,
                 RaycastHit& hit);
    // Rays from one origin with one mask, each answered as Raycast answers it alone: after
    // BeginFan, CastFan for the rays in groups, with no change in between.
    static constexpr size_t kFanRays = 16;  // rays in one CastFan at most
    void BeginFan(Vec3 origin, uint32_t mask, bool triggers);
    // directions[i] of unit length, lengths[i] > 0, i < count; found[i] says whether *hits[i]
    // was written.
    void CastFan(const Vec3* directions, const float* lengths, size_t count,
                 RaycastHit* const* hits, bool* found);
    bool CheckBox(Vec3 center, Vec3 halfExtents, Quaternion orientation, uint32_t mask,
                  bool triggers);
    bool CheckSphere(Vec3 center, float radius, uint32_t mask, bool triggers);
    // Every overlapping collider into found(), sorted by creation order; returns the count.
    size_t OverlapSphere(Vec3 center, float radius, uint32_t mask, bool triggers);
    // As the one above, then the first `capacity` (> 0) owners of found() into `results`;
    // returns how many.
    int OverlapSphere(Vec3 center, float radius, uint32_t mask, bool triggers, Collider** results,
                      int capacity);
    const std::vector<ColliderBody*>& Found() const { return found_; }

    // Heap blocks taken for the backend since start (all systems of the process); blocks it
    // gets back from the kept spares are not counted.
    static uint64_t BackendAllocations();

    // How far a moving collider's tree box reaches beyond its shape.
    static constexpr float kMovingMargin = 0.2f;
    // How far at most it reaches further ahead along the collider's last move.
    static constexpr float kMovingReach = 1.0f;

  private:
    static inline PhysicsSystem* current_ = nullptr;
    bool InSync() const;
    void Sync();
    [[gnu::noinline]] void SyncChanged();
    void Refit(ColliderBody& body);
    // Takes the range of centres that keeps a moving collider within its leaf's box.
    void Keep(ColliderBody& body);
    void Insert(ColliderBody& body, bool moving);
    void Unlink(ColliderBody& body);
    // Calls `visit(body)` for each accepted collider touching the query shape until it
    // returns false. `query` gives the shape's world box (Box()) and the shape itself
    // (Shape()), the latter asked for only when a candidate is accepted.
    template <class Query, class Visit>
    void ForEachTouching(Query& query, uint32_t mask, bool triggers, Visit visit);
    template <class Query>
    bool AnyTouching(Query& query, uint32_t mask, bool triggers);
    struct StillCandidates;
    size_t Spheres(Vec3 center, float radius, uint32_t mask, bool triggers);
    void TakeTouching(ColliderBody* const* bodies, int count, Vec3 center, float radius,
                      uint32_t mask, bool triggers);
    void TakeKept(const StillCandidates& kept, Vec3 center, float radius, uint32_t mask,
                  bool triggers);
    size_t SortFound();
    // The first `capacity` owners of found() into `results`; returns how many.
    int CopyFound(Collider** results, int capacity) const;
    [[gnu::noinline]] int SphereList(Vec3 center, float radius, uint32_t mask, bool triggers,
                                     Collider** results, int capacity);
    [[gnu::noinline]] int KeptList(const StillCandidates& kept, Vec3 center, float radius,
                                   uint32_t mask, bool triggers, Collider** results, int capacity);
    // The place keeping the still candidates of the query whose box is `box`, if any.
    StillCandidates* KeptFor(const btDbvtVolume& box);
    // Makes the region of the query whose box is `box`; `kept` is KeptFor(box).
    [[gnu::noinline]] void Gather(const btDbvtVolume& box, StillCandidates* kept);
    static bool Report(ColliderBody* nearest, Vec3 origin, Vec3 direction, float distance,
                       Vec3 normal, RaycastHit& out);
    static WorldShape BoxQuery(Vec3 center, Vec3 halfExtents, Quaternion orientation);

    std::unique_ptr<btDbvt> still_;
    std::unique_ptr<btDbvt> moving_;
    std::vector<ColliderBody*> bodies_;
    std::vector<ColliderBody*> stale_;
    uint64_t epoch_ = 1;       // frames ended
    bool stillAdded_ = false;  // the still tree took colliders since its last rebuild
    uint64_t treeUpdates_ = 0;
    uint64_t stamp_ = 1;  // grows whenever a collider's shape or tree box changes
    // The colliders whose tree boxes met an overlap query's box (the last one that gathered
    // them: a sphere list answered from kept candidates does not), while stamp_ holds.
    struct Region {
        Vec3 lo, hi;  // the query's box, touching distance added
        // As Bounds::Contains.
        bool Contains(Vec3 p) const {
            return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
                   p.z <= hi.z;
        }
        std::vector<ColliderBody*> bodies;  // capacity kept >= bodies_.size()
        uint64_t stamp = 0;
    } region_;
    // The regions made before it, while stamp_ holds: queries asking about one box twice
    // in a frame, among others (a radar's mesh and its victim test, with other masks),
    // gather once.
    static constexpr size_t kRecentRegions = 2;
    Region recent_[kRecentRegions];
    size_t recentNext_ = 0;
    std::vector<ColliderBody*> found_;  // capacity kept >= bodies_.size()
    // The still tree's candidates of recent overlap queries, by the query's box: a collider
    // asking about the same place every frame (a coin, a trigger) walks the moving tree
    // alone. Good while stillStamp_ holds, which grows with every change of the still tree.
    std::unique_ptr<StillCandidates[]> stillCache_;
    uint64_t stillStamp_ = 1;
    // The boxes, old and new together, of the last changes of moving leaves; movingSeq_
    // counts them all.
    std::unique_ptr<btDbvtVolume[]> movingLog_;
    uint64_t movingSeq_ = 0;
    uint64_t optimizedSeq_ = 0;  // movingSeq_ at the moving tree's last refining pass
    void LogMoving(const btDbvtVolume& box);
    bool MovingKept(StillCandidates& kept, const btDbvtVolume& box);
    uint64_t queries_ = 0;  // overlap queries made
    // Appends the leaves under `root` whose boxes meet `box` to `out`.
    void Leaves(const btDbvtNode* root, const btDbvtAabbMm& box, std::vector<ColliderBody*>& out);
    // The still tree's candidates around a query that moves a little from frame to frame (a
    // radar's box): gathered once for a larger box, then sifted by each query's box within
    // it while the still tree holds.
    struct Nearby;
    static constexpr size_t kNearby = 4;
    std::unique_ptr<Nearby[]> nearby_;
    // Appends the still tree's candidates for `box` to region_.bodies.
    void StillNear(const btDbvtVolume& box);
    struct Pending {
        const btDbvtNode* node;
        float entry;  // where the segment enters its box
    };
    std::vector<Pending> pending_;  // tree walks, reused
    // The fan's origin and query, and the region's colliders a ray from the origin may
    // report (accepted, the origin outside them), in the region's order.
    struct FanCandidate;
    std::vector<FanCandidate> fan_;  // capacity kept >= bodies_.size()
    Vec3 fanOrigin_;
    uint32_t fanMask_ = 0;
    bool fanTriggers_ = false;
    bool fanInRegion_ = false;
};

}  // namespace Engine
