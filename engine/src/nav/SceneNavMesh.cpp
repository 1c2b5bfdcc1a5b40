#include "nav/SceneNavMesh.h"

#include <cfloat>
#include <cmath>

#include "nav/NavMeshBuilder.h"

namespace Engine::Nav {

std::unique_ptr<SceneNavMesh> SceneNavMesh::Bake(const NavMeshBakeInput& input,
                                                 std::string_view owner) {
    std::unique_ptr<SceneNavMesh> m(new SceneNavMesh());
    m->mesh_ = BuildNavMesh(input, owner);
    m->query_.reset(dtAllocNavMeshQuery());
    m->quickQuery_.reset(dtAllocNavMeshQuery());
    if (!m->query_ || dtStatusFailed(m->query_->init(m->mesh_.get(), kMaxNodes)) ||
        !m->quickQuery_ || dtStatusFailed(m->quickQuery_->init(m->mesh_.get(), kQuickNodes)))
        throw NavMeshBakeError("Nav mesh bake of scene \"" + std::string(owner) +
                               "\": the query object could not be set up");
    m->filter_.setIncludeFlags(kWalkableFlag);
    m->filter_.setExcludeFlags(0);
    m->agentRadius_ = input.agentRadius;
    m->agentHeight_ = input.agentHeight;
    m->cellSize_ = input.cellSize;
    return m;
}

Vec3 SceneNavMesh::Extents(float horizontal) const {
    return {horizontal, std::max(horizontal, agentHeight_), horizontal};
}

uint64_t SceneNavMesh::nearestSearches_ = 0;

bool SceneNavMesh::FindNearest(Vec3 p, Vec3 ext, NearestPoint& out) const {
    ++nearestSearches_;
    return Nearest(p, ext, out);
}

bool SceneNavMesh::FindNearestWithin(Vec3 p, float horizontal, NearestPoint& out) const {
    ++nearestSearches_;
    const Vec3 ext = Extents(horizontal);
    // The close box differs from the wide one only across: a polygon that only the wide box
    // meets lies wholly beside the close one, not under p, so Detour measures it by its
    // plain distance, at least kCloseSearch. A point found closer than that measures less
    // (a polygon under p counts its height above the climb, never more than the distance),
    // so the wide search would choose it too, being the first of the least in the same
    // order of polygons. Most points asked about lie on the mesh (an agent's own place, most
    // destinations): the smaller the box, the fewer polygons it meets, each measured anew.
    constexpr float kCloseSearch = 0.25f;
    if (horizontal > kCloseSearch) {
        NearestPoint close;
        if (Nearest(p, {kCloseSearch, ext.y, kCloseSearch}, close) &&
            (close.point - p).SqrLength() < kCloseSearch * kCloseSearch) {
            out = close;
            return true;
        }
    }
    return Nearest(p, ext, out);
}

bool SceneNavMesh::Nearest(Vec3 p, Vec3 ext, NearestPoint& out) const {
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &ext.x, &filter_, &ref, nearest)) || !ref)
        return false;
    // Detour clamps the search box into the tile's height range, so a box wholly above or
    // below the mesh still finds polygons: keep only what is inside the box.
    if (std::fabs(nearest[1] - p.y) > ext.y) return false;
    out.ref = ref;
    out.point = {nearest[0], nearest[1], nearest[2]};
    out.horizontalDistance = std::hypot(nearest[0] - p.x, nearest[2] - p.z);
    return true;
}

bool SceneNavMesh::Raycast(const NearestPoint& start, Vec3 to, float& t, Vec3& normal) {
    dtRaycastHit hit{};
    hit.path = visited_.data();
    hit.maxPath = kMaxVisited;
    Vec3 end{to.x, start.point.y, to.z};
    query_->raycast(start.ref, &start.point.x, &end.x, &filter_, 0, &hit);
    if (hit.t == FLT_MAX) return false;
    t = hit.t;
    normal = {hit.hitNormal[0], hit.hitNormal[1], hit.hitNormal[2]};
    return true;
}

Vec3 SceneNavMesh::MoveAlongSurface(const NearestPoint& start, Vec3 to, dtPolyRef* endPoly) {
    Vec3 end{to.x, start.point.y, to.z};
    float result[3];
    int count = 0;
    if (endPoly) *endPoly = start.ref;
    if (dtStatusFailed(query_->moveAlongSurface(start.ref, &start.point.x, &end.x, &filter_, result,
                                                visited_.data(), &count, kMaxVisited)))
        return start.point;
    if (endPoly && count > 0) *endPoly = visited_[size_t(count - 1)];
    // The walk keeps the start's height; the surface may lie a little above or below there.
    float h = result[1];
    if (endPoly && dtStatusSucceed(query_->getPolyHeight(*endPoly, result, &h))) result[1] = h;
    return {result[0], result[1], result[2]};
}

dtStatus SceneNavMesh::FindPath(dtPolyRef startPoly, Vec3 start, const NearestPoint& end,
                                dtPolyRef* path, int& count, int maxPath) {
    // A search that never runs out of nodes opens the same nodes in the same order whatever
    // the pool's size, so the small pool's answer is the large one's; one that ran out is
    // searched again with the whole budget.
    count = 0;
    const dtStatus quick = quickQuery_->findPath(startPoly, end.ref, &start.x, &end.point.x,
                                                 &filter_, path, &count, maxPath);
    if (!(quick & DT_OUT_OF_NODES)) return quick;
    count = 0;
    return query_->findPath(startPoly, end.ref, &start.x, &end.point.x, &filter_, path, &count,
                            maxPath);
}

int SceneNavMesh::StraightPath(Vec3 from, Vec3 to, const dtPolyRef* path, int count,
                               const float*& points, const dtPolyRef*& polys,
                               const unsigned char*& flags) {
    int n = 0;
    query_->findStraightPath(&from.x, &to.x, path, count, straightPoints_.data(),
                             straightFlags_.data(), straightPolys_.data(), &n, kMaxStraight);
    points = straightPoints_.data();
    polys = straightPolys_.data();
    flags = straightFlags_.data();
    return n;
}

Vec3 SceneNavMesh::ClosestPoint(dtPolyRef poly, Vec3 p) const {
    float out[3] = {p.x, p.y, p.z};
    query_->closestPointOnPoly(poly, &p.x, out, nullptr);
    return {out[0], out[1], out[2]};
}

void SceneNavMesh::AppendTriangulation(NavMeshTriangulation& out) const {
    const dtNavMesh& mesh = *mesh_;
    for (int ti = 0; ti < mesh.getMaxTiles(); ++ti) {
        const dtMeshTile* tile = mesh.getTile(ti);
        if (!tile || !tile->header) continue;
        const int polyBase = int(out.vertices.size());
        for (int i = 0; i < tile->header->vertCount; ++i) {
            const float* v = &tile->verts[i * 3];
            out.vertices.push_back({v[0], v[1], v[2]});
        }
        const int detailBase = int(out.vertices.size());
        for (int i = 0; i < tile->header->detailVertCount; ++i) {
            const float* v = &tile->detailVerts[i * 3];
            out.vertices.push_back({v[0], v[1], v[2]});
        }
        for (int pi = 0; pi < tile->header->polyCount; ++pi) {
            const dtPoly& poly = tile->polys[pi];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& pd = tile->detailMeshes[pi];
            for (int j = 0; j < pd.triCount; ++j) {
                const unsigned char* tri = &tile->detailTris[(pd.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    int v = tri[k];
                    out.indices.push_back(v < poly.vertCount
                                              ? polyBase + poly.verts[v]
                                              : detailBase + int(pd.vertBase) + v - poly.vertCount);
                }
            }
        }
    }
}

}  // namespace Engine::Nav
