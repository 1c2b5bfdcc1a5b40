#include "units/graphs/BehaviourGraph.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "engine/AnimatorController.h"
#include "units/nodes/Node.h"

namespace Game::Graphs {
namespace {
using Engine::Json;

// A node's state holds it until the node lets go; the state's length only scales exit times.
constexpr float kStateLength = 1;
constexpr const char* kLayerName = "Base Layer";

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string List(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

void CheckMembers(const Json& object, std::initializer_list<std::string_view> allowed,
                  std::string_view what) {
    if (!object.IsObject()) object.Fail("expected " + std::string(what));
    for (const std::string& key : object.Keys())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            std::vector<std::string> names(allowed.begin(), allowed.end());
            object[key].Fail("unknown member " + Quoted(key) + " (expected " + List(names) + ")");
        }
}

bool IsVectorArray(const Json& v) {
    if (!v.IsArray() || v.Size() != 3) return false;
    for (const Json& e : v.Elements())
        if (!e.IsNumber()) return false;
    return true;
}

std::optional<ValueKind> LiteralKind(const Json& v) {
    if (v.IsBool()) return ValueKind::Bool;
    if (v.IsNumber()) return ValueKind::Number;
    if (IsVectorArray(v)) return ValueKind::Vector;
    return std::nullopt;
}

bool IsReference(const Json& v) {
    if (!v.IsString()) return false;
    std::string text = v.AsString();
    return !text.empty() && text.front() == '$';
}

std::optional<ValueKind> KindNamed(std::string_view name) {
    if (name == "number") return ValueKind::Number;
    if (name == "vector") return ValueKind::Vector;
    if (name == "bool") return ValueKind::Bool;
    return std::nullopt;
}

Engine::AnimatorConditionMode ModeNamed(const Json& mode) {
    using M = Engine::AnimatorConditionMode;
    static const std::pair<const char*, M> modes[] = {
        {"If", M::If},     {"IfNot", M::IfNot},   {"Greater", M::Greater},
        {"Less", M::Less}, {"Equals", M::Equals}, {"NotEqual", M::NotEqual}};
    std::string text = mode.AsString();
    for (const auto& [name, m] : modes)
        if (text == name) return m;
    mode.Fail("unknown condition mode " + Quoted(text) +
              " (expected If, IfNot, Greater, Less, Equals or NotEqual)");
}

bool Fits(Engine::AnimatorConditionMode mode, Engine::AnimatorParameterType type) {
    using M = Engine::AnimatorConditionMode;
    using T = Engine::AnimatorParameterType;
    if (mode == M::If) return type == T::Bool || type == T::Trigger;
    if (mode == M::IfNot) return type == T::Bool;
    return type == T::Float || type == T::Int;
}

const char* TypeWord(Engine::AnimatorParameterType type) {
    using T = Engine::AnimatorParameterType;
    switch (type) {
        case T::Bool:
            return "bool";
        case T::Int:
            return "int";
        case T::Float:
            return "float";
        case T::Trigger:
            return "trigger";
    }
    return "?";
}

// Resolves the values of one build: literals are checked where they are written, "$name"
// reads the setting (its default in the graph file or the level's override).
class BehaviourGraphResolver {
  public:
    struct SettingView {
        const std::string* name;
        ValueKind kind;
        const Json* value;  // null: required and not given (dry run)
    };

    BehaviourGraphResolver(std::vector<SettingView> settings,
                           const BehaviourGraph::CellToWorld& cellToWorld)
        : settings_(std::move(settings)), cellToWorld_(cellToWorld) {}

    // The located value, or none for a required setting in a dry run.
    std::optional<Json> Value(const Json& v, ValueKind kind) const {
        if (!IsReference(v)) {
            if (LiteralKind(v) != kind)
                v.Fail("expected " + std::string(KindText(kind)) + " or a \"$setting\"");
            return v;
        }
        const std::string name = v.AsString().substr(1);
        for (const SettingView& s : settings_) {
            if (*s.name != name) continue;
            if (s.kind != kind)
                v.Fail("the setting " + Quoted(name) + " is " + std::string(KindText(s.kind)) +
                       "; expected " + std::string(KindText(kind)) + " here");
            if (!s.value) return std::nullopt;
            return *s.value;
        }
        std::vector<std::string> names;
        for (const SettingView& s : settings_)
            names.push_back("$" + *s.name);
        v.Fail("unknown setting " + Quoted(v.AsString()) +
               " (expected one of the graph's settings: " + List(names) + ")");
    }

    static float Number(const std::optional<Json>& v) { return v ? v->AsFloat() : 0.0f; }
    static bool Bool(const std::optional<Json>& v) { return v && v->AsBool(); }

    Engine::Vec3 Vector(const std::optional<Json>& v) const {
        if (!v) return {};
        if (v->IsArray()) return {v->At(0).AsFloat(), v->At(1).AsFloat(), v->At(2).AsFloat()};
        // {"cell": [column, row]} from a level file, checked when the override was taken.
        Json cell = v->Get("cell");
        if (!cellToWorld_) v->Fail("expected a vector [x, y, z]: map cells need a level");
        return cellToWorld_({cell.At(0).AsFloat(), cell.At(1).AsFloat()});
    }

  private:
    std::vector<SettingView> settings_;
    const BehaviourGraph::CellToWorld& cellToWorld_;
};
}  // namespace

BehaviourGraph BehaviourGraph::Parse(std::string_view text, std::string_view source,
                                     std::string name) {
    BehaviourGraph graph;
    graph._name = std::move(name);
    graph._source = std::string(source);
    graph._document = Json::Parse(text, source);
    const Json& doc = graph._document;
    CheckMembers(doc, {"description", "settings", "parameters", "entry", "states"},
                 "a behaviour graph object");
    if (doc.Has("description")) (void)doc["description"].AsString();

    bool anyRequired = false;
    if (doc.Has("settings")) {
        Json settings = doc["settings"];
        if (!settings.IsObject()) settings.Fail("expected an object of settings");
        for (const std::string& key : settings.Keys()) {
            Json v = settings[key];
            if (key.empty() || key.front() == '$')
                v.Fail("expected a setting name that does not start with '$'");
            Setting s;
            s.name = key;
            if (std::optional<ValueKind> kind = LiteralKind(v)) {
                s.kind = *kind;
                s.value = v;
            } else if (std::optional<ValueKind> required =
                           v.IsString() ? KindNamed(v.AsString()) : std::nullopt) {
                s.kind = *required;
                s.required = true;
                anyRequired = true;
            } else {
                v.Fail(
                    "expected a default value (a number, true or false, or [x, y, z]) or the "
                    "kind of a setting every level must give (\"number\", \"vector\" or "
                    "\"bool\")");
            }
            graph._settings.push_back(std::move(s));
        }
    }
    auto controller = graph.Build(graph._settings, {});
    if (!anyRequired) graph._default = std::move(controller);
    return graph;
}

std::vector<std::string> BehaviourGraph::SettingNames() const {
    std::vector<std::string> names;
    for (const Setting& s : _settings)
        names.push_back(s.name);
    return names;
}

std::string BehaviourGraph::SettingsText() const {
    std::vector<std::string> parts;
    for (const Setting& s : _settings)
        parts.push_back(s.name + " (" + std::string(KindText(s.kind)) +
                        (s.required ? ", required)" : ")"));
    return List(parts);
}

std::shared_ptr<const Engine::AnimatorController> BehaviourGraph::Instantiate(
    const Json& overrides, const CellToWorld& cellToWorld, std::string_view unitWhere) const {
    if ((overrides.IsNull() || overrides.IsMissing()) && _default) return _default;
    std::vector<Setting> settings = _settings;
    if (!overrides.IsNull() && !overrides.IsMissing()) {
        if (!overrides.IsObject()) overrides.Fail("expected an object of graph settings");
        for (const std::string& key : overrides.Keys()) {
            Json v = overrides[key];
            auto found = std::find_if(settings.begin(), settings.end(),
                                      [&](const Setting& s) { return s.name == key; });
            if (found == settings.end())
                v.Fail("unknown setting " + Quoted(key) + " of behaviour graph " + Quoted(_name) +
                       " (expected " + SettingsText() + ")");
            bool fits = LiteralKind(v) == found->kind;
            if (!fits && found->kind == ValueKind::Vector && cellToWorld && v.IsObject()) {
                CheckMembers(v, {"cell"}, "a vector [x, y, z] or {\"cell\": [column, row]}");
                Json cell = v.Get("cell");
                if (!cell.IsArray() || cell.Size() != 2 || !cell.At(0).IsNumber() ||
                    !cell.At(1).IsNumber())
                    cell.Fail("expected a map cell [column, row]");
                fits = true;
            }
            if (!fits)
                v.Fail("expected " + std::string(KindText(found->kind)) +
                       (found->kind == ValueKind::Vector && cellToWorld
                            ? " or {\"cell\": [column, row]}"
                            : "") +
                       " for the setting " + Quoted(key) + " of behaviour graph " + Quoted(_name));
            found->value = v;
        }
    }
    for (const Setting& s : settings)
        if (s.value.IsNull())
            throw Engine::DataError((unitWhere.empty() ? _source : std::string(unitWhere)) +
                                    ": expected the setting " + Quoted(s.name) + " (" +
                                    std::string(KindText(s.kind)) + ") of behaviour graph " +
                                    Quoted(_name) + " in \"settings\"");
    return Build(settings, cellToWorld);
}

std::shared_ptr<const Engine::AnimatorController> BehaviourGraph::Build(
    const std::vector<Setting>& settings, const CellToWorld& cellToWorld) const {
    std::vector<BehaviourGraphResolver::SettingView> views;
    for (const Setting& s : settings)
        views.push_back({&s.name, s.kind, s.value.IsNull() ? nullptr : &s.value});
    const BehaviourGraphResolver resolve(std::move(views), cellToWorld);
    const Json& doc = _document;

    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->name = _name;

    if (doc.Has("parameters")) {
        Json parameters = doc["parameters"];
        if (!parameters.IsObject()) parameters.Fail("expected an object of parameters");
        for (const std::string& key : parameters.Keys()) {
            Json p = parameters[key];
            Engine::AnimatorParameter out;
            out.name = key;
            using T = Engine::AnimatorParameterType;
            if (p.IsBool()) {
                out.type = T::Bool;
                out.defaultBool = p.AsBool();
            } else if (p.IsNumber()) {
                out.type = T::Float;
                out.defaultFloat = p.AsFloat();
            } else {
                CheckMembers(p, {"type", "default"},
                             "true or false, a number, or {\"type\": ..., \"default\": ...}");
                Json type = p.Get("type");
                std::string word = type.AsString();
                Json def = p["default"];
                const bool hasDefault = !def.IsMissing();
                if (word == "bool") {
                    out.type = T::Bool;
                    if (hasDefault)
                        out.defaultBool = resolve.Bool(resolve.Value(def, ValueKind::Bool));
                } else if (word == "float") {
                    out.type = T::Float;
                    if (hasDefault)
                        out.defaultFloat = resolve.Number(resolve.Value(def, ValueKind::Number));
                } else if (word == "int") {
                    out.type = T::Int;
                    if (hasDefault) {
                        std::optional<Json> v = resolve.Value(def, ValueKind::Number);
                        if (v) out.defaultInt = v->AsInt();
                    }
                } else if (word == "trigger") {
                    out.type = T::Trigger;
                    if (hasDefault) def.Fail("expected no default: a trigger starts unset");
                } else {
                    type.Fail("unknown parameter type " + Quoted(word) +
                              " (expected bool, int, float or trigger)");
                }
            }
            controller->parameters.push_back(std::move(out));
        }
    }

    Json states = doc.Get("states");
    if (!states.IsArray() || states.Size() == 0)
        states.Fail("expected a non-empty array of states");
    Engine::AnimatorLayer layer;
    layer.name = kLayerName;
    std::vector<std::string> stateNames;
    std::vector<Json> stateNameValues;
    for (const Json& s : states.Elements()) {
        CheckMembers(s, {"name", "node", "next", "transitions"}, "a state object");
        Json nameValue = s.Get("name");
        std::string name = nameValue.AsString();
        if (name.empty()) nameValue.Fail("expected a state name");
        for (size_t i = 0; i < stateNames.size(); ++i)
            if (stateNames[i] == name)
                nameValue.Fail("duplicate state name " + Quoted(name) + " (first at " +
                               stateNameValues[i].Path() + ")");
        stateNames.push_back(name);
        stateNameValues.push_back(nameValue);
    }

    for (const Json& s : states.Elements()) {
        Engine::AnimatorState state;
        state.name = s["name"].AsString();
        state.length = kStateLength;

        Json node = s.Get("node");
        Json typeValue = node.IsObject() ? node.Get("type") : node;
        if (!typeValue.IsString())
            typeValue.Fail("expected a node type name or {\"type\": ..., <setting>}");
        const std::string typeName = typeValue.AsString();
        const NodeType* type = FindNodeType(typeName);
        if (!type)
            typeValue.Fail("unknown node type " + Quoted(typeName) +
                           " (expected one of: " + NodeTypeNames() + ")");
        float number = 0;
        Engine::Vec3 vector;
        if (type->field) {
            const NodeField& field = *type->field;
            if (!node.IsObject())
                node.Fail("expected {\"type\": " + Quoted(typeName) + ", " + Quoted(field.name) +
                          ": ...}: " + typeName + " needs its " + field.name);
            CheckMembers(node, {"type", field.name}, "a node object");
            std::optional<Json> v = resolve.Value(node.Get(field.name), field.kind);
            if (field.kind == ValueKind::Vector) {
                vector = resolve.Vector(v);
            } else {
                number = resolve.Number(v);
                if (v && field.check)
                    if (std::string problem = field.check(number); !problem.empty())
                        v->Fail(problem + " for the " + field.name + " of " + typeName +
                                " in state " + Quoted(state.name) + " of behaviour graph " +
                                Quoted(_name));
            }
        } else if (node.IsObject()) {
            CheckMembers(node, {"type"}, "a node object");
        }
        state.behaviours.push_back(type->make(number, vector));

        if (s.Has("next") && s.Has("transitions"))
            s["next"].Fail("expected either \"next\" or \"transitions\", not both");
        std::vector<Json> transitions;
        if (s.Has("next")) {
            transitions.push_back(s["next"]);
        } else if (s.Has("transitions")) {
            Json list = s["transitions"];
            if (!list.IsArray()) list.Fail("expected an array of transitions");
            transitions = list.Elements();
        }
        for (const Json& t : transitions) {
            Engine::AnimatorTransition out;
            out.hasExitTime = true;
            out.exitTime = 1;
            Json to = t;
            if (t.IsObject()) {
                CheckMembers(t, {"to", "exitTime", "conditions"}, "a transition object");
                to = t.Get("to");
                if (t.Has("exitTime")) {
                    std::optional<Json> exit = resolve.Value(t["exitTime"], ValueKind::Number);
                    out.exitTime = resolve.Number(exit);
                    if (exit && !(out.exitTime > 0 && out.exitTime <= 1))
                        exit->Fail(
                            "expected an exit time above 0 and at most 1 (a node holds its "
                            "state until it has completed)");
                }
                if (t.Has("conditions")) {
                    Json conditions = t["conditions"];
                    if (!conditions.IsArray()) conditions.Fail("expected an array of conditions");
                    for (const Json& c : conditions.Elements()) {
                        CheckMembers(c, {"parameter", "mode", "threshold"}, "a condition object");
                        Json parameter = c.Get("parameter");
                        std::string pname = parameter.AsString();
                        auto p = std::find_if(
                            controller->parameters.begin(), controller->parameters.end(),
                            [&](const Engine::AnimatorParameter& x) { return x.name == pname; });
                        if (p == controller->parameters.end()) {
                            std::vector<std::string> names;
                            for (const auto& x : controller->parameters)
                                names.push_back(x.name);
                            parameter.Fail(
                                "unknown parameter " + Quoted(pname) +
                                " (expected one of the graph's parameters: " + List(names) + ")");
                        }
                        Engine::AnimatorCondition cond;
                        cond.parameter = pname;
                        Json mode = c.Get("mode");
                        cond.mode = ModeNamed(mode);
                        if (!Fits(cond.mode, p->type))
                            mode.Fail("the mode " + mode.AsString() + " does not fit the " +
                                      TypeWord(p->type) + " parameter " + Quoted(pname));
                        const bool numeric = cond.mode != Engine::AnimatorConditionMode::If &&
                                             cond.mode != Engine::AnimatorConditionMode::IfNot;
                        if (numeric) {
                            cond.threshold = resolve.Number(
                                resolve.Value(c.Get("threshold"), ValueKind::Number));
                        } else if (c.Has("threshold")) {
                            c["threshold"].Fail("expected no threshold for the mode " +
                                                mode.AsString());
                        }
                        out.conditions.push_back(std::move(cond));
                    }
                }
            } else if (!t.IsString()) {
                t.Fail("expected a state name or a transition object");
            }
            out.destination = to.AsString();
            if (std::find(stateNames.begin(), stateNames.end(), out.destination) ==
                stateNames.end())
                to.Fail("unknown state " + Quoted(out.destination) +
                        " (expected one of: " + List(stateNames) + ")");
            state.transitions.push_back(std::move(out));
        }
        layer.states.push_back(std::move(state));
    }

    if (doc.Has("entry")) {
        Json entry = doc["entry"];
        layer.defaultState = entry.AsString();
        if (std::find(stateNames.begin(), stateNames.end(), layer.defaultState) == stateNames.end())
            entry.Fail("unknown entry state " + Quoted(layer.defaultState) +
                       " (expected one of: " + List(stateNames) + ")");
    }
    controller->layers.push_back(std::move(layer));
    try {
        controller->Validate();
    } catch (const std::invalid_argument& e) {
        throw Engine::DataError(_source + ": " + e.what());
    }
    return controller;
}

}  // namespace Game::Graphs
