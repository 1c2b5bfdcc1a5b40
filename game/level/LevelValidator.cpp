/*
 * Judges whether a level can be played by querying the world built from it instead of re-reading
 * its text. CheckBuiltLevel turns the level file and its scene into one BuiltLevel, passes that to
 * a row of checks and gathers their findings in a shared Findings. Two callers use it:
 * RequirePlayable turns the result into log lines and an exception for a level load, and
 * ValidateLevelText parses and builds the level itself before returning the full list. The
 * reachability tests go through static NavMesh calls that take no scene, so the level's own mesh
 * must be baked before the checks run.
 */
#include "game/level/LevelValidator.h"

#include <cmath>
#include <utility>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/NavMesh.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelChecks.h"
#include "game/level/UnitBuilder.h"
#include "units/UnitView.h"
#include "units/graphs/GraphLibrary.h"
#include "units/nodes/PathToNode.h"

namespace Game::Level {
namespace {
using namespace Checks;
using Engine::NavMesh;
using Engine::Vec2;
using Engine::Vec3;

// A unit stands where the builder could place it; a graph point is held to the same.
constexpr float kUnitReach = 0.25f;
constexpr float kPointReach = 0.25f;
// The default coin radius: a coin farther than this from any walkable point is never taken.
constexpr float kCoinReach = 1.0f;

// Roles ----------------------------------------------------------------------------------

enum class Role { None, Seeker, Hider };

// Matches the prefix at position 0 alone, so "hider-seeker-x" counts as a hider graph. An empty or
// differently named graph gives None and can't clash with a role; for an empty one the unit
// builder picks the default that fits the role.
Role GraphRole(const UnitSpec& u) {
    if (u.graph.rfind("seeker-", 0) == 0) return Role::Seeker;
    if (u.graph.rfind("hider-", 0) == 0) return Role::Hider;
    return Role::None;
}

// Feeds just the hint in CheckRoles about which unit may have been meant as the seeker; it does
// not decide who plays it.
bool LooksLikeSeeker(const UnitSpec& u) {
    return GraphRole(u) == Role::Seeker || u.alternativeSeekerModel;
}

// The squared distance on the floor plane, enough for comparing units: (3, 4) and (-5, 0) both
// give 25 and count as a tie. Height is ignored.
float OriginDistance(const LevelFile& file, const UnitSpec& u) {
    const Vec3 p = file.CellToWorld(u.cell);
    return p.x * p.x + p.z * p.z;
}

// Needs a level with at least one unit, since it indexes the seeker at once. The first pass warns
// of ties and looks for a likelier seeker, so that the error after it can already name that unit;
// the second pass holds the remaining units to the hider role.
void CheckRoles(const BuiltLevel& level, Findings& out) {
    const LevelFile& file = level.file;
    const UnitSpec& seeker = file.units[level.seeker];
    const float nearest = OriginDistance(file, seeker);
    std::string moveHint;
    for (size_t i = 0; i < file.units.size(); ++i) {
        if (i == level.seeker) continue;
        const UnitSpec& u = file.units[i];
        // Exact float equality is meant here: both sides come from the same formula, and a unit
        // merely close to the seeker's distance is no tie.
        if (OriginDistance(file, u) == nearest)
            out.Warning(level.UnitPlace(i), "stands as near the origin as unit " +
                                                level.SeekerName() +
                                                "; the first of them in the file plays the seeker");
        // The first match wins. The unit's place begins with the source name and a two-character
        // separator, cut off here because the error already opens with the file: for
        // "levels/Level1.json" the first 20 characters go and "at /units/2" stays.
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
        // A unit with both a seeker graph and the alternative model gets the graph error alone, as
        // the branches exclude each other.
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

void CheckUnits(const BuiltLevel& level, Findings& out) {
    const LevelFile& file = level.file;
    for (size_t i = 0; i < file.units.size(); ++i) {
        const Vec3 at = file.CellToWorld(file.units[i].cell);
        // The seeker is the starting point of the search, so it is not tested against itself.
        if (i != level.seeker && !NavMesh::IsReachable(level.seekerAt, at, kUnitReach))
            out.Error(level.UnitPlace(i), "the unit cannot be reached from the seeker " +
                                              level.SeekerName() +
                                              " over the walkable area: it is walled in");
        // Looking back at earlier units alone reports each overlapping pair once, on the later
        // unit of the file.
        for (size_t j = 0; j < i; ++j) {
            const Vec3 other = file.CellToWorld(file.units[j].cell);
            // Two bodies of radius 0.35 touch at 0.7 m. Offsets of 0.4 and 0.5 give about 0.64 and
            // a warning; 0.5 and 0.5 give about 0.71 and none.
            if (std::hypot(at.x - other.x, at.z - other.z) < 2 * kUnitRadius)
                out.Warning(level.UnitPlace(i), "the unit stands on unit " +
                                                    Quoted(file.units[j].name) +
                                                    " (their bodies overlap)");
        }
    }
}

void CheckCoins(const BuiltLevel& level, Findings& out) {
    const LevelFile& file = level.file;
    for (size_t i = 0; i < file.coins.size(); ++i) {
        const Vec3 at = file.CellToWorld(file.coins[i].cell);
        // Tested before reachability so that a coin with no floor near it gets this more exact
        // reason, and one error instead of two.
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
    // Returns the first problem found, or an empty string for a usable point. The tests run from
    // coarse to fine: map bounds, cell character, nearby walkable floor, then a route from the
    // unit's start. Each later test can rely on the earlier ones having passed, as the map is read
    // only for a cell inside it.
    const Vec2 cell = file.WorldToCell(p);
    const std::string point = "the point [" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + "]";
    if (!file.IsInside(cell)) return point + " lies off the map";
    // Used for the messages about a whole cell: 3.4 becomes 3 and 3.5 becomes 4. The later
    // messages show the unrounded cell, because there the exact spot within it matters.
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

// Reads the points from the controller attached to the built unit, so the level's overrides and
// default graphs are covered as they will run. The view list is indexed like the file's units; a
// unit without a view, behaviour animator or controller is skipped.
void CheckGraphPoints(const BuiltLevel& level, Findings& out) {
    const LevelFile& file = level.file;
    for (size_t i = 0; i < file.units.size(); ++i) {
        const UnitView* view = level.built.units[i];
        const Engine::Animator* behaviour = view ? view->_enemyBehaviour.Get() : nullptr;
        if (!behaviour || !behaviour->Controller()) continue;
        const Engine::AnimatorController& controller = *behaviour->Controller();
        // Looked up by the controller's name, not the unit's graph entry, which is empty when the
        // unit runs a default graph.
        const Graphs::BehaviourGraph& graph = Graphs::GraphLibrary::Get(controller.name);
        const UnitSpec& u = file.units[i];
        const Vec3 unitAt = file.CellToWorld(u.cell);
        for (const Engine::AnimatorLayer& layer : controller.layers)
            for (const Engine::AnimatorState& state : layer.states)
                for (const auto& behaviourNode : state.behaviours) {
                    // States hold nodes of many kinds; the cast picks out those with a walk target
                    // and gives null for the rest.
                    const auto* path = dynamic_cast<const Enemy::PathToNode*>(behaviourNode.get());
                    if (!path) continue;
                    const std::string problem = PointProblem(file, path->Position(), unitAt);
                    if (problem.empty()) continue;
                    // Points at the value that set the target if the graph can tell where that is,
                    // and otherwise at the unit's own entry.
                    const std::optional<Engine::Json> place =
                        graph.FieldPlace(state.name, u.settings);
                    out.Error((place ? place->Where() : u.where) + " (unit " + Quoted(u.name) +
                                  ", state " + Quoted(state.name) + " of behaviour graph " +
                                  Quoted(graph.Name()) + ")",
                              "the walk of the PathToNode: " + problem);
                }
    }
}

// The map --------------------------------------------------------------------------------

void CheckOpenEdges(const LevelFile& file, Findings& out) {
    int open = 0;
    int firstColumn = 0, firstRow = 0;
    for (int r = 0; r < file.Rows(); ++r)
        for (int c = 0; c < file.Columns(); ++c) {
            if (file.At(c, r) != '.') continue;
            // Just the four side neighbours count, so a gap at a corner is not open. On the border
            // these coordinates run to -1 or one past the last row or column, so At must accept
            // them.
            if (file.At(c - 1, r) != ' ' && file.At(c + 1, r) != ' ' && file.At(c, r - 1) != ' ' &&
                file.At(c, r + 1) != ' ')
                continue;
            // Keeps the first open cell in row order and counts the others, giving one warning for
            // the whole map: five open cells read as the first "and 4 more floor cells".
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

// A finding without a place, such as one ValidateLevelText makes from an exception, leaves that
// part out along with its colon.
std::string LevelFinding::Text() const {
    const std::string kind = error ? "error: " : "warning: ";
    return where.empty() ? kind + what : kind + where + ": " + what;
}

std::vector<LevelFinding> CheckBuiltLevel(const LevelFile& file, Engine::Scene& scene) {
    Findings out;
    CheckOpenEdges(file, out);
    // The map check needs no units, but everything below starts from the seeker. Returning here
    // keeps file.units[seeker] from indexing an empty list.
    if (file.units.empty()) return out.Take();
    const size_t seeker = file.SeekerIndex();
    const BuiltLevel level{file, FindBuilt(file, scene), seeker,
                           file.CellToWorld(file.units[seeker].cell)};
    // The findings are added in the order of these calls, with the role checks ahead of those that
    // measure from the seeker.
    CheckRoles(level, out);
    CheckUnits(level, out);
    CheckCoins(level, out);
    CheckGraphPoints(level, out);
    CheckDoors(level, out);
    CheckFirstSight(level, out);
    return out.Take();
}

// Goes through the whole list before throwing, so warnings are logged even when the level is
// refused. The pointer to the first error stays valid because the list is not changed. With three
// errors the message carries the first "and 2 more problems".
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

// Failures of reading, content lookup and mesh baking become a single error finding with an empty
// place, its text being the exception's message. Other exception types pass through to the caller.
std::vector<LevelFinding> ValidateLevelText(std::string_view text, std::string_view source) {
    auto stopped = [](const std::exception& e) {
        return std::vector<LevelFinding>{{true, "", e.what()}};
    };
    try {
        // Parsed before a scene is created, so malformed text ends here without having touched the
        // scene manager.
        const LevelFile level = LevelFile::Parse(text, source);
        // A level scene alone would send itself to the shell; a stand-in keeps it here.
        Engine::SceneManager::CreateScene("Validate");
        // Must be the second scene: LevelView::Awake loads scene 0 when it finds itself in the
        // sole scene with a nonzero build index.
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
