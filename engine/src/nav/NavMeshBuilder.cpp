/*
 * Turns floor triangles and wall boxes into a tiled Detour mesh. BuildNavMesh checks the input,
 * picks the triangles flat enough to walk on, lays a grid of tiles over the floor and sorts
 * triangles and walls into the tiles they touch. Threads then run each tile through Recast on its
 * own, and the finished tiles are loaded into one mesh in tile order. Failures found on the way
 * are thrown through Failure, with the scene's name in the message, so the caller gets a usable
 * mesh or an exception.
 */
#include "nav/NavMeshBuilder.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Engine::Nav {
namespace {

// Recast's objects come from its own allocator and must go back through the matching rcFree call;
// the overloads pick it by type.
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
    // Logging must be on for doLog to be called at all; the timers are not used and stay off.
    BakeContext() : rcContext(true) { enableTimer(false); }
    const std::string& LastError() const { return lastError_; }

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // A negative length would turn into a huge size_t, hence the floor of 0.
        if (category == RC_LOG_ERROR) lastError_.assign(msg, size_t(std::max(0, len)));
    }

  private:
    std::string lastError_;
};

// Throws the bake's errors. It keeps its own copy of the scene name and is const, so the tile
// threads can share one. Both calls are marked noreturn: code after a failed check can rely on the
// check having held.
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

// Must run before anything else touches the input: later steps divide by the cell sizes and index
// the vertices without checking again.
void Validate(const NavMeshBakeInput& in, const Failure& fail) {
    auto positive = [&](float v, const char* name) {
        // NaN fails v > 0 and infinity fails isfinite, so both are refused here.
        if (!(v > 0) || !std::isfinite(v))
            fail(std::string(name) + " must be a positive number, got " + std::to_string(v));
    };
    positive(in.cellSize, "cellSize");
    positive(in.cellHeight, "cellHeight");
    positive(in.agentHeight, "agentHeight");
    if (!(in.agentRadius >= 0) || !(in.agentMaxClimb >= 0) || !(in.minRegionArea >= 0))
        fail("agentRadius, agentMaxClimb and minRegionArea must not be negative");
    // 90 itself is out: its cosine is about 0, and upright triangles would then pass as floor.
    if (!(in.maxSlopeDegrees >= 0 && in.maxSlopeDegrees < 90))
        fail("maxSlopeDegrees must lie in 0..90, got " + std::to_string(in.maxSlopeDegrees));
    if (in.floorTriangles.empty()) fail("no floor triangles were given");
    if (in.floorTriangles.size() % 3 != 0)
        fail("floor triangle indices come in threes, got " +
             std::to_string(in.floorTriangles.size()));
    for (size_t i = 0; i < in.floorVertices.size(); ++i)
        if (!Finite(in.floorVertices[i]))
            fail("floor vertex " + std::to_string(i) + " is not a finite point");
    // An empty vertex list fails in this loop too, since no index is below 0 and the triangle list
    // is not empty; later code may therefore take floorVertices[0].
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
    // The upward part of a unit normal is the cosine of the slope. A limit of 45 degrees gives
    // 0.707: a 30 degree slope (0.866) passes, a 60 degree one (0.5) does not.
    const float minUp = std::cos(in.maxSlopeDegrees * kDeg2Rad);
    std::vector<unsigned char> areas(in.floorTriangles.size() / 3, RC_NULL_AREA);
    for (size_t t = 0; t < areas.size(); ++t) {
        Vec3 a = in.floorVertices[size_t(in.floorTriangles[t * 3])];
        Vec3 b = in.floorVertices[size_t(in.floorTriangles[t * 3 + 1])];
        Vec3 c = in.floorVertices[size_t(in.floorTriangles[t * 3 + 2])];
        Vec3 n = Vec3::Cross(b - a, c - a);
        float len = n.Length();
        // A triangle with next to no area has no usable normal; the length test comes first, so
        // nothing is divided by zero, and it stays unwalkable.
        if (len > 1e-12f && std::fabs(n.y) / len >= minUp) areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

// Removes each wall's footprint. The box is widened by half a cell so that a wall thinner
// than a cell still covers the cells it touches, and reaches agentHeight further down so
// nothing stands under a low overhang.
void MarkObstacles(rcContext& ctx, const NavMeshBakeInput& in, const std::vector<int>& which,
                   rcCompactHeightfield& chf) {
    const float grow = in.cellSize * 0.5f;
    for (int index : which) {
        const auto& box = in.obstacles[size_t(index)];
        // A wall 0.1 thick with cells of 0.3 has half extent 0.05 + 0.15 = 0.2, so it marks a
        // strip 0.4 wide.
        float hx = box.halfExtents.x + grow, hz = box.halfExtents.z + grow;
        float s = std::sin(box.yawDegrees * kDeg2Rad), c = std::cos(box.yawDegrees * kDeg2Rad);
        // Heading convention: local +z turns toward +x as yaw grows.
        const float local[4][2] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
        float verts[12];
        for (int i = 0; i < 4; ++i) {
            float lx = local[i][0], lz = local[i][1];
            // At yaw 90 (s = 1, c = 0) the corner (hx, hz) lands at center.x + hz, center.z - hx.
            verts[i * 3 + 0] = box.center.x + lx * c + lz * s;
            verts[i * 3 + 1] = box.center.y;
            verts[i * 3 + 2] = box.center.z - lx * s + lz * c;
        }
        // A box from height 1 to 2 with an agent 2 high clears from -1 to 2, so floor at 0, with
        // only 1 of headroom, goes too.
        float hmin = box.center.y - box.halfExtents.y - in.agentHeight;
        float hmax = box.center.y + box.halfExtents.y;
        rcMarkConvexPolyArea(&ctx, verts, 4, hmin, hmax, RC_NULL_AREA, chf);
    }
}

// The settings every tile is built with, in cells.
struct Grid {
    float cs = 0, ch = 0;
    int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;
    int border = 0;  // cells around a tile that it reads but does not own
    // Bounds of the whole floor; bmin is the corner that the tiles are counted from.
    float bmin[3] = {}, bmax[3] = {};
    int tilesX = 0, tilesZ = 0;
    float TileWidth() const { return float(kTileCells) * cs; }
};

// What falls into each tile (its border included): walkable floor triangles and walls.
struct TileInput {
    std::vector<int> triangles;  // three vertex indices per triangle
    // One entry for each three indices in triangles, in the same order.
    std::vector<unsigned char> areas;
    // Indices into the bake input's obstacles.
    std::vector<int> obstacles;
};

// Owns one tile's data block from Detour's allocator until the mesh takes it over. It moves but
// does not copy, so the block is freed once; a null data means the tile is empty.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
    int polys = 0;
    TileData() = default;
    TileData(const TileData&) = delete;
    TileData& operator=(const TileData&) = delete;
    TileData& operator=(TileData&& o) noexcept {
        if (this != &o) {
            dtFree(data);
            data = o.data;
            size = o.size;
            polys = o.polys;
            o.data = nullptr;
        }
        return *this;
    }
    TileData(TileData&& o) noexcept : data(o.data), size(o.size), polys(o.polys) {
        o.data = nullptr;
    }
    ~TileData() { dtFree(data); }
};

// The tile range a horizontal box [x0, x1] x [z0, z1] touches, border included.
void TileRange(const Grid& g, float x0, float z0, float x1, float z1, int& tx0, int& tz0, int& tx1,
               int& tz1) {
    // With tiles 10 wide and a border of 1, a box from 9.5 to 9.8 gives floor(0.85) = 0 and
    // floor(1.08) = 1: it lies in tile 0 but also in the border of tile 1.
    const float w = g.TileWidth(), pad = float(g.border) * g.cs;
    tx0 = std::max(0, int(std::floor((x0 - pad - g.bmin[0]) / w)));
    tz0 = std::max(0, int(std::floor((z0 - pad - g.bmin[2]) / w)));
    // A box wholly outside the grid ends up with its last tile below its first, so the callers'
    // loops do not run.
    tx1 = std::min(g.tilesX - 1, int(std::floor((x1 + pad - g.bmin[0]) / w)));
    tz1 = std::min(g.tilesZ - 1, int(std::floor((z1 + pad - g.bmin[2]) / w)));
}

// Tiles lie row by row, x running fastest; BuildTiles turns the index back into x and z by the
// same rule. Whatever touches several tiles is listed in each of them.
std::vector<TileInput> SortIntoTiles(const NavMeshBakeInput& in, const Grid& g,
                                     const std::vector<unsigned char>& areas) {
    std::vector<TileInput> tiles(size_t(g.tilesX) * size_t(g.tilesZ));
    int tx0, tz0, tx1, tz1;
    for (size_t t = 0; t < areas.size(); ++t) {
        // Triangles too steep to walk on are left out here and never reach Recast.
        if (areas[t] == RC_NULL_AREA) continue;
        const int* v = &in.floorTriangles[t * 3];
        float x0 = INFINITY, z0 = INFINITY, x1 = -INFINITY, z1 = -INFINITY;
        for (int k = 0; k < 3; ++k) {
            const Vec3 p = in.floorVertices[size_t(v[k])];
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
        }
        TileRange(g, x0, z0, x1, z1, tx0, tz0, tx1, tz1);
        for (int z = tz0; z <= tz1; ++z)
            for (int x = tx0; x <= tx1; ++x) {
                TileInput& tile = tiles[size_t(z) * size_t(g.tilesX) + size_t(x)];
                tile.triangles.insert(tile.triangles.end(), v, v + 3);
                tile.areas.push_back(areas[t]);
            }
    }
    for (size_t i = 0; i < in.obstacles.size(); ++i) {
        const auto& b = in.obstacles[i];
        // The footprint's circle bounds it whatever the yaw.
        const float r = std::hypot(b.halfExtents.x, b.halfExtents.z) + in.cellSize;
        // Half extents 3 and 4 with a cell of 0.2 give a radius of 5.2. The whole cell added
        // covers the half cell by which MarkObstacles widens each side: that corner is about 5.14
        // out.
        TileRange(g, b.center.x - r, b.center.z - r, b.center.x + r, b.center.z + r, tx0, tz0, tx1,
                  tz1);
        for (int z = tz0; z <= tz1; ++z)
            for (int x = tx0; x <= tx1; ++x)
                tiles[size_t(z) * size_t(g.tilesX) + size_t(x)].obstacles.push_back(int(i));
    }
    return tiles;
}

// One tile through Recast, as Detour tile data; no data when it holds no walkable floor.
TileData BuildTile(const NavMeshBakeInput& in, const Grid& g, const TileInput& tile, int tx, int tz,
                   const Failure& fail) {
    TileData out;
    if (tile.areas.empty()) return out;
    // A context per tile keeps one thread's error line out of another's message.
    BakeContext ctx;
    const float cs = g.cs, ch = g.ch;
    const float w = g.TileWidth(), pad = float(g.border) * cs;
    float tmin[3] = {g.bmin[0] + float(tx) * w, g.bmin[1], g.bmin[2] + float(tz) * w};
    float tmax[3] = {tmin[0] + w, g.bmax[1], tmin[2] + w};
    // The border shows the tile its neighbours' floor and walls, so that erosion does not take the
    // seam between two tiles for an edge of the floor.
    float bmin[3] = {tmin[0] - pad, tmin[1], tmin[2] - pad};
    float bmax[3] = {tmax[0] + pad, tmax[1], tmax[2] + pad};
    const int size = kTileCells + 2 * g.border;

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, size, size, bmin, bmax, cs, ch))
        fail.Step("creating the height field", ctx);
    const float* verts = &in.floorVertices[0].x;
    // The vertices are handed to Recast as one flat run of floats, which holds only while Vec3 is
    // three floats without padding.
    static_assert(sizeof(Vec3) == 3 * sizeof(float));
    if (!rcRasterizeTriangles(&ctx, verts, int(in.floorVertices.size()), tile.triangles.data(),
                              tile.areas.data(), int(tile.areas.size()), *solid, g.walkableClimb))
        fail.Step("rasterising the floor", ctx);
    // No ledge filter: it treats the grid's edge as a drop and would shave one more cell off
    // every floor edge; erosion below already keeps the radius from every edge and drop.
    rcFilterLowHangingWalkableObstacles(&ctx, g.walkableClimb, *solid);
    // Takes the walkable mark from places without headroom. It follows the pass above because that
    // pass can give marks, and run last could restore one removed here.
    rcFilterWalkableLowHeightSpans(&ctx, g.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, g.walkableHeight, g.walkableClimb, *solid, *chf))
        fail.Step("building the compact height field", ctx);
    // Not needed once the compact field exists; freed early, as several tiles may be in work at
    // once.
    solid.reset();
    // Walls first, so that erosion keeps the agent's radius from them too.
    MarkObstacles(ctx, in, tile.obstacles, *chf);
    // A radius of 0 cells leaves the floor uneroded.
    if (g.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, g.walkableRadius, *chf))
        fail.Step("eroding by the agent radius", ctx);
    // rcBuildRegions grows its regions from these distances, so they must come first, and after
    // the erosion that changes the edges.
    if (!rcBuildDistanceField(&ctx, *chf)) fail.Step("building the distance field", ctx);
    // From an area to a number of cells: 3 square units with cells of 0.5 is 3 / 0.25 = 12.
    const int minRegion = int(in.minRegionArea / (cs * cs));
    // Regions below this many cells merge into a neighbour: fewer, larger polygons.
    const int mergeRegion = std::max(minRegion, 400);
    // With the border given, Recast puts its cells into border regions, which get no contours; the
    // polygons thus stop at the tile's own edge.
    if (!rcBuildRegions(&ctx, *chf, g.border, minRegion, mergeRegion))
        fail.Step("building regions", ctx);

    RcPtr<rcContourSet> contours(rcAllocContourSet());
    // Edges along the floor's outline are split at 12 world units, here counted in cells: 24 for
    // cells of 0.5. The 1.3 below is in cells too, the most a simplified outline may stray.
    const int maxEdgeLen = int(12.0f / cs);
    if (!contours || !rcBuildContours(&ctx, *chf, 1.3f, maxEdgeLen, *contours))
        fail.Step("tracing contours", ctx);
    // Walls and erosion may leave a tile with nothing. That is no failure by itself; BuildNavMesh
    // complains only when no tile has a polygon.
    if (contours->nconts == 0) return out;
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *pmesh))
        fail.Step("building polygons", ctx);
    if (pmesh->npolys == 0) return out;
    // Vertex indices are 16 bits wide with 0xffff kept for "none"; checked here so that the
    // message can name the remedy.
    if (pmesh->nverts >= 0xffff)
        fail("a tile has too many vertices (" + std::to_string(pmesh->nverts) +
             "); use a larger cell size");
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Heights are sampled every six cells, and the detail surface may be off by about one cell
    // height.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cs * 6.0f, ch, *dmesh))
        fail.Step("building the detail mesh", ctx);
    chf.reset();
    contours.reset();

    // Detour's query filter passes a polygon by its flags, so one with flags 0 is not used by a
    // query.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    // Recast's surface lies on top of the floor's voxels, one cell height up; moving the
    // whole mesh down puts it on the floor, so query results are floor points.
    const float lift = ch;
    for (int i = 0; i < dmesh->nverts; ++i)
        dmesh->verts[i * 3 + 1] -= lift;

    dtNavMeshCreateParams params{};
    // The arrays are only lent: dtCreateNavMeshData copies them into one block, and the Recast
    // objects can go when this function ends.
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
    // These three are in world units, unlike the cell counts in Grid.
    params.walkableHeight = in.agentHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = in.agentMaxClimb;
    params.tileX = tx;
    // Detour's tile y runs along the world's z.
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // The coarse polygons store heights as steps above bmin, so lowering bmin lowers them as the
    // loop above lowered the detail vertices. With ch 0.2, a surface one step above a bmin of 0
    // moves from 0.2 to 0.
    params.bmin[1] -= lift;
    params.bmax[1] -= lift;
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size))
        fail("Detour rejected the mesh data of tile " + std::to_string(tx) + ", " +
             std::to_string(tz));
    out.polys = pmesh->npolys;
    return out;
}

// Tiles are independent: up to eight threads build them, each taking the next tile left,
// and the mesh takes them in tile order whatever finished first. The first failure wins.
std::vector<TileData> BuildTiles(const NavMeshBakeInput& in, const Grid& g,
                                 const std::vector<TileInput>& inputs, const Failure& fail) {
    // Sized before the threads start. Each thread writes only the slots whose index it drew, so
    // the results need no lock.
    std::vector<TileData> tiles(inputs.size());
    std::atomic<size_t> next{0};
    std::mutex failed;
    std::exception_ptr error;
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < inputs.size();) {
            try {
                // With four tiles in a row, index 6 is x 2, z 1.
                tiles[i] = BuildTile(in, g, inputs[i], int(i % size_t(g.tilesX)),
                                     int(i / size_t(g.tilesX)), fail);
            } catch (...) {
                // An exception that left a helper thread's function would end the program; it is
                // kept here and thrown again on the caller's thread.
                const std::lock_guard<std::mutex> lock(failed);
                if (!error) error = std::current_exception();
                // Leaves no tile to draw: the other threads finish the one in hand and stop.
                next = inputs.size();
            }
        }
    };
    // Empty tiles return at once and are not worth a thread, so only those with floor count.
    const size_t busy = size_t(std::count_if(inputs.begin(), inputs.end(),
                                             [](const TileInput& t) { return !t.areas.empty(); }));
    // hardware_concurrency may report 0, hence the floor of 1. Three busy tiles on 16 cores give
    // three threads: two helpers and the caller.
    const size_t threads =
        std::min<size_t>({size_t(std::max(1u, std::thread::hardware_concurrency())), 8, busy});
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    // The helpers use this function's locals by reference, so they must have ended before error
    // and tiles are read or go out of scope.
    for (std::thread& helper : helpers)
        helper.join();
    if (error) std::rethrow_exception(error);
    return tiles;
}

}  // namespace

NavMeshPtr BuildNavMesh(const NavMeshBakeInput& in, std::string_view owner) {
    const Failure fail(owner);
    Validate(in, fail);
    std::vector<unsigned char> areas = FloorAreas(in);
    // Caught this early so that the message blames the slope; otherwise the bake would run on and
    // blame the walls and the radius.
    if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a != RC_NULL_AREA; }))
        fail("no floor triangle is flatter than maxSlopeDegrees (" +
             std::to_string(in.maxSlopeDegrees) + ")");

    Grid g;
    g.cs = in.cellSize;
    g.ch = in.cellHeight;
    // Recast needs at least 3 cells here. A height of 1 with cells 0.5 high gives 2, raised to 3.
    g.walkableHeight = std::max(3, int(std::ceil(in.agentHeight / g.ch)));
    // Rounded down so that no step above agentMaxClimb passes: 0.9 with cells 0.25 high gives 3
    // cells, which is 0.75.
    g.walkableClimb = int(std::floor(in.agentMaxClimb / g.ch));
    // Rounded up to whole cells: the clearance is never less than the radius.
    g.walkableRadius = int(std::ceil(in.agentRadius / g.cs - 1e-4f));
    // Wide enough for the erosion plus three cells to spare: a radius of 2 cells gives a border of
    // 5.
    g.border = g.walkableRadius + 3;
    rcCalcBounds(&in.floorVertices[0].x, int(in.floorVertices.size()), g.bmin, g.bmax);
    g.bmax[1] += in.agentHeight;
    int width = 0, height = 0;
    rcCalcGridSize(g.bmin, g.bmax, g.cs, &width, &height);
    if (width <= 0 || height <= 0) fail("the floor has no extent on the ground plane");
    // Multiplied as double, because 100000 x 100000 cells would overflow an int before the
    // comparison.
    if (double(width) * height > 16.0e6)
        fail("the floor is too large for cell size " + std::to_string(g.cs) + " (" +
             std::to_string(width) + " x " + std::to_string(height) + " cells)");
    // Rounded up, so that kTileCells + 1 cells take two tiles and the last tile may hang over the
    // floor's end.
    g.tilesX = (width + kTileCells - 1) / kTileCells;
    g.tilesZ = (height + kTileCells - 1) / kTileCells;

    const std::vector<TileInput> inputs = SortIntoTiles(in, g, areas);
    std::vector<TileData> tiles = BuildTiles(in, g, inputs, fail);
    // Detour sets aside the same number of polygon bits for each tile, so the fullest tile
    // decides.
    int maxPolys = 0;
    for (const TileData& tile : tiles)
        maxPolys = std::max(maxPolys, tile.polys);
    if (maxPolys == 0)
        fail("no walkable floor is left once walls and the agent radius (" +
             std::to_string(in.agentRadius) + ") are taken off");

    // 32-bit polygon references: tile and polygon bits must leave Detour its salt bits.
    const unsigned tileBits = dtIlog2(dtNextPow2(unsigned(g.tilesX * g.tilesZ)));
    const unsigned polyBits = dtIlog2(dtNextPow2(unsigned(maxPolys)));
    // 15 tiles round up to 16 (4 bits) and 300 polygons to 512 (9 bits), 13 in all. Above 22,
    // fewer than the 10 salt bits that Detour asks for would be left of the 32.
    if (tileBits + polyBits > 22)
        fail("the floor needs " + std::to_string(g.tilesX * g.tilesZ) + " tiles of up to " +
             std::to_string(maxPolys) + " polygons, more than a mesh can address");
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) fail("out of memory for the nav mesh");
    dtNavMeshParams params{};
    // Detour works out a point's tile from this origin and the tile width, so both must be the
    // ones BuildTile cut the tiles with.
    rcVcopy(params.orig, g.bmin);
    params.tileWidth = g.TileWidth();
    params.tileHeight = g.TileWidth();
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (dtStatusFailed(mesh->init(&params))) fail("Detour could not set up the mesh");
    for (TileData& tile : tiles) {
        if (!tile.data) continue;
        // DT_TILE_FREE_DATA makes the mesh free the block along with the tile. If the call fails
        // the block still belongs to TileData, so the pointer is cleared only after success.
        if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr)))
            fail("Detour could not load a tile of the mesh");
        tile.data = nullptr;  // the mesh owns it now
    }
    return mesh;
}

}  // namespace Engine::Nav
