#pragma once
// An agent that keeps clear of nobody follows its planned path on its own, with no crowd
// slot: the path is searched once when a destination is asked for, pulled tight into
// corners, and walked by distance each frame, so a frame costs a few arithmetic steps. The
// stored corners are strung again from the path when they run out, and a path longer than
// one search reaches is walked in stretches, each planned on from the end of the last.

#include <array>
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

}  // namespace Engine::Nav
