/*
 * Measures each built door's leaf in map cells and tests it against the text map, then against the
 * navigation mesh, which must already be baked for this level. A leaf that meets wall or gap, or
 * has no walkable floor near its middle, is an error and ends that door's checks. The two later
 * tests only warn, and one door can get both warnings.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/NavMesh.h"
#include "engine/Transform.h"
#include "game/level/LevelChecks.h"
#include "game/level/UnitBuilder.h"

namespace Game::Level::Checks {
namespace {
using Engine::NavMesh;
using Engine::Vec2;
using Engine::Vec3;

// A unit pushes a door when its body crosses the door's line.
constexpr float kDoorReach = kUnitRadius;
// Each end of a door leaf may touch a wall over this much of a cell.
constexpr float kDoorEnd = 0.05f;

// The leaf's line as the door measures it: from the hinge end of its box to the free end.
std::pair<Vec3, Vec3> DoorLine(Engine::GameObject& door) {
    const auto* box = door.GetComponent<Engine::BoxCollider>();
    const Engine::Transform& t = door.GetTransform();
    // Without a box both ends fall on the door's own origin, and LeafProblem then reports nothing
    // for the zero length.
    const Vec3 c = box ? box->Center() : Vec3{};
    const float half = box ? box->Size().x * 0.5f : 0;
    return {t.TransformPoint({c.x - half, c.y, c.z}), t.TransformPoint({c.x + half, c.y, c.z})};
}

// What the leaf runs through, or "" when it lies over floor all the way.
std::string LeafProblem(const LevelFile& file, Vec2 hinge, Vec2 end) {
    const Vec2 along = end - hinge;
    const float length = along.Length();
    // Sampling leaves out kDoorEnd at both ends, so a leaf of 0.1 cell or less has nothing left to
    // sample. Returning here also keeps the divisions by length below from dividing by zero.
    if (!(length > 2 * kDoorEnd)) return "";
    const Vec2 side = Vec2{-along.y, along.x} * (kDoorEnd / length);
    // A leaf one cell long gets 10 steps, so 11 samples from 0.05 to 0.95 along it.
    const int steps = std::max(2, int(std::ceil(length / 0.1f)));
    for (int k = 0; k <= steps; ++k) {
        const float t = kDoorEnd / length + (1 - 2 * kDoorEnd / length) * float(k) / float(steps);
        const Vec2 at = hinge + along * t;
        // Looking 0.05 cell to either side finds both cells when the leaf runs on a cell edge:
        // along row 1.5 the points at 1.45 and 1.55 read rows 1 and 2.
        const char left = file.CellAt(at + side), right = file.CellAt(at - side);
        if (left == '.' && right == '.') continue;
        const Vec2 bad = left != '.' ? at + side : at - side;
        const Vec2 cell{float(std::lround(bad.x)), float(std::lround(bad.y))};
        if (left != '#' && right != '#')
            return "the door's leaf reaches off the floor, at " + CellText(cell);
        if (left == '#' && right == '#')
            return "the door's leaf runs into the wall at " + CellText(cell);
        return "the door's leaf lies along the wall at " + CellText(cell) +
               ", not across a passage";
    }
    return "";
}

bool TouchesWall(const LevelFile& file, Vec2 cell) {
    // A hinge often sits on a cell edge, where rounding alone would pick one side. At column 0.5
    // the points at 0.45 and 0.55 round to columns 0 and 1, so a wall in either counts.
    for (float dx : {-kDoorEnd, kDoorEnd})
        for (float dy : {-kDoorEnd, kDoorEnd})
            if (file.CellAt({cell.x + dx, cell.y + dy}) == '#') return true;
    return false;
}

}  // namespace

void CheckDoors(const BuiltLevel& level, Findings& out) {
    const LevelFile& file = level.file;
    for (size_t i = 0; i < file.doors.size() && i < level.built.doors.size(); ++i) {
        const auto [hinge, end] = DoorLine(*level.built.doors[i]);
        const Vec2 hingeCell = file.WorldToCell(hinge), endCell = file.WorldToCell(end);
        if (std::string problem = LeafProblem(file, hingeCell, endCell); !problem.empty()) {
            out.Error(level.DoorPlace(i), problem);
            continue;
        }
        const Vec3 middle = (hinge + end) * 0.5f;
        // The height is dropped because cells lie at y 0 in the world.
        const Vec3 ground{middle.x, 0, middle.z};
        if (!NavMesh::IsOnWalkableArea(ground, kDoorReach)) {
            out.Error(level.DoorPlace(i),
                      "no unit can stand on the door's line: no walkable "
                      "floor within " +
                          Num(kDoorReach) + " m of its middle");
            continue;
        }
        if (!TouchesWall(file, hingeCell))
            out.Warning(level.DoorPlace(i),
                        "the door hangs in open floor: its hinge touches no wall, so it closes "
                        "no passage");
        if (!NavMesh::IsReachable(level.seekerAt, ground, kDoorReach))
            out.Warning(level.DoorPlace(i), "the seeker " + level.SeekerName() +
                                                " cannot reach the door: it is walled in");
    }
}

}  // namespace Game::Level::Checks
