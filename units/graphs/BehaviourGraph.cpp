/*
 * Turns the text of a behaviour graph into a checked record and makes animator controllers from
 * it, one set of values at a time. Parse reads the record, checks its names and does a trial
 * build, which may be kept as the shared default. Instantiate overlays a level's overrides on a
 * copy of the settings and builds from that copy, leaving the record as it was read. FieldPlace
 * follows the same precedence, override before default, but only reports where a value stands.
 */
#include "units/graphs/BehaviourGraph.h"

#include <algorithm>

#include "engine/AnimatorController.h"
#include "units/graphs/GraphJson.h"

namespace Game::Graphs {
namespace {
using Engine::Json;

// One override of a level, checked against the setting it replaces.
void CheckOverride(const Json& v, const GraphSetting& setting, const std::string& graphName,
                   bool cells) {
    // The override must be of the same kind as the setting, so a setting of 2 takes 5 but not
    // true. A cell object passes only for a vector and only when the caller can convert cells.
    // Ranges are not looked at here; they are tested when the graph is built.
    bool fits = LiteralKind(v) == setting.kind;
    if (!fits && setting.kind == ValueKind::Vector && cells && v.IsObject()) {
        CheckMembers(v, {"cell"}, "a vector [x, y, z] or {\"cell\": [column, row]}");
        Json cell = v.Get("cell");
        if (!cell.IsArray() || cell.Size() != 2 || !cell.At(0).IsNumber() || !cell.At(1).IsNumber())
            cell.Fail("expected a map cell [column, row]");
        fits = true;
    }
    if (!fits)
        v.Fail("expected " + std::string(KindText(setting.kind)) +
               (setting.kind == ValueKind::Vector && cells ? " or {\"cell\": [column, row]}" : "") +
               " for the setting " + Quoted(setting.name) + " of behaviour graph " +
               Quoted(graphName));
}
}  // namespace

BehaviourGraph BehaviourGraph::Parse(std::string_view text, std::string_view source,
                                     std::string name) {
    BehaviourGraph graph;
    graph._name = std::move(name);
    graph._source = std::string(source);
    graph._graph = ParseGraph(Json::Parse(text, source));
    // Must precede the build, which looks up settings by name and relies on references having been
    // checked.
    CheckGraph(graph._graph);
    // Built once here so that a value out of range fails the file itself; kept for the units
    // that override nothing when no setting is required.
    auto controller = BuildGraph(graph._graph, graph._graph.settings, {}, graph._name, source);
    // With a required setting unset, the trial build used zero in its place and skipped that
    // value's range check. It still tests the rest of the file, but no unit may run it.
    const auto& settings = graph._graph.settings;
    if (std::none_of(settings.begin(), settings.end(),
                     [](const GraphSetting& s) { return s.required; }))
        graph._default = std::move(controller);
    return graph;
}

std::vector<std::string> BehaviourGraph::SettingNames() const {
    std::vector<std::string> names;
    for (const GraphSetting& s : _graph.settings)
        names.push_back(s.name);
    return names;
}

std::string BehaviourGraph::SettingsText() const {
    std::vector<std::string> parts;
    for (const GraphSetting& s : _graph.settings)
        parts.push_back(s.name + " (" + std::string(KindText(s.kind)) +
                        (s.required ? ", required)" : ")"));
    return List(parts);
}

std::shared_ptr<const Engine::AnimatorController> BehaviourGraph::Instantiate(
    const Json& overrides, const CellToWorld& cellToWorld, std::string_view unitWhere) const {
    const bool none = overrides.IsNull() || overrides.IsMissing();
    // Only null or missing overrides share the default. An empty object goes on to a build of its
    // own, with the same values.
    if (none && _default) return _default;
    std::vector<GraphSetting> settings = _graph.settings;
    if (!none) {
        if (!overrides.IsObject()) overrides.Fail("expected an object of graph settings");
        for (const std::string& key : overrides.Keys()) {
            Json v = overrides[key];
            auto found = std::find_if(settings.begin(), settings.end(),
                                      [&](const GraphSetting& s) { return s.name == key; });
            if (found == settings.end())
                v.Fail("unknown setting " + Quoted(key) + " of behaviour graph " + Quoted(_name) +
                       " (expected " + SettingsText() + ")");
            CheckOverride(v, *found, _name, bool(cellToWorld));
            // The override is stored with its place, so a range failure during the build points at
            // the level's value and not at the graph file.
            found->value = v;
        }
    }
    // Runs after the overlay, so a required setting counts as given whether or not other settings
    // were overridden.
    for (const GraphSetting& s : settings)
        if (s.value.IsNull())
            throw Engine::DataError((unitWhere.empty() ? _source : std::string(unitWhere)) +
                                    ": expected the setting " + Quoted(s.name) + " (" +
                                    std::string(KindText(s.kind)) + ") of behaviour graph " +
                                    Quoted(_name) + " in \"settings\"");
    return BuildGraph(_graph, settings, cellToWorld, _name, _source);
}

std::optional<Json> BehaviourGraph::FieldPlace(std::string_view state,
                                               const Json& overrides) const {
    for (const GraphState& s : _graph.states) {
        if (s.name.AsString() != state) continue;
        if (!s.field) return std::nullopt;
        if (!IsReference(s.field->at)) return s.field->at;
        // Drops the leading "$": for "$wait" the name is "wait", and an override of 5 is returned
        // in preference to a default of 2.
        const std::string name = s.field->at.AsString().substr(1);
        if (overrides.IsObject() && overrides.Has(name)) return overrides[name];
        for (const GraphSetting& setting : _graph.settings)
            if (setting.name == name && !setting.value.IsNull()) return setting.value;
        // Reached when a required setting has no override: the reference itself is then the best
        // place to report.
        return s.field->at;
    }
    return std::nullopt;
}

}  // namespace Game::Graphs
