#pragma once
// A behaviour graph as content: the states of a computer-driven unit, the node each state
// carries with its setting, and the transitions between them. A graph is read from a file,
// checked as a whole, and turned into an animator controller whose states hold the nodes.
//
//   {
//     "description": "what the graph does",             optional
//     "settings": {                                     optional: values a level may override
//       "wait": 2,                                      a number
//       "lookAround": true,                             true or false
//       "home": [0, 0, 4],                              a vector [x, y, z] (world metres)
//       "pointA": "vector"                              required: each level must give it
//     },
//     "parameters": {                                   optional: the graph's own parameters
//       "lookAround": {"type": "bool", "default": "$lookAround"},
//       "laps": {"type": "int", "default": 2},          bool, int, float (default a literal or
//       "brave": false                                  a $setting) or trigger; a bare
//     },                                                true/false or number is a bool/float
//     "entry": "Patrol",                                optional: the first state by default
//     "states": [
//       {"name": "Patrol", "node": "PathToRandomPositionNode",
//        "transitions": [
//          {"to": "Look", "conditions": [{"parameter": "lookAround", "mode": "If"}]},
//          {"to": "Patrol"}]},
//       {"name": "Look", "node": {"type": "RotateByNode", "angle": 120}, "next": "Wait"},
//       {"name": "Wait", "node": {"type": "TimeNode", "time": "$wait"},
//        "transitions": [{"to": "Patrol", "exitTime": 1}]}
//     ]
//   }
//
// A state's node is a type name or an object with "type" and the type's one setting:
// TimeNode / RotateToPlayerNode "time" (seconds, 0 to 600), RotateByNode "angle" (degrees,
// -3600 to 3600; a negative angle turns the other way), PathToNode "position" ([x, y, z]; a
// level checks that it lies on its walkable area), GoToRandomPointInRadiusNode "radius"
// (metres, above 0 and at most 100);
// GoToLastSeePlayerPositionNode and PathToRandomPositionNode have none. Any number, vector
// or bool of a node, a parameter default or a condition threshold may be "$name" of a setting.
//
// Transitions are checked in order once the node has completed; the first whose conditions
// hold is taken. "next": "X" is short for one transition to X. "exitTime" (above 0, at most
// 1, default 1) is how far through the released state the graph must be. Condition modes:
// If, IfNot (bool parameters; If also triggers), Greater, Less, Equals, NotEqual (int and
// float parameters, with a "threshold"). A state without transitions ends the graph there.
//
// Reading goes in stages (GraphRecord.h): parse the file's shape, check its names against
// each other, build a controller from one unit's values.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "engine/Math.h"
#include "units/graphs/GraphRecord.h"

namespace Game::Graphs {

class BehaviourGraph {
  public:
    using CellToWorld = Graphs::CellToWorld;

    // Reads and checks the whole graph; throws Engine::DataError naming `source`, the place
    // and what was expected. Nothing of a node runs here.
    static BehaviourGraph Parse(std::string_view text, std::string_view source, std::string name);

    const std::string& Name() const { return _name; }
    const std::string& Source() const { return _source; }
    // The settings a level may override, in file order.
    std::vector<std::string> SettingNames() const;
    // "wait (a number), home (a vector [x, y, z])"
    std::string SettingsText() const;

    // The controller for one unit: the graph's settings overlaid with `overrides` (an object
    // of setting values, or null). A vector override may also be {"cell": [column, row]} when
    // `cellToWorld` is given. Throws Engine::DataError at the override's place, or at
    // `unitWhere` for a required setting that is not given. The default controller (no
    // overrides) is made once and shared.
    std::shared_ptr<const Engine::AnimatorController> Instantiate(
        const Engine::Json& overrides = {}, const CellToWorld& cellToWorld = {},
        std::string_view unitWhere = {}) const;

    // Where the node setting of state `state` comes from for a unit with `overrides`: the
    // override, else the setting's default in the graph file, else the literal in the graph
    // file. None when the state has no setting (or there is no such state).
    std::optional<Engine::Json> FieldPlace(std::string_view state,
                                           const Engine::Json& overrides = {}) const;

  private:
    BehaviourGraph() = default;

    std::string _name;
    std::string _source;
    GraphRecord _graph;
    std::shared_ptr<const Engine::AnimatorController> _default;  // null with required settings
};

}  // namespace Game::Graphs
