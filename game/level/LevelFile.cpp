/*
 * Turns level text into a LevelFile in two passes and converts between map cells and world points.
 * ParseLevel reads each value on its own and keeps the Json it came from in Places; CheckLevel
 * then compares the values and uses those Json values to fail at the right spot. The first problem
 * found ends the read, so a LevelFile that Parse returns has passed both passes. The checks of the
 * built level later use the same cell conversions.
 */
#include "game/level/LevelFile.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace Game::Level {
namespace {
using Engine::Json;

// Run before an object's members are read, so a misspelt optional member fails instead of quietly
// leaving its default in place. It does not look for absent members.
void CheckMembers(const Json& object, std::initializer_list<std::string_view> known) {
    if (!object.IsObject()) object.Fail("expected an object");
    for (const std::string& key : object.Keys()) {
        bool ok = false;
        for (auto k : known)
            ok = ok || k == key;
        if (ok) continue;
        std::string list;
        for (auto k : known)
            list += (list.empty() ? "" : ", ") + std::string(k);
        object.Fail("unknown member \"" + key + "\"; expected one of " + list);
    }
}

std::string Number(double f) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", f);
    return text;
}

// Ranges are inclusive; `above` makes the low end exclusive. A number too large for a float
// reads as infinite and falls outside every range.
float InRange(const Json& v, float low, float high, const char* what, bool above = false) {
    const float f = v.AsFloat();
    // Written as a negated test so that a value that is not a number fails too. With `above` set,
    // a low end of 0 rejects 0 itself. The message prints the double, so a number too large for a
    // float is shown as written and not as infinity.
    if (!((above ? f > low : f >= low) && f <= high))
        v.Fail(std::string("expected ") + what + (above ? " above " : " from ") + Number(low) +
               (above ? " and at most " : " to ") + Number(high) + ", found " +
               Number(v.AsDouble()));
    return f;
}

float Heading(const Json& v) {
    return InRange(v, -kMaxHeading, kMaxHeading, "a heading in degrees");
}

float Fraction(const Json& v) {
    float f = v.AsFloat();
    if (!(f >= 0 && f <= 1)) v.Fail("expected a number from 0 to 1");
    return f;
}

Engine::Vec2 Pair(const Json& v, const char* what) {
    if (!v.IsArray() || v.Size() != 2) v.Fail(std::string("expected ") + what);
    const Engine::Vec2 pair{v.At(0).AsFloat(), v.At(1).AsFloat()};
    // Cells get no range test during parsing, so infinite values must be stopped here. Callers
    // that have a range, such as the radar, test it afterwards.
    if (!std::isfinite(pair.x) || !std::isfinite(pair.y))
        v.Fail(std::string("expected ") + what + " of numbers within range");
    return pair;
}

// Keeps the array's order and length, because the second pass uses an index into the result to
// find the same entry in the Json. A missing list reads as empty.
template <class T, class Fn>
std::vector<T> ReadList(const Json& list, Fn read) {
    std::vector<T> out;
    if (list.IsMissing()) return out;
    if (!list.IsArray()) list.Fail("expected an array");
    for (size_t i = 0; i < list.Size(); ++i)
        out.push_back(read(list.At(i)));
    return out;
}

// Where the values that the checks compare with each other were written.
struct Places {
    Json map;
    Json units;
    Json coins;
    Json doors;
};

// Stage one, parse: every member on its own (known names, kinds, the range of one value).

std::vector<std::string> ParseMap(const Json& map) {
    // At least one row, and no empty rows: CheckMapRows takes front() without asking, and the
    // column count comes from row 0. Equal row lengths are checked only in the second pass.
    if (!map.IsArray() || map.Size() == 0) map.Fail("expected an array of map rows");
    std::vector<std::string> rows;
    for (size_t r = 0; r < map.Size(); ++r) {
        Json row = map.At(r);
        std::string line = row.AsString();
        if (line.empty()) row.Fail("expected a map row of '#', '.' and ' '");
        for (size_t c = 0; c < line.size(); ++c)
            if (line[c] != '#' && line[c] != '.' && line[c] != ' ')
                row.Fail(std::string("expected '#', '.' or ' ' at column ") + std::to_string(c) +
                         ", found '" + line[c] + "'");
        rows.push_back(std::move(line));
    }
    return rows;
}

// Members left out keep the defaults of UnitSpec. Whether the cell is floor and the name is unique
// waits for CheckUnits, which needs the map and the other units.
UnitSpec ParseUnit(const Json& u) {
    CheckMembers(
        u, {"name", "cell", "heading", "radar", "circleRadar", "seekerModel", "graph", "settings"});
    UnitSpec s;
    s.where = u.Where();
    s.name = u.Get("name").AsString();
    if (s.name.empty() || s.name.find('/') != std::string::npos)
        u["name"].Fail("expected a name without '/'");
    s.cell = Pair(u.Get("cell"), "a cell [column, row]");
    if (u.Has("heading")) s.heading = Heading(u["heading"]);
    if (u.Has("radar")) {
        Json radar = u["radar"];
        s.radarSize = Pair(radar, "the cone size [half width, depth]");
        // Each number is read again by itself so that the failure points at the half width or the
        // depth, not at the pair.
        InRange(radar.At(0), 0, kMaxRadar, "a cone half width in metres", true);
        InRange(radar.At(1), 0, kMaxRadar, "a cone depth in metres", true);
    }
    if (u.Has("circleRadar")) {
        Json c = u["circleRadar"];
        CheckMembers(c, {"radius", "segments"});
        // Radius and segments are independent: giving one leaves the other at its default, so
        // {"radius": 5} still has 10 segments.
        if (c.Has("radius"))
            s.circleRadius = InRange(c["radius"], 0, kMaxCircleRadar, "a radius in metres", true);
        if (c.Has("segments")) {
            s.circleSegments = c["segments"].AsInt();
            if (s.circleSegments < 3 || s.circleSegments > 64)
                c["segments"].Fail("expected 3 to 64 segments");
        }
    }
    if (u.Has("seekerModel")) {
        std::string m = u["seekerModel"].AsString();
        if (m != "standard" && m != "alternative")
            u["seekerModel"].Fail("expected \"standard\" or \"alternative\"");
        // "standard" and a missing member both end as false, so later code cannot tell them apart.
        s.alternativeSeekerModel = m == "alternative";
    }
    if (u.Has("graph")) s.graph = u["graph"].AsString();
    if (u.Has("settings")) {
        // Only the kind is checked here; the settings are kept as Json and their members are not
        // looked at.
        s.settings = u["settings"];
        if (!s.settings.IsObject()) s.settings.Fail("expected an object of graph settings");
    }
    return s;
}

CoinSpec ParseCoin(const Json& c) {
    CheckMembers(c, {"cell", "value", "shakeScaleDuration", "hideScaleDuration"});
    CoinSpec s;
    s.cell = Pair(c.Get("cell"), "a cell [column, row]");
    if (c.Has("value")) {
        s.value = c["value"].AsInt();
        if (s.value < 1 || s.value > kMaxCoinValue)
            c["value"].Fail("expected a value of 1 or more and at most " +
                            std::to_string(kMaxCoinValue) + ", found " + std::to_string(s.value));
    }
    // Pairs each member name with the field it fills, so both durations share one range and one
    // message.
    for (auto [key, field] : {std::pair{"shakeScaleDuration", &s.shakeScaleDuration},
                              std::pair{"hideScaleDuration", &s.hideScaleDuration}})
        if (c.Has(key)) *field = InRange(c[key], 0, kMaxCoinAnimation, "seconds", true);
    return s;
}

DoorSpec ParseDoor(const Json& d) {
    CheckMembers(d, {"cell", "heading", "width", "angleOffset", "lerpFactor", "speedFading"});
    DoorSpec s;
    // The hinge may be fractional and need not be on floor, since doors hang on cell edges and
    // against walls. The second pass only asks that it lies inside the map.
    s.cell = Pair(d.Get("cell"), "a hinge cell [column, row]");
    if (d.Has("heading")) s.heading = Heading(d["heading"]);
    if (d.Has("width")) s.width = InRange(d["width"], 0, kMaxDoorWidth, "a width in cells", true);
    if (d.Has("angleOffset"))
        s.angleOffset =
            InRange(d["angleOffset"], -kMaxAngleOffset, kMaxAngleOffset, "an angle in degrees");
    if (d.Has("lerpFactor"))
        s.lerpFactor =
            InRange(d["lerpFactor"], 0, kMaxLerpFactor, "a swing rate in radians per second", true);
    if (d.Has("speedFading")) s.speedFading = Fraction(d["speedFading"]);
    return s;
}

LevelFile ParseLevel(const Json& root, std::string_view source, Places& places) {
    // "name" and "comment" are accepted but not read, so a designer can label a level without
    // failing the member check.
    CheckMembers(root,
                 {"Duration", "cellSize", "map", "units", "coins", "doors", "name", "comment"});
    LevelFile level;
    level.source = std::string(source);
    level.duration =
        InRange(root.Get("Duration"), kMinDuration, kMaxDuration, "a play time in seconds");
    if (root.Has("cellSize"))
        level.cellSize =
            InRange(root["cellSize"], kMinCellSize, kMaxCellSize, "a cell size in metres");
    // Coins and doors may be absent, which ReadList turns into empty lists. The loops of the
    // second pass then never index their missing Json.
    places = {root.Get("map"), root.Get("units"), root["coins"], root["doors"]};
    level.map = ParseMap(places.map);
    level.units = ReadList<UnitSpec>(places.units, ParseUnit);
    level.coins = ReadList<CoinSpec>(places.coins, ParseCoin);
    level.doors = ReadList<DoorSpec>(places.doors, ParseDoor);
    return level;
}

// Stage two, check: the values against each other and against the map.

void CheckMapRows(const LevelFile& level, const Json& map) {
    // Columns() is the length of row 0 and At() indexes every row up to it, so a shorter row would
    // be read past its end. This check must therefore come before the ones that look up cells.
    const size_t width = level.map.front().size();
    for (size_t r = 1; r < level.map.size(); ++r)
        if (level.map[r].size() != width)
            map.At(r).Fail("expected a row of " + std::to_string(width) +
                           " cells like row 0, found " + std::to_string(level.map[r].size()));
}

void CheckOnFloor(const LevelFile& level, const Json& cellAt, Engine::Vec2 cell, const char* what) {
    if (level.IsFloor(cell)) return;
    if (!level.IsInside(cell))
        cellAt.Fail(std::string("expected ") + what +
                    " on a floor cell ('.'), found a cell off the map");
    // Being inside does not mean a map character was found: on a map of 5 columns, column 4.5 is
    // on the outline but rounds to 5, and At() answers ' '.
    const long column = std::lround(cell.x), row = std::lround(cell.y);
    cellAt.Fail(std::string("expected ") + what + " on a floor cell ('.'), found '" +
                level.At(int(column), int(row)) + "' at column " + std::to_string(column) +
                ", row " + std::to_string(row));
}

void CheckUnits(const LevelFile& level, const Json& units) {
    if (level.units.size() < 2)
        units.Fail("expected at least two units (a seeker and a hider), found " +
                   std::to_string(level.units.size()));
    for (size_t i = 0; i < level.units.size(); ++i) {
        CheckOnFloor(level, units.At(i)["cell"], level.units[i].cell, "the unit");
        // Compares with earlier units only, so the later of two equal names is the one reported.
        // Names must be unique because FindBuilt looks units up by name and would give both
        // entries the same view.
        for (size_t j = 0; j < i; ++j)
            if (level.units[i].name == level.units[j].name)
                units.At(i)["name"].Fail("expected a unit name used once, \"" +
                                         level.units[i].name + "\" is also unit " +
                                         std::to_string(j));
    }
}

void CheckLevel(const LevelFile& level, const Places& places) {
    CheckMapRows(level, places.map);
    CheckUnits(level, places.units);
    for (size_t i = 0; i < level.coins.size(); ++i)
        CheckOnFloor(level, places.coins.At(i)["cell"], level.coins[i].cell, "the coin");
    for (size_t i = 0; i < level.doors.size(); ++i) {
        // Where the leaf runs is left to CheckDoors, which measures the built door.
        if (!level.IsInside(level.doors[i].cell))
            places.doors.At(i)["cell"].Fail("expected a hinge inside the map");
    }
}
}  // namespace

// Rows count downwards while z grows upwards, hence the swapped subtraction. On a map of 5 columns
// and 3 rows with 2 m cells, cell [0, 0] lies at x -4, z 2 and cell [3, 1.5] at x 2, z -1.
Engine::Vec3 LevelFile::CellToWorld(Engine::Vec2 cell) const {
    float x = (cell.x - (Columns() - 1) * 0.5f) * cellSize;
    float z = ((Rows() - 1) * 0.5f - cell.y) * cellSize;
    return {x, 0, z};
}

// Cell centres are whole numbers, so the outline runs half a cell beyond the first and last
// centres.
bool LevelFile::IsInside(Engine::Vec2 cell) const {
    return cell.x >= -0.5f && cell.y >= -0.5f && cell.x <= Columns() - 0.5f &&
           cell.y <= Rows() - 0.5f;
}

char LevelFile::At(int column, int row) const {
    // This test relies on rows of equal length, as it compares the column with row 0's width.
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns()) return ' ';
    return map[row][column];
}

// Inverse of CellToWorld: with the same 5 by 3 map, x 2 and z -1 give back [3, 1.5]. The cell size
// must not be zero, which its minimum ensures for parsed levels.
Engine::Vec2 LevelFile::WorldToCell(Engine::Vec3 world) const {
    return {world.x / cellSize + (Columns() - 1) * 0.5f, (Rows() - 1) * 0.5f - world.z / cellSize};
}

char LevelFile::CellAt(Engine::Vec2 cell) const {
    // Far outside the map (or not a number), rounding would overflow.
    if (!(std::fabs(cell.x) < 1e6f && std::fabs(cell.y) < 1e6f)) return ' ';
    // Halves round away from zero, so a point on the edge between two cells belongs to the higher
    // one: row 1.5 reads row 2, and -0.5 reads row -1, off the map.
    return At(int(std::lround(cell.x)), int(std::lround(cell.y)));
}

bool LevelFile::IsFloor(Engine::Vec2 cell) const {
    return CellAt(cell) == '.';
}

size_t LevelFile::SeekerIndex() const {
    size_t best = 0;
    float bestDistance = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const Engine::Vec3 p = CellToWorld(units[i].cell);
        // The squared distance is enough for comparing. With 2 m cells on a 5 by 3 map, units at
        // [1, 1] and [3, 1] both give 4, and the strict comparison below keeps the earlier one.
        const float d = p.x * p.x + p.z * p.z;
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

LevelFile LevelFile::Parse(std::string_view text, std::string_view source) {
    Places places;
    // The parsed root is a temporary that is gone once this line ends, so the Json values kept in
    // places and in each unit's settings must stay usable without it.
    LevelFile level = ParseLevel(Json::Parse(text, source), source, places);
    CheckLevel(level, places);
    return level;
}

}  // namespace Game::Level
