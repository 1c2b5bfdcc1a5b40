/*
 * Stores the tuning parameters as variants keyed by GameParam and converts them from names, JSON
 * members and text. A config starts from built-in defaults; FromJson overlays the members it finds
 * and checks them at load, so a bad value fails with its place in the source instead of later in
 * GetValue. GetValue converts on each read, while GetV3Value replaces a text in the map by the
 * vector parsed from it.
 */
#include "game/config/GameConfig.h"

#include <charconv>
#include <cmath>

#include "core/utilities/StringUtil.h"
#include "engine/Json.h"

namespace Game::Config {
namespace {
// Indexed by the enum's number, so the order must match GameParam: entry 3 is "EnemySpeed". A new
// parameter needs its name at the same position.
constexpr std::string_view kNames[] = {"Speed",          "AngleLerpFactor",   "UnitRotateSpeed",
                                       "EnemySpeed",     "GameStartDelayDuration", "CoinRadius",
                                       "CameraGameZoom", "CameraMenuZoom",    "CameraSeekZoom",
                                       "CoinsByRescue",  "AudibilityRadius",  "MinDistanceToEnemy",
                                       "RescueReloadDuration"};

// Accepts the text only if all of it is a number: "4.5x" fails because parsing stops before the x,
// and an empty text fails too. Spaces and a leading plus are stripped first, as from_chars takes
// neither.
bool ParseFloat(std::string_view s, float& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The searched text must not be empty, or find would match forever.
std::string RemoveAll(std::string s, std::string_view what) {
    for (size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
    return s;
}

std::string Shortest(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, ec == std::errc() ? end : text);
}

// The game reads every parameter but AudibilityRadius as a number; the camera zooms are
// fields of view, the others speeds, distances, durations and counts.
void CheckValue(GameParam param, const ParamValue& value, const Engine::Json& where) {
    if (param == GameParam::AudibilityRadius) return;
    float number = 0;
    if (auto* i = std::get_if<int>(&value)) {
        number = float(*i);
    } else if (auto* f = std::get_if<float>(&value)) {
        number = *f;
    } else if (auto* text = std::get_if<std::string>(&value)) {
        // from_chars also reads "inf" and "nan", hence the separate test for a finite number.
        if (!ParseFloat(*text, number) || !std::isfinite(number))
            where.Fail("expected a number, found \"" + *text + "\"");
    } else {
        where.Fail("expected a number, found a vector");
    }
    const bool zoom = param == GameParam::CameraGameZoom || param == GameParam::CameraMenuZoom ||
                      param == GameParam::CameraSeekZoom;
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (zoom && !(number > 0 && number < 180))
        where.Fail("expected a field of view above 0 and below 180 degrees, found " +
                   Shortest(number));
    if (!zoom && !(number >= 0 && std::isfinite(number)))
        where.Fail("expected a number from 0, found " + Shortest(number));
}

// The search resumes behind the inserted text; otherwise replacing "," by ",:" would find its own
// comma again and never end.
std::string ReplaceAll(std::string s, std::string_view what, std::string_view with) {
    for (size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += with.size()) s.replace(at, what.size(), with);
    return s;
}
}  // namespace

std::string_view ToString(GameParam param) {
    int i = int(param);
    return i >= 0 && i < int(std::size(kNames)) ? kNames[i] : std::string_view("GameParam?");
}

// Names are tried first, then the whole text as an index: "3" gives EnemySpeed, while "3a" and
// "13" give nothing.
std::optional<GameParam> ParseGameParam(std::string_view text) {
    for (int i = 0; i < int(std::size(kNames)); ++i)
        if (kNames[i] == text) return GameParam(i);
    int n;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec == std::errc() && p == text.data() + text.size() && n >= 0 && n < int(std::size(kNames)))
        return GameParam(n);
    return std::nullopt;
}

// Gives each enumerator a value, so a lookup fails only if an entry is removed from the public
// map.
GameConfig::GameConfig() {
    ParamsMap[GameParam::Speed] = 1;
    ParamsMap[GameParam::AngleLerpFactor] = 10;
    ParamsMap[GameParam::UnitRotateSpeed] = 300;
    ParamsMap[GameParam::EnemySpeed] = 5.0f;
    ParamsMap[GameParam::CoinRadius] = 1.0f;
    ParamsMap[GameParam::CoinsByRescue] = 10.0f;
    ParamsMap[GameParam::AudibilityRadius] = 10.0f;
    ParamsMap[GameParam::MinDistanceToEnemy] = 5;
    ParamsMap[GameParam::RescueReloadDuration] = 3;
    ParamsMap[GameParam::GameStartDelayDuration] = 3;
    ParamsMap[GameParam::CameraGameZoom] = 60;
    ParamsMap[GameParam::CameraMenuZoom] = 88;
    ParamsMap[GameParam::CameraSeekZoom] = 15;
}

// Throws ParamNotFound for a missing entry and invalid_argument for a vector or a text that is no
// number. AudibilityRadius can still reach the latter, since CheckValue lets it pass unread.
float GameConfig::GetValue(GameParam param) const {
    auto it = ParamsMap.find(param);
    if (it == ParamsMap.end()) throw ParamNotFound(param);
    const ParamValue& v = it->second;
    if (auto* i = std::get_if<int>(&v)) return float(*i);
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* s = std::get_if<std::string>(&v)) {
        float out;
        if (!ParseFloat(*s, out))
            throw std::invalid_argument(std::string(ToString(param)) + ": \"" + *s + "\" is not a number");
        return out;
    }
    throw std::invalid_argument(std::string(ToString(param)) + " holds a vector, not a number");
}

// Not const, because a parsed text is stored back as a vector. From then on GetValue throws for
// that parameter. A text that does not parse stays as it was.
Engine::Vec3 GameConfig::GetV3Value(GameParam param) {
    auto it = ParamsMap.find(param);
    if (it == ParamsMap.end()) throw ParamNotFound(param);
    Engine::Vec3 parsed;
    if (!std::holds_alternative<Engine::Vec3>(it->second)) {
        std::string text;
        if (auto* s = std::get_if<std::string>(&it->second)) text = *s;
        if (!text.empty() && TryParseVector3(text, parsed)) it->second = parsed;
    }
    if (auto* v = std::get_if<Engine::Vec3>(&it->second)) return *v;
    throw std::invalid_argument(std::string(ToString(param)) + " is not a vector");
}

// Reads two shapes by taking what follows the colon in each comma-separated part. "(1, 2, 3)" is
// first rewritten to ":1,:2,:3"; {"x":1,"y":2,"z":3} only loses its quotes and closing brace.
// Labels are ignored, so position decides the axis, and parts after the third are dropped. The
// output is written even on failure, so callers must go by the result.
bool GameConfig::TryParseVector3(std::string_view value, Engine::Vec3& vector) {
    std::string s(value);
    if (s.find('(') != std::string::npos) {
        s = ReplaceAll(s, "(", ":");
        s = ReplaceAll(s, ",", ",:");
        s = RemoveAll(s, ")");
        s = RemoveAll(s, " ");
    }
    for (std::string_view gone : {"\r", "\n", "}", "\""}) s = RemoveAll(s, gone);
    std::vector<std::string> parts = Utilities::StringUtil::Split(s, ",");
    float xyz[3] = {0, 0, 0};
    int parsed = 0;
    for (int i = 0; i < 3 && i < int(parts.size()); ++i) {
        std::vector<std::string> pieces = Utilities::StringUtil::Split(parts[i], ":");
        // A part without a colon has no number: the text is malformed.
        if (pieces.size() < 2 || !ParseFloat(pieces[1], xyz[i])) break;
        ++parsed;
    }
    vector = {xyz[0], xyz[1], xyz[2]};
    return parsed == 3;
}

GameConfig GameConfig::FromJson(std::string_view text, std::string_view source) {
    Engine::Json root = Engine::Json::Parse(text, source);
    GameConfig config;
    Engine::Json map = root.Get("ParamsMap");
    if (!map.IsObject()) map.Fail("expected an object of parameters");
    // A parameter may appear both by name and by number, as "EnemySpeed" and "3"; the one that
    // comes later in Keys() wins.
    for (const std::string& key : map.Keys()) {
        Engine::Json v = map[key];
        auto param = ParseGameParam(key);
        if (!param) v.Fail("expected a parameter name such as \"EnemySpeed\", found \"" + key + "\"");
        // Tested before IsNumber, so that a whole number keeps its int kind.
        if (v.IsInteger())
            config.ParamsMap[*param] = v.AsInt();
        else if (v.IsNumber())
            config.ParamsMap[*param] = v.AsFloat();
        else if (v.IsString())
            config.ParamsMap[*param] = v.AsString();
        else if (v.IsObject() && v.Has("x") && v.Has("y") && v.Has("z"))
            config.ParamsMap[*param] = Engine::Vec3{v["x"].AsFloat(), v["y"].AsFloat(), v["z"].AsFloat()};
        else
            v.Fail("expected a number, a text or a vector {\"x\":..,\"y\":..,\"z\":..}");
        CheckValue(*param, config.ParamsMap[*param], v);
    }
    return config;
}

}  // namespace Game::Config
