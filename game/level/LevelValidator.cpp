#include "game/level/LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "core/utils/LayerUtils.h"
#include "engine/AnimatorController.h"
#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/NavMesh.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "game/level/LevelBuilder.h"
#include "game/level/UnitBuilder.h"
#include "units/UnitView.h"
#include "units/graphs/GraphLibrary.h"
#include "units/nodes/PathToNode.h"
#include "world/CircleRadarView.h"
#include "world/DoorView.h"
#include "world/RadarView.h"

namespace Game::Level {
namespace {
using Engine::NavMesh;
using Engine::Vec2;
using Engine::Vec3;

// A unit stands where the builder could place it; a graph point is held to the same.
constexpr float kUnitReach = 0.25f;
constexpr float kPointReach = 0.25f;
// The default coin radius: a coin farther than this from any walkable point is never taken.
constexpr float kCoinReach = 1.0f;
// A unit pushes a door when its body crosses the door's line.
constexpr float kDoorReach = kUnitRadius;
// Each end of a door leaf may touch a wall over this much of a cell.
constexpr float kDoorEnd = 0.05f;
// Rays over each radar's sight: denser than the radars' own, so a body between two of their
// rays still counts (they turn, the body moves).
constexpr int kSightRays = 32;
// A linecast that meets a unit's body is carried on past it, at most this often.
constexpr int kMaxBodiesOnARay = 16;

std::string Num(float f) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(f));
    return text;
}

std::string CellText(Vec2 cell) {
    return "column " + Num(cell.x) + ", row " + Num(cell.y);
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

class Findings {
  public:
    void Error(std::string where, std::string what) {
        Add(true, std::move(where), std::move(what));
    }
    void Warning(std::string where, std::string what) {
        Add(false, std::move(where), std::move(what));
    }
    std::vector<LevelFinding> Take() { return std::move(list_); }

  private:
    void Add(bool error, std::string where, std::string what) {
        // A setting that several states use is one fault, not several.
        if (!seen_.insert(where + "\n" + what).second) return;
        list_.push_back({error, std::move(where), std::move(what)});
    }
    std::vector<LevelFinding> list_;
    std::set<std::string> seen_;
};

// What BuildLevel made of the level, in level order.
struct Built {
    std::vector<UnitView*> units;
    std::vector<Engine::GameObject*> doors;
};

Built FindBuilt(const LevelFile& level, Engine::Scene& scene) {
    std::map<std::string, UnitView*, std::less<>> byName;
    Built built;
    for (Engine::GameObject* root : scene.RootObjects()) {
        for (UnitView* u : root->GetComponentsInChildren<UnitView>(true))
            byName.emplace(u->GetGameObject().Name(), u);
        for (DoorView* d : root->GetComponentsInChildren<DoorView>(true))
            built.doors.push_back(&d->GetGameObject());
    }
    for (const UnitSpec& u : level.units) {
        auto found = byName.find(u.name);
        built.units.push_back(found == byName.end() ? nullptr : found->second);
    }
    return built;
}

// The context every check reads.
struct Level {
    const LevelFile& file;
    Built built;
    size_t seeker;
    Vec3 seekerAt;

    std::string UnitPlace(size_t i) const {
        const UnitSpec& u = file.units[i];
        return u.where + " (unit " + Quoted(u.name) + ", " + CellText(u.cell) + ")";
    }
    std::string CoinPlace(size_t i) const {
        return file.source + ": at /coins/" + std::to_string(i) + " (" +
               CellText(file.coins[i].cell) + ")";
    }
    std::string DoorPlace(size_t i) const {
        return file.source + ": at /doors/" + std::to_string(i) + " (hinge at " +
               CellText(file.doors[i].cell) + ")";
    }
    std::string SeekerName() const { return Quoted(file.units[seeker].name); }
};

// Roles ----------------------------------------------------------------------------------

enum class Role { None, Seeker, Hider };

Role GraphRole(const UnitSpec& u) {
    if (u.graph.rfind("seeker-", 0) == 0) return Role::Seeker;
    if (u.graph.rfind("hider-", 0) == 0) return Role::Hider;
    return Role::None;
}

bool LooksLikeSeeker(const UnitSpec& u) {
    return GraphRole(u) == Role::Seeker || u.alternativeSeekerModel;
}

float OriginDistance(const LevelFile& file, const UnitSpec& u) {
    const Vec3 p = file.CellToWorld(u.cell);
    return p.x * p.x + p.z * p.z;
}

void CheckRoles(const Level& level, Findings& out) {
    const LevelFile& file = level.file;
    const UnitSpec& seeker = file.units[level.seeker];
    const float nearest = OriginDistance(file, seeker);
    std::string moveHint;
    for (size_t i = 0; i < file.units.size(); ++i) {
        if (i == level.seeker) continue;
        const UnitSpec& u = file.units[i];
        if (OriginDistance(file, u) == nearest)
            out.Warning(level.UnitPlace(i), "stands as near the origin as unit " +
                                                level.SeekerName() +
                                                "; the first of them in the file plays the seeker");
        if (moveHint.empty() && LooksLikeSeeker(u))
            moveHint = "; unit " + Quoted(u.name) + " (" + u.where.substr(file.source.size() + 2) +
                       ") looks like the seeker: move it nearer the origin than every other unit";
    }
    const std::string plays = "plays the seeker, as the unit nearest the origin,";
    if (GraphRole(seeker) == Role::Hider)
        out.Error(
            seeker.where + "/graph",
            "unit " + level.SeekerName() + " " + plays + " but runs the hider graph " +
                Quoted(seeker.graph) +
                (moveHint.empty() ? "; the level has no seeker nearest the origin" : moveHint));
    for (size_t i = 0; i < file.units.size(); ++i) {
        if (i == level.seeker) continue;
        const UnitSpec& u = file.units[i];
        const std::string asHider = "unit " + Quoted(u.name) + " plays a hider (unit " +
                                    level.SeekerName() +
                                    " stands nearer the origin and plays the seeker)";
        if (GraphRole(u) == Role::Seeker)
            out.Error(u.where + "/graph",
                      asHider + " but runs the seeker graph " + Quoted(u.graph));
        else if (u.alternativeSeekerModel)
            out.Error(u.where + "/seekerModel",
                      asHider +
                          " but asks for the alternative seeker model, which only the "
                          "seeker wears");
    }
}

// Units and coins ------------------------------------------------------------------------

void CheckUnits(const Level& level, Findings& out) {
    const LevelFile& file = level.file;
    for (size_t i = 0; i < file.units.size(); ++i) {
        const Vec3 at = file.CellToWorld(file.units[i].cell);
        if (i != level.seeker && !NavMesh::IsReachable(level.seekerAt, at, kUnitReach))
            out.Error(level.UnitPlace(i), "the unit cannot be reached from the seeker " +
                                              level.SeekerName() +
                                              " over the walkable area: it is walled in");
        for (size_t j = 0; j < i; ++j) {
            const Vec3 other = file.CellToWorld(file.units[j].cell);
            if (std::hypot(at.x - other.x, at.z - other.z) < 2 * kUnitRadius)
                out.Warning(level.UnitPlace(i), "the unit stands on unit " +
                                                    Quoted(file.units[j].name) +
                                                    " (their bodies overlap)");
        }
    }
}

void CheckCoins(const Level& level, Findings& out) {
    const LevelFile& file = level.file;
    for (size_t i = 0; i < file.coins.size(); ++i) {
        const Vec3 at = file.CellToWorld(file.coins[i].cell);
        if (!NavMesh::IsOnWalkableArea(at, kCoinReach))
            out.Error(level.CoinPlace(i),
                      "the coin lies out of every unit's reach: no walkable "
                      "floor within " +
                          Num(kCoinReach) + " m (too close to a wall)");
        else if (!NavMesh::IsReachable(level.seekerAt, at, kCoinReach))
            out.Error(level.CoinPlace(i), "the coin cannot be reached from the seeker " +
                                              level.SeekerName() +
                                              " over the walkable area: it is walled in");
    }
}

// Graph points ---------------------------------------------------------------------------

std::string PointProblem(const LevelFile& file, Vec3 p, Vec3 unitAt) {
    const Vec2 cell = file.WorldToCell(p);
    const std::string point = "the point [" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + "]";
    if (!file.IsInside(cell)) return point + " lies off the map";
    const Vec2 round{float(std::lround(cell.x)), float(std::lround(cell.y))};
    const char c = file.CellAt(cell);
    if (c == '#') return point + " lies inside a wall, at " + CellText(round);
    if (c != '.') return point + " lies off the floor, at " + CellText(round);
    if (!NavMesh::IsOnWalkableArea(p, kPointReach))
        return point + " (" + CellText(cell) +
               ") is not on the walkable area: too close to a wall, or above or below the floor";
    if (!NavMesh::IsReachable(unitAt, p, kPointReach))
        return point + " (" + CellText(cell) + ") cannot be reached from the unit's start";
    return "";
}

void CheckGraphPoints(const Level& level, Findings& out) {
    const LevelFile& file = level.file;
    for (size_t i = 0; i < file.units.size(); ++i) {
        const UnitView* view = level.built.units[i];
        const Engine::Animator* behaviour = view ? view->_enemyBehaviour.Get() : nullptr;
        if (!behaviour || !behaviour->Controller()) continue;
        const Engine::AnimatorController& controller = *behaviour->Controller();
        const Graphs::BehaviourGraph& graph = Graphs::GraphLibrary::Get(controller.name);
        const UnitSpec& u = file.units[i];
        const Vec3 unitAt = file.CellToWorld(u.cell);
        for (const Engine::AnimatorLayer& layer : controller.layers)
            for (const Engine::AnimatorState& state : layer.states)
                for (const auto& behaviourNode : state.behaviours) {
                    const auto* path = dynamic_cast<const Enemy::PathToNode*>(behaviourNode.get());
                    if (!path) continue;
                    const std::string problem = PointProblem(file, path->Position(), unitAt);
                    if (problem.empty()) continue;
                    const std::optional<Engine::Json> place =
                        graph.FieldPlace(state.name, u.settings);
                    out.Error((place ? place->Where() : u.where) + " (unit " + Quoted(u.name) +
                                  ", state " + Quoted(state.name) + " of behaviour graph " +
                                  Quoted(graph.Name()) + ")",
                              "the walk of the PathToNode: " + problem);
                }
    }
}

// Doors ----------------------------------------------------------------------------------

// The leaf's line as the door measures it: from the hinge end of its box to the free end.
std::pair<Vec3, Vec3> DoorLine(Engine::GameObject& door) {
    const auto* box = door.GetComponent<Engine::BoxCollider>();
    const Engine::Transform& t = door.GetTransform();
    const Vec3 c = box ? box->Center() : Vec3{};
    const float half = box ? box->Size().x * 0.5f : 0;
    return {t.TransformPoint({c.x - half, c.y, c.z}), t.TransformPoint({c.x + half, c.y, c.z})};
}

// What the leaf runs through, or "" when it lies over floor all the way.
std::string LeafProblem(const LevelFile& file, Vec2 hinge, Vec2 end) {
    const Vec2 along = end - hinge;
    const float length = along.Length();
    if (!(length > 2 * kDoorEnd)) return "";
    const Vec2 side = Vec2{-along.y, along.x} * (kDoorEnd / length);
    const int steps = std::max(2, int(std::ceil(length / 0.1f)));
    for (int k = 0; k <= steps; ++k) {
        const float t = kDoorEnd / length + (1 - 2 * kDoorEnd / length) * float(k) / float(steps);
        const Vec2 at = hinge + along * t;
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
    for (float dx : {-kDoorEnd, kDoorEnd})
        for (float dy : {-kDoorEnd, kDoorEnd})
            if (file.CellAt({cell.x + dx, cell.y + dy}) == '#') return true;
    return false;
}

void CheckDoors(const Level& level, Findings& out) {
    const LevelFile& file = level.file;
    for (size_t i = 0; i < file.doors.size() && i < level.built.doors.size(); ++i) {
        const auto [hinge, end] = DoorLine(*level.built.doors[i]);
        const Vec2 hingeCell = file.WorldToCell(hinge), endCell = file.WorldToCell(end);
        if (std::string problem = LeafProblem(file, hingeCell, endCell); !problem.empty()) {
            out.Error(level.DoorPlace(i), problem);
            continue;
        }
        const Vec3 middle = (hinge + end) * 0.5f;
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

// The seeker's first sight -----------------------------------------------------------------

// Where a radar's ray stops: at the first wall or door; the bodies of units do not stop it
// (the radars never cut at hiders, and the seeker's own body is behind the cone's apex).
Vec3 CutAtWalls(Vec3 start, Vec3 end) {
    const uint32_t mask = Utils::LayerUtils::GetRadarAllLayerMask();
    Vec3 from = start;
    for (int i = 0; i < kMaxBodiesOnARay; ++i) {
        Engine::RaycastHit hit;
        if (!Engine::Physics::Linecast(from, end, hit, mask)) return end;
        if (!dynamic_cast<Engine::CapsuleCollider*>(hit.collider)) return hit.point;
        from = hit.point;
    }
    return from;
}

float GroundDistanceToSegment(Vec2 p, Vec3 a3, Vec3 b3) {
    const Vec2 a{a3.x, a3.z}, b{b3.x, b3.z};
    const Vec2 ab = b - a;
    const float lengthSq = Vec2::Dot(ab, ab);
    const float t = lengthSq > 0 ? std::clamp(Vec2::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0;
    return (p - (a + ab * t)).Length();
}

using Rays = std::vector<std::pair<Vec3, Vec3>>;

Rays ConeRays(const RadarView& cone) {
    const Engine::Transform& t = cone.GetTransform();
    const Vec3 start = t.Position();
    Rays rays;
    for (int k = 0; k <= kSightRays; ++k) {
        const float x = cone._size.x * (2 * float(k) / kSightRays - 1);
        rays.push_back({start, CutAtWalls(start, t.TransformPoint({x, 0, cone._size.y}))});
    }
    return rays;
}

Rays CircleRays(const CircleRadarView& circle) {
    const Engine::Transform& t = circle.GetTransform();
    const Vec3 start = t.Position();
    Rays rays;
    for (int k = 0; k < kSightRays; ++k) {
        const float a = 6.2831855f * float(k) / kSightRays;
        const Vec3 local{circle._radius * std::sin(a), 0, circle._radius * std::cos(a)};
        rays.push_back({start, CutAtWalls(start, t.TransformPoint(local))});
    }
    return rays;
}

bool OnAnyRay(Vec2 body, const Rays& rays) {
    for (const auto& [a, b] : rays)
        if (GroundDistanceToSegment(body, a, b) <= kUnitRadius) return true;
    return false;
}

void CheckFirstSight(const Level& level, Findings& out) {
    const UnitView* seeker = level.built.units[level.seeker];
    if (!seeker) return;
    const RadarView* cone = seeker->_radar.Get();
    const CircleRadarView* circle = seeker->_circleRadar.Get();
    const Rays coneRays = cone ? ConeRays(*cone) : Rays{};
    const Rays circleRays = circle ? CircleRays(*circle) : Rays{};
    const UnitSpec& s = level.file.units[level.seeker];
    for (size_t i = 0; i < level.file.units.size(); ++i) {
        const UnitView* hider = level.built.units[i];
        if (i == level.seeker || !hider) continue;
        const Vec2 body = hider->Position();
        if (OnAnyRay(body, coneRays))
            out.Error(level.UnitPlace(i),
                      "the hider stands in the seeker's vision cone at the start (unit " +
                          Quoted(s.name) + " faces heading " + Num(s.heading) + " from " +
                          CellText(s.cell) + "): it would be caught at once");
        else if (OnAnyRay(body, circleRays))
            out.Error(level.UnitPlace(i),
                      "the hider stands within the seeker's circle radar at the start (" +
                          Num(circle->_radius) + " m around unit " + Quoted(s.name) +
                          "): it would be caught at once");
    }
}

// The map --------------------------------------------------------------------------------

void CheckOpenEdges(const LevelFile& file, Findings& out) {
    int open = 0;
    int firstColumn = 0, firstRow = 0;
    for (int r = 0; r < file.Rows(); ++r)
        for (int c = 0; c < file.Columns(); ++c) {
            if (file.At(c, r) != '.') continue;
            if (file.At(c - 1, r) != ' ' && file.At(c + 1, r) != ' ' && file.At(c, r - 1) != ' ' &&
                file.At(c, r + 1) != ' ')
                continue;
            if (open++ == 0) {
                firstColumn = c;
                firstRow = r;
            }
        }
    if (open == 0) return;
    out.Warning(file.source + ": at /map/" + std::to_string(firstRow),
                "the floor at " + CellText({float(firstColumn), float(firstRow)}) +
                    " is open to the outside: no wall between it and the edge of the map" +
                    (open > 1 ? " (and " + std::to_string(open - 1) + " more floor cells)" : ""));
}
}  // namespace

std::string LevelFinding::Text() const {
    const std::string kind = error ? "error: " : "warning: ";
    return where.empty() ? kind + what : kind + where + ": " + what;
}

std::vector<LevelFinding> CheckBuiltLevel(const LevelFile& file, Engine::Scene& scene) {
    Findings out;
    CheckOpenEdges(file, out);
    if (file.units.empty()) return out.Take();
    const size_t seeker = file.SeekerIndex();
    const Level level{file, FindBuilt(file, scene), seeker,
                      file.CellToWorld(file.units[seeker].cell)};
    CheckRoles(level, out);
    CheckUnits(level, out);
    CheckCoins(level, out);
    CheckGraphPoints(level, out);
    CheckDoors(level, out);
    CheckFirstSight(level, out);
    return out.Take();
}

void RequirePlayable(const LevelFile& level, Engine::Scene& scene) {
    const std::vector<LevelFinding> findings = CheckBuiltLevel(level, scene);
    const LevelFinding* first = nullptr;
    int errors = 0;
    for (const LevelFinding& f : findings) {
        if (!f.error) {
            Engine::LogConsole::Warning(f.where + ": " + f.what);
            continue;
        }
        if (!first) first = &f;
        ++errors;
    }
    if (!first) return;
    throw Engine::DataError(first->where + ": " + first->what +
                            (errors > 1 ? " (and " + std::to_string(errors - 1) +
                                              " more problems; hideseek validate lists them all)"
                                        : ""));
}

std::vector<LevelFinding> ValidateLevelText(std::string_view text, std::string_view source) {
    auto stopped = [](const std::exception& e) {
        return std::vector<LevelFinding>{{true, "", e.what()}};
    };
    try {
        const LevelFile level = LevelFile::Parse(text, source);
        // A level scene alone would send itself to the shell; a stand-in keeps it here.
        Engine::SceneManager::CreateScene("Validate");
        Engine::Scene& scene = Engine::SceneManager::CreateScene(std::string(source));
        BuildLevel(level, scene);
        return CheckBuiltLevel(level, scene);
    } catch (const Engine::DataError& e) {
        return stopped(e);
    } catch (const Engine::ContentError& e) {
        return stopped(e);
    } catch (const Engine::NavMeshBakeError& e) {
        return stopped(e);
    }
}

}  // namespace Game::Level
