#include "nav/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace Engine::Nav {
namespace {

struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastDeleter>;

// Keeps Recast's last error line so the exception can say what went wrong.
class BakeContext final : public rcContext {
  public:
    BakeContext() : rcContext(true) { enableTimer(false); }
    const std::string& LastError() const { return lastError_; }

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError_.assign(msg, size_t(std::max(0, len)));
    }

  private:
    std::string lastError_;
};

class Failure {
  public:
    explicit Failure(std::string_view owner) : owner_(owner) {}
    [[noreturn]] void operator()(const std::string& what) const {
        throw NavMeshBakeError("Nav mesh bake of scene \"" + owner_ + "\": " + what);
    }
    [[noreturn]] void Step(const char* step, const BakeContext& ctx) const {
        std::string what = std::string(step) + " failed";
        if (!ctx.LastError().empty()) what += " (" + ctx.LastError() + ")";
        (*this)(what);
    }

  private:
    std::string owner_;
};

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void Validate(const NavMeshBakeInput& in, const Failure& fail) {
    auto positive = [&](float v, const char* name) {
        if (!(v > 0) || !std::isfinite(v))
            fail(std::string(name) + " must be a positive number, got " + std::to_string(v));
    };
    positive(in.cellSize, "cellSize");
    positive(in.cellHeight, "cellHeight");
    positive(in.agentHeight, "agentHeight");
    if (!(in.agentRadius >= 0) || !(in.agentMaxClimb >= 0) || !(in.minRegionArea >= 0))
        fail("agentRadius, agentMaxClimb and minRegionArea must not be negative");
    if (!(in.maxSlopeDegrees >= 0 && in.maxSlopeDegrees < 90))
        fail("maxSlopeDegrees must lie in 0..90, got " + std::to_string(in.maxSlopeDegrees));
    if (in.floorTriangles.empty()) fail("no floor triangles were given");
    if (in.floorTriangles.size() % 3 != 0)
        fail("floor triangle indices come in threes, got " +
             std::to_string(in.floorTriangles.size()));
    for (size_t i = 0; i < in.floorVertices.size(); ++i)
        if (!Finite(in.floorVertices[i]))
            fail("floor vertex " + std::to_string(i) + " is not a finite point");
    const int count = int(in.floorVertices.size());
    for (size_t i = 0; i < in.floorTriangles.size(); ++i) {
        int v = in.floorTriangles[i];
        if (v < 0 || v >= count)
            fail("floor triangle " + std::to_string(i / 3) + " uses vertex " + std::to_string(v) +
                 ", expected an index below " + std::to_string(count));
    }
    for (size_t i = 0; i < in.obstacles.size(); ++i) {
        const auto& b = in.obstacles[i];
        if (!Finite(b.center) || !Finite(b.halfExtents) || !std::isfinite(b.yawDegrees) ||
            b.halfExtents.x < 0 || b.halfExtents.y < 0 || b.halfExtents.z < 0)
            fail("obstacle " + std::to_string(i) +
                 " needs a finite centre, yaw and non-negative half extents");
    }
}

// Walkable when flat enough, whichever way the triangle is wound.
std::vector<unsigned char> FloorAreas(const NavMeshBakeInput& in) {
    const float minUp = std::cos(in.maxSlopeDegrees * kDeg2Rad);
    std::vector<unsigned char> areas(in.floorTriangles.size() / 3, RC_NULL_AREA);
    for (size_t t = 0; t < areas.size(); ++t) {
        Vec3 a = in.floorVertices[size_t(in.floorTriangles[t * 3])];
        Vec3 b = in.floorVertices[size_t(in.floorTriangles[t * 3 + 1])];
        Vec3 c = in.floorVertices[size_t(in.floorTriangles[t * 3 + 2])];
        Vec3 n = Vec3::Cross(b - a, c - a);
        float len = n.Length();
        if (len > 1e-12f && std::fabs(n.y) / len >= minUp) areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

// Removes each wall's footprint. The box is widened by half a cell so that a wall thinner
// than a cell still covers the cells it touches, and reaches agentHeight further down so
// nothing stands under a low overhang.
void MarkObstacles(rcContext& ctx, const NavMeshBakeInput& in, rcCompactHeightfield& chf) {
    const float grow = in.cellSize * 0.5f;
    for (const auto& box : in.obstacles) {
        float hx = box.halfExtents.x + grow, hz = box.halfExtents.z + grow;
        float s = std::sin(box.yawDegrees * kDeg2Rad), c = std::cos(box.yawDegrees * kDeg2Rad);
        // Heading convention: local +z turns toward +x as yaw grows.
        const float local[4][2] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
        float verts[12];
        for (int i = 0; i < 4; ++i) {
            float lx = local[i][0], lz = local[i][1];
            verts[i * 3 + 0] = box.center.x + lx * c + lz * s;
            verts[i * 3 + 1] = box.center.y;
            verts[i * 3 + 2] = box.center.z - lx * s + lz * c;
        }
        float hmin = box.center.y - box.halfExtents.y - in.agentHeight;
        float hmax = box.center.y + box.halfExtents.y;
        rcMarkConvexPolyArea(&ctx, verts, 4, hmin, hmax, RC_NULL_AREA, chf);
    }
}

}  // namespace

NavMeshPtr BuildNavMesh(const NavMeshBakeInput& in, std::string_view owner) {
    const Failure fail(owner);
    Validate(in, fail);
    std::vector<unsigned char> areas = FloorAreas(in);
    if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a != RC_NULL_AREA; }))
        fail("no floor triangle is flatter than maxSlopeDegrees (" +
             std::to_string(in.maxSlopeDegrees) + ")");
    BakeContext ctx;

    const float cs = in.cellSize, ch = in.cellHeight;
    const int walkableHeight = std::max(3, int(std::ceil(in.agentHeight / ch)));
    const int walkableClimb = int(std::floor(in.agentMaxClimb / ch));
    // Rounded up to whole cells: the clearance is never less than the radius.
    const int walkableRadius = int(std::ceil(in.agentRadius / cs - 1e-4f));

    const float* verts = &in.floorVertices[0].x;
    static_assert(sizeof(Vec3) == 3 * sizeof(float));
    const int nverts = int(in.floorVertices.size());
    const int ntris = int(in.floorTriangles.size() / 3);
    float bmin[3], bmax[3];
    rcCalcBounds(verts, nverts, bmin, bmax);
    bmax[1] += in.agentHeight;
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &height);
    if (width <= 0 || height <= 0) fail("the floor has no extent on the ground plane");
    if (double(width) * height > 16.0e6)
        fail("the floor is too large for cell size " + std::to_string(cs) + " (" +
             std::to_string(width) + " x " + std::to_string(height) + " cells)");

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, cs, ch))
        fail.Step("creating the height field", ctx);
    if (!rcRasterizeTriangles(&ctx, verts, nverts, in.floorTriangles.data(), areas.data(), ntris,
                              *solid, walkableClimb))
        fail.Step("rasterising the floor", ctx);
    // No ledge filter: it treats the grid's edge as a drop and would shave one more cell off
    // every floor edge; erosion below already keeps the radius from every edge and drop.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf))
        fail.Step("building the compact height field", ctx);
    solid.reset();
    // Walls first, so that erosion keeps the agent's radius from them too.
    MarkObstacles(ctx, in, *chf);
    if (walkableRadius > 0 && !rcErodeWalkableArea(&ctx, walkableRadius, *chf))
        fail.Step("eroding by the agent radius", ctx);
    if (!rcBuildDistanceField(&ctx, *chf)) fail.Step("building the distance field", ctx);
    const int minRegion = int(in.minRegionArea / (cs * cs));
    // Regions below this many cells merge into a neighbour: fewer, larger polygons.
    const int mergeRegion = std::max(minRegion, 400);
    if (!rcBuildRegions(&ctx, *chf, 0, minRegion, mergeRegion)) fail.Step("building regions", ctx);

    RcPtr<rcContourSet> contours(rcAllocContourSet());
    const int maxEdgeLen = int(12.0f / cs);
    if (!contours || !rcBuildContours(&ctx, *chf, 1.3f, maxEdgeLen, *contours))
        fail.Step("tracing contours", ctx);
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *pmesh))
        fail.Step("building polygons", ctx);
    if (pmesh->npolys == 0)
        fail("no walkable floor is left once walls and the agent radius (" +
             std::to_string(in.agentRadius) + ") are taken off");
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cs * 6.0f, ch, *dmesh))
        fail.Step("building the detail mesh", ctx);
    chf.reset();
    contours.reset();

    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    // Recast's surface lies on top of the floor's voxels, one cell height up; moving the
    // whole mesh down puts it on the floor, so query results are floor points.
    const float lift = ch;
    for (int i = 0; i < dmesh->nverts; ++i)
        dmesh->verts[i * 3 + 1] -= lift;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = in.agentHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = in.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.bmin[1] -= lift;
    params.bmax[1] -= lift;
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    if (pmesh->nverts >= 0xffff)
        fail("the mesh has too many vertices (" + std::to_string(pmesh->nverts) +
             "); use a larger cell size");

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) fail("Detour rejected the mesh data");
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        fail("out of memory for the nav mesh");
    }
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        fail("Detour could not load the mesh data");
    }
    return mesh;
}

}  // namespace Engine::Nav
