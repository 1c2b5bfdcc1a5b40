#pragma once
// The tuning parameters of the game, read once from the "config" text resource or the
// defaults, and injected wherever a number is needed.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Math.h"
#include "game/config/GameParam.h"

namespace Game::Config {

// A stored parameter keeps its kind: a whole number, a float, a text or a vector.
using ParamValue = std::variant<int, float, std::string, Engine::Vec3>;

// A parameter the map lacks; the message is the parameter's name.
class ParamNotFound : public std::out_of_range {
public:
    explicit ParamNotFound(GameParam param) : std::out_of_range(std::string(ToString(param))) {}
};

class GameConfig final {
public:
    static constexpr std::string_view Name = "config";

    // The defaults.
    GameConfig();

    float GetValue(GameParam param) const;
    Engine::Vec3 GetV3Value(GameParam param);
    static bool TryParseVector3(std::string_view value, Engine::Vec3& vector);

    // Defaults overlaid with the members of {"ParamsMap": {"EnemySpeed": 4.5, ...}}; throws
    // Engine::DataError naming the source, the member and what was expected. Every value
    // the game reads must be a number (or the text of one): a field of view above 0 and
    // below 180 for the camera zooms, 0 or more for the others.
    static GameConfig FromJson(std::string_view text, std::string_view source);

    std::map<GameParam, ParamValue> ParamsMap;
};

}  // namespace Game::Config
