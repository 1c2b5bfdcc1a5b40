#pragma once
// The current game and the player's progress. Only the level is stored, as {"Level":N}
// under the preferences key "model".

#include <string>

#include "core/Action.h"
#include "engine/Math.h"

namespace Game {

namespace Config {
class GameConfig;
}

class GameModel final {
  public:
    static constexpr const char* kKey = "model";

    GameModel() = default;
    explicit GameModel(const Config::GameConfig& config);

    // A new model from the store: level 1 when nothing is stored or the stored text is not
    // a valid record (that is logged as an error).
    static std::shared_ptr<GameModel> Load(const Config::GameConfig& config);
    void Save() const;
    void Remove() const;
    void SetChanged();

    std::string ToJson() const;

    Core::Action<> Changed;
    int Level = 0;
    bool IsTimeOut = false;
    Engine::Vec4 LevelBounds;
};

}  // namespace Game
