#pragma once
// An agent that keeps clear of nobody follows its planned path on its own, with no crowd
// slot: the path is searched once when a destination is asked for, pulled tight into
// corners, and walked by distance each frame, so a frame costs a few arithmetic steps. The
// stored corners are strung again from the path when they run out, and a path longer than
// one search reaches is walked in stretches, each planned on from the end of the last.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/Math.h"
#include "nav/SceneNavMesh.h"

namespace Engine::Nav {

struct Motion {
    float speed = 0;
    float acceleration = 0;
    bool stopped = false;
};

class Walker {
  public:
    Walker();

    // Stands on the mesh point `at`, with no path.
    void Place(const NearestPoint& at);
    // Asks for a path to the mesh point `target`; the next Update plans it.
    void Request(const NearestPoint& target);
    // No path; stands still at once.
    void Drop();
    // Moves over the surface toward `to` as if walked there, stopping at the mesh's edge; a
    // path under way is planned again from there at once. Returns where it ends up.
    Vec3 Slide(SceneNavMesh& mesh, Vec3 to);
    // One frame: plans a requested path, then walks along it.
    void Update(SceneNavMesh& mesh, const Motion& motion, float dt);

    Vec3 Position() const { return position_; }
    Vec3 Velocity() const { return velocity_; }
    // The way it walks, unit length: the same from frame to frame along a straight stretch.
    Vec3 Direction() const { return direction_; }
    // Grows whenever Direction changes.
    uint32_t Turns() const { return turns_; }
    bool Pending() const { return pending_; }
    bool HasPath() const { return hasPath_; }
    // Along the path to its end (the reachable point nearest the target); beyond the end of a
    // stretch, the straight distance on to the target.
    float Remaining() const { return remaining_; }

  private:
    static constexpr int kMaxPath = 256;  // polygons one search may return
    static constexpr int kCorners = 16;   // corners kept at a time

    void Plan(SceneNavMesh& mesh);
    // Corners from `from` along path_[first..]; returns the length of the whole pull.
    float String(SceneNavMesh& mesh, int first, Vec3 from);
    dtPolyRef CurrentPoly(SceneNavMesh& mesh);

    Vec3 position_;
    dtPolyRef poly_ = 0;  // under position_, when known (found again after walking)
    Vec3 velocity_;
    Vec3 direction_;
    float speed_ = 0;
    int headingFor_ = -1;  // the corner direction_ leads to; -1 when it is to be found again
    uint32_t turns_ = 1;

    bool pending_ = false;
    bool hasPath_ = false;
    bool stretch_ = false;  // the path stops short of the target only for the search's limits
    NearestPoint target_;
    Vec3 end_;  // where the path ends
    std::vector<dtPolyRef> path_;
    int pathCount_ = 0;
    std::array<float, kCorners * 3> corners_{};
    std::array<dtPolyRef, kCorners> cornerPolys_{};
    int cornerCount_ = 0;
    int next_ = 0;             // the corner being walked to
    bool cornersEnd_ = false;  // the last corner is the path's end
    float remaining_ = 0;
};

namespace WalkerMath {
inline float Ground(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
inline Vec3 At(const float* p) {
    return {p[0], p[1], p[2]};
}
}  // namespace WalkerMath

// The step runs for every walking agent in every frame: inline, so that the frame loop
// keeps it in one piece with the transform write.
inline void Walker::Update(SceneNavMesh& mesh, const Motion& m, float dt) {
    if (pending_) Plan(mesh);
    if (!hasPath_ || !(dt > 0)) {
        if (!hasPath_) speed_ = 0, velocity_ = {};
        return;
    }
    // Brake only as hard as the acceleration needs to stop at the end, and never past it.
    const float a = std::max(0.0f, m.acceleration);
    const float toEnd = remaining_;
    const float wanted =
        m.stopped ? 0.0f : std::min({m.speed, std::sqrt(2 * a * toEnd), toEnd / dt});
    speed_ =
        speed_ < wanted ? std::min(wanted, speed_ + a * dt) : std::max(wanted, speed_ - a * dt);

    float step = speed_ * dt, walked = 0;
    bool aimed = false;  // some corner lay ahead: the walk has a direction
    while (step > 0 && next_ < cornerCount_) {
        const Vec3 corner = WalkerMath::At(&corners_[size_t(next_) * 3]);
        const float length = WalkerMath::Ground(position_, corner);
        // The way to a corner is found once: walking straight at it, it stays the same, and
        // so does the heading it gives.
        if (headingFor_ != next_ && length > 0) {
            const Vec3 d = (corner - position_) / length;
            direction_ = Vec3{d.x, 0, d.z};
            headingFor_ = next_;
            ++turns_;
        }
        aimed = aimed || length > 0;
        if (length <= step) {
            position_ = corner;
            step -= length;
            walked += length;
            poly_ = 0;
            if (++next_ == cornerCount_ && !cornersEnd_) {
                // The stored corners are used up: string the rest from here.
                int first = pathCount_ - 1;
                const dtPolyRef at = cornerPolys_[size_t(next_ - 1)];
                for (int i = 0; i < pathCount_; ++i)
                    if (path_[size_t(i)] == at) {
                        first = i;
                        break;
                    }
                // A pull that fails ends the walk here.
                if (String(mesh, first, position_) < 0) remaining_ = walked = 0, step = 0;
            }
        } else {
            position_ = position_ + (corner - position_) * (step / length);
            walked += step;
            step = 0;
            poly_ = 0;
        }
    }
    remaining_ = std::max(0.0f, remaining_ - walked);
    velocity_ = aimed ? direction_ * speed_ : Vec3{};
    if (walked == 0 && next_ >= cornerCount_) velocity_ = {};
    // The end of a stretch: plan on toward the target from here.
    if (stretch_ && next_ >= cornerCount_ && cornersEnd_) {
        pending_ = true;
        Plan(mesh);
    }
}

}  // namespace Engine::Nav
