#pragma once
// The build list and scene loading. Loads and unloads complete in the frame's scene
// phase, and their notifications come in a later frame than the request.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class GameObject;

enum class LoadSceneMode { Single, Additive };

struct BuildListEntry {
    std::string path;  // relative to content/
    std::string name;  // file name without extension
};

// Raised for a scene name or index that is not in the build list.
class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SceneManager {
  public:
    // Fills a new scene; throwing fails the load (logged), the scene is then dropped.
    using Builder = std::function<void(Scene&)>;
    using LoadedHandler = std::function<void(Scene&, LoadSceneMode)>;
    using UnloadedHandler = std::function<void(Scene&)>;

    // Builders are chosen by exact path first, then by the path's extension (".json").
    static void RegisterBuilder(std::string pathOrExtension, Builder builder);
    static void SetBuildList(std::vector<BuildListEntry> entries);
    static const std::vector<BuildListEntry>& BuildList();
    static int SceneCountInBuildSettings();
    static std::string GetScenePathByBuildIndex(int index);  // empty when out of range
    static int BuildIndexOfName(std::string_view name);      // -1 when unknown

    // Throws SceneError for a name or index not in the build list.
    static void LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Additive);
    static void LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void UnloadSceneAsync(Scene& scene);
    // At once, before the next frame (the first scene of a run). Throws SceneError when
    // called during a frame or while a scene loads or unloads: use LoadSceneAsync there.
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    static int SceneCount();
    static Scene& GetSceneAt(int position);  // throws SceneError when out of range
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    // Every scene that is loaded now, in position order.
    static std::vector<Scene*> LoadedScenes();
    // A scene that exists only in memory (tests, tools); loaded at once, no notification.
    static Scene& CreateScene(std::string name);

    // The scene of objects that outlive scene loads (services that run for the whole app).
    // It is not among the loaded scenes (positions, counts and the active scene ignore it),
    // no load or unload touches it, and Runtime::Reset destroys it last. Made on first use.
    static Scene& KeptScene();
    // The kept scene, or null while nothing has asked for it.
    static Scene* FindKeptScene();
    // Moves the root of `object`'s hierarchy, with all below it, into the kept scene.
    static void KeepAcrossLoads(GameObject& object);

    static uint64_t AddSceneLoaded(LoadedHandler handler);
    static void RemoveSceneLoaded(uint64_t token);
    static uint64_t AddSceneUnloaded(UnloadedHandler handler);
    static void RemoveSceneUnloaded(uint64_t token);
};

}  // namespace Engine
