#include "nav/Walker.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace Engine::Nav {
using WalkerMath::At;
using WalkerMath::Ground;

Walker::Walker() {
    path_.resize(kMaxPath);
}

void Walker::Place(const NearestPoint& at) {
    position_ = at.point;
    poly_ = at.ref;
    Drop();
}

void Walker::Request(const NearestPoint& target) {
    target_ = target;
    pending_ = true;
}

void Walker::Drop() {
    headingFor_ = -1;
    pending_ = false;
    hasPath_ = false;
    stretch_ = false;
    pathCount_ = 0;
    cornerCount_ = next_ = 0;
    remaining_ = 0;
    speed_ = 0;
    velocity_ = {};
}

dtPolyRef Walker::CurrentPoly(SceneNavMesh& mesh) {
    if (poly_) return poly_;
    NearestPoint near;
    if (mesh.FindNearestWithin(position_, 0.5f, near)) poly_ = near.ref;
    return poly_;
}

float Walker::String(SceneNavMesh& mesh, int first, Vec3 from) {
    const float* points = nullptr;
    const dtPolyRef* polys = nullptr;
    const unsigned char* flags = nullptr;
    const int n = mesh.StraightPath(from, end_, path_.data() + first, pathCount_ - first, points,
                                    polys, flags);
    next_ = 0;
    cornerCount_ = 0;
    cornersEnd_ = true;
    headingFor_ = -1;
    if (n <= 0) return -1;
    float length = 0;
    for (int i = 1; i < n; ++i)
        length += Ground(At(points + (i - 1) * 3), At(points + i * 3));
    // The pull stopped short of the end only when its buffer was full: the rest is at least
    // the straight way on.
    const bool complete = (flags[n - 1] & DT_STRAIGHTPATH_END) != 0;
    if (!complete) length += Ground(At(points + (n - 1) * 3), end_);
    // The first point is `from` itself.
    cornerCount_ = std::min(n - 1, kCorners);
    for (int i = 0; i < cornerCount_; ++i) {
        std::copy_n(points + (i + 1) * 3, 3, &corners_[size_t(i) * 3]);
        cornerPolys_[size_t(i)] = polys[i + 1];
    }
    cornersEnd_ = complete && n - 1 <= kCorners;
    return length;
}

void Walker::Plan(SceneNavMesh& mesh) {
    pending_ = false;
    hasPath_ = false;
    const dtPolyRef start = CurrentPoly(mesh);
    if (!start) return;
    const dtStatus status =
        mesh.FindPath(start, position_, target_, path_.data(), pathCount_, kMaxPath);
    if (dtStatusFailed(status) || pathCount_ == 0) return;
    const bool reached = path_[size_t(pathCount_ - 1)] == target_.ref;
    end_ =
        reached ? target_.point : mesh.ClosestPoint(path_[size_t(pathCount_ - 1)], target_.point);
    // Short of the target for the search's own limits, the walk goes on from the end;
    // short of it because nothing leads there, the end is the nearest reachable point.
    stretch_ = !reached && (status & (DT_OUT_OF_NODES | DT_BUFFER_TOO_SMALL)) != 0;
    remaining_ = String(mesh, 0, position_);
    if (remaining_ < 0) return;
    if (stretch_) remaining_ += Ground(end_, target_.point);
    hasPath_ = true;
}

Vec3 Walker::Slide(SceneNavMesh& mesh, Vec3 to) {
    const dtPolyRef start = CurrentPoly(mesh);
    if (!start) return position_;
    NearestPoint from;
    from.ref = start;
    from.point = position_;
    dtPolyRef ended = start;
    position_ = mesh.MoveAlongSurface(from, to, &ended);
    poly_ = ended;
    headingFor_ = -1;
    if (hasPath_ || pending_) Plan(mesh);
    return position_;
}

}  // namespace Engine::Nav
