/*
 * Reads the project's scene list and layer names, checks them and hands them to the engine. Read
 * turns text into a ContentList through ReadScenes and ReadLayers, which fail at the entry
 * concerned; Install applies the result. The scenes are checked before the layers, so with errors
 * in both, the scene error is the one reported.
 */
#include "app/GameContent.h"

#include <algorithm>
#include <charconv>

#include "core/utils/LayerUtils.h"
#include "engine/Content.h"
#include "engine/Json.h"
#include "engine/Layers.h"
#include "game/level/LevelBuilder.h"
#include "shell/ShellScene.h"

namespace Game {
namespace {
bool EndsWith(const std::string& text, std::string_view end) {
    // The length test must come first: for a shorter text the subtraction would wrap around and
    // compare would throw.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<Engine::BuildListEntry> ReadScenes(const Engine::Json& list) {
    if (!list.IsArray() || list.Size() < 2)
        list.Fail("expected the shell scene and at least one level");
    std::vector<Engine::BuildListEntry> scenes;
    for (size_t i = 0; i < list.Size(); ++i) {
        Engine::Json entry = list.At(i);
        const std::string path = entry.AsString();
        try {
            // Called for its check alone. The error is raised again on the entry, so that the
            // message also names the place in the list.
            Engine::Content::Resolve(path);
        } catch (const Engine::ContentError& e) {
            entry.Fail(std::string("expected a path inside the content folder: ") + e.what());
        }
        // Builders go by kind of file: the first scene is built as the shell, whatever it
        // is, so a level there would silently take the shell's place.
        if (i == 0 && !EndsWith(path, ".scene"))
            entry.Fail("expected the shell scene (a .scene file) first, found \"" + path + "\"");
        if (i > 0 && !EndsWith(path, ".json"))
            entry.Fail("expected a level file (.json), found \"" + path + "\"");
        scenes.push_back({path, ""});
    }
    return scenes;
}

std::vector<std::pair<int, std::string>> ReadLayers(const Engine::Json& layers) {
    if (!layers.IsObject()) layers.Fail("expected an object of layer names by number");
    std::vector<std::pair<int, std::string>> named;
    for (const std::string& key : layers.Keys()) {
        int layer = -1;
        // The whole key must be the number: "3a" stops before its end and is refused, while "-1"
        // parses but falls to the range test.
        auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), layer);
        if (ec != std::errc() || p != key.data() + key.size() || layer < 0 ||
            layer >= Engine::Layers::kCount)
            layers[key].Fail("expected a layer number from 0 to 31 as the key, found \"" + key +
                             "\"");
        named.emplace_back(layer, layers[key].AsString());
    }
    // Looked for among the names, whatever their numbers, once the whole list has been read.
    for (std::string_view needed :
         {Utils::LayerUtils::kDefaultLayerName, Utils::LayerUtils::kVictimLayerName}) {
        if (std::none_of(named.begin(), named.end(),
                         [&](const auto& layer) { return layer.second == needed; }))
            layers.Fail("expected a layer named \"" + std::string(needed) + "\"");
    }
    return named;
}
}  // namespace

ContentList GameContent::Read(std::string_view text, std::string_view source) {
    Engine::Json project = Engine::Json::Parse(text, source);
    ContentList list;
    list.scenes = ReadScenes(project.Get("scenes"));
    list.layers = ReadLayers(project.Get("layers"));
    return list;
}

void GameContent::Install() {
    // Everything is read and checked before the engine is touched, so a malformed project throws
    // with the old layer names and build list still in place.
    ContentList list = Read(Engine::Content::ReadText(kProjectFile), kProjectFile);
    Engine::Layers::ResetNames();
    for (const auto& [layer, name] : list.layers)
        Engine::Layers::SetLayerName(layer, name);
    // Copied out first, because the scenes are moved away on the next line.
    const std::string shell = list.scenes.front().path;
    Engine::SceneManager::SetBuildList(std::move(list.scenes));
    Engine::SceneManager::RegisterBuilder(shell, Shell::BuildShellScene);
    Engine::SceneManager::RegisterBuilder(".json", Level::BuildLevelScene);
}

// The axis is held at -1 for 1.4 seconds, from 2.2 to 3.6. The clicks find their buttons by path,
// so renaming one of those objects means changing the script too.
std::vector<Engine::ScriptedEvent> GameContent::DemoInput() {
    // One hide game: the hider steps into the corner of its room while the countdown runs and
    // waits there; the end-of-game screen's main button goes on to what comes next.
    return Engine::ScriptedInput::Parse(
        "2 click Canvas/MenuHud/BtnHide\n"
        "2.2 axis Horizontal -1\n"
        "3.6 axis Horizontal none\n"
        "55 click Canvas/EndGameHud/BtnRestart\n",
        "demo");
}

}  // namespace Game
