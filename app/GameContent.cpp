#include "app/GameContent.h"

#include <charconv>

#include "engine/Content.h"
#include "engine/Json.h"
#include "engine/Layers.h"
#include "engine/SceneManager.h"
#include "game/level/LevelBuilder.h"
#include "shell/ShellScene.h"

namespace Game {

void GameContent::Install() {
    Engine::Json project =
        Engine::Json::Parse(Engine::Content::ReadText(kProjectFile), kProjectFile);
    std::vector<Engine::BuildListEntry> scenes;
    Engine::Json list = project.Get("scenes");
    if (!list.IsArray() || list.Size() < 2)
        list.Fail("expected the shell scene and at least one level");
    for (size_t i = 0; i < list.Size(); ++i) {
        Engine::Json entry = list.At(i);
        try {
            Engine::Content::Resolve(entry.AsString());
        } catch (const Engine::ContentError& e) {
            entry.Fail(std::string("expected a path inside the content folder: ") + e.what());
        }
        scenes.push_back({entry.AsString(), ""});
    }
    Engine::Layers::ResetNames();
    if (project.Has("layers")) {
        Engine::Json layers = project["layers"];
        for (const std::string& key : layers.Keys()) {
            int layer = -1;
            auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), layer);
            if (ec != std::errc() || p != key.data() + key.size() || layer < 0 ||
                layer >= Engine::Layers::kCount)
                layers[key].Fail("expected a layer number from 0 to 31 as the key, found \"" + key +
                                 "\"");
            Engine::Layers::SetLayerName(layer, layers[key].AsString());
        }
    }
    Engine::SceneManager::SetBuildList(std::move(scenes));
    Engine::SceneManager::RegisterBuilder(Engine::SceneManager::BuildList().front().path,
                                          Shell::BuildShellScene);
    Engine::SceneManager::RegisterBuilder(".json", Level::BuildLevelScene);
}

std::vector<Engine::ScriptedEvent> GameContent::DemoInput() {
    return Engine::ScriptedInput::Parse("2 click Canvas/MenuHud/BtnHide\n", "demo");
}

}  // namespace Game
