/*
 * Keeps the progress record in the preferences: Load turns the stored text into a model, ToJson
 * and Save turn the model back into text under the same key. LevelBounds and IsTimeOut are not
 * part of the record, so a loaded model starts with their defaults.
 */
#include "game/model/GameModel.h"

#include <memory>

#include "core/ActionExtentions.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

namespace Game {

GameModel::GameModel(const Config::GameConfig&) : Level(1) {}

std::shared_ptr<GameModel> GameModel::Load(const Config::GameConfig& config) {
    std::string text = Engine::Preferences::GetString(kKey);
    if (text.empty()) return std::make_shared<GameModel>(config);
    try {
        Engine::Json json = Engine::Json::Parse(text, "stored \"model\"");
        // Level is 0 until the next line fills it. If that line throws, this model is dropped and
        // the handler returns one at level 1.
        auto model = std::make_shared<GameModel>();
        model->Level = json.Get("Level").AsInt();
        return model;
    } catch (const std::exception& e) {
        Engine::LogConsole::Error(e.what());
        return std::make_shared<GameModel>(config);
    }
}

std::string GameModel::ToJson() const {
    Engine::Json json = Engine::Json::Object();
    json.Set("Level", Level);
    return json.Dump();
}

void GameModel::Save() const {
    Engine::Preferences::SetString(kKey, ToJson());
    Engine::Preferences::Save();
}

void GameModel::Remove() const {
    Engine::Preferences::DeleteKey(kKey);
    Engine::Preferences::Save();
}

void GameModel::SetChanged() {
    Core::ActionExtentions::SafeInvoke(Changed);
}

}  // namespace Game
