/*
 * Loads, unloads and keeps track of scenes. Asynchronous requests only queue an operation;
 * ProcessSceneOps, run near the end of a frame, carries out those of earlier frames through
 * LoadNow and UnloadNow, while LoadScene calls LoadNow directly between frames. LoadNow finds a
 * builder, fills a new scene with it, activates the roots and then tells the subscribed handlers.
 * All of it shares the SceneState behind S(): the loaded scenes in order, the active one, which is
 * one of them, and the kept scene, which stands outside that list and so outlives loads.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "EngineState.h"
#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace Engine {

struct SceneInternals {
    static void SetBuilding(Scene& s, bool b) { s.building_ = b; }
    static void KeepRoom(Scene& s) { s.KeepRoom(); }
    static void SetLoaded(Scene& s, bool b) { s.loaded_ = b; }
    static void DestroyAll(Scene& s) { s.DestroyAllObjects(); }
};

namespace {
SceneState& S() {
    return State().scenes;
}

std::string NameOfPath(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// A builder for the exact path wins over one for the extension: "a/b.json" is looked up as it
// stands first, then as ".json", dot included. Null when neither is registered.
const SceneManager::Builder* FindBuilder(const std::string& path) {
    for (auto& [key, b] : S().builders)
        if (key == path) return &b;
    std::string ext = std::filesystem::path(path).extension().string();
    for (auto& [key, b] : S().builders)
        if (key == ext) return &b;
    return nullptr;
}

template <class Handlers, class... Args>
void Notify(const Handlers& handlers, Args&... args) {
    auto copy = handlers;  // handlers may unsubscribe while notified
    // Plain names, not structured bindings, go into the lambdas: clang 14 (the fuzzing
    // build) cannot capture a binding.
    for (auto& handler : copy) {
        const auto& token = handler.first;
        // The walk is over the copy, but the live list decides: a handler removed by an earlier
        // one is not called, and one added meanwhile waits for the next notification.
        bool still = std::any_of(handlers.begin(), handlers.end(),
                                 [&](auto& h) { return h.first == token; });
        if (still) Runtime::Guard([&] { handler.second(args...); });
    }
}

// While a scene is built, activated or unloaded, its objects' callbacks run; LoadScene
// must not replace scenes under them.
struct SceneChange {
    // A count, not a flag, because changes nest: a Single load holds one while each UnloadNow
    // inside it holds another, so the count goes 1, 2, 1 and LoadScene stays barred until the
    // outermost ends.
    SceneChange() { ++State().sceneChanges; }
    ~SceneChange() { --State().sceneChanges; }
    SceneChange(const SceneChange&) = delete;
    SceneChange& operator=(const SceneChange&) = delete;
};

// The order matters: subsystems hear of the unloading while the objects still exist, then the
// objects go, and the unloaded handlers get a scene that is empty and off the list but still alive
// until this returns. A scene not in the list is ignored.
void UnloadNow(Scene* scene) {
    SceneChange change;
    auto& loaded = S().loaded;
    auto find = [&] {
        return std::find_if(loaded.begin(), loaded.end(),
                            [&](auto& p) { return p.get() == scene; });
    };
    if (find() == loaded.end()) return;
    for (auto& entry : State().subsystems) {
        Subsystem* sub = entry.second.get();
        Runtime::Guard([&] { sub->OnSceneUnloading(*scene); });
    }
    SceneInternals::DestroyAll(*scene);
    // Found again: callbacks may have added scenes to the list.
    auto it = find();
    std::unique_ptr<Scene> owned = std::move(*it);
    loaded.erase(it);
    SceneInternals::SetLoaded(*owned, false);
    // With A and B loaded and A active, unloading A makes B active; unloading B leaves A as it is.
    if (S().active == scene) S().active = loaded.empty() ? nullptr : loaded.front().get();
    Notify(S().unloadedHandlers, *owned);
}

void LoadNow(int buildIndex, LoadSceneMode mode) {
    SceneChange change;
    // A copy, so the name and path stay valid whatever the callbacks below do to the build list.
    const BuildListEntry entry = S().buildList.at(buildIndex);
    if (mode == LoadSceneMode::Single) {
        // The list is read afresh each turn, newest scene first, since unloading runs callbacks
        // that can change it.
        while (!S().loaded.empty())
            UnloadNow(S().loaded.back().get());
    }
    const SceneManager::Builder* builder = FindBuilder(entry.path);
    if (!builder) {
        const std::string message = "No scene builder for \"" + entry.path + "\"";
        LogConsole::Error(message);
        Runtime::ReportFatalError(message);
        return;
    }
    auto owned = std::make_unique<Scene>(entry.name, entry.path, buildIndex);
    Scene* scene = owned.get();
    // Listed, and perhaps active, before it is built, so the builder can already find the scene
    // through SceneManager. The plain pointer stays good because moving the unique_ptr does not
    // move the scene.
    S().loaded.push_back(std::move(owned));
    // An Additive load takes over as active only when no scene is.
    if (mode == LoadSceneMode::Single || !S().active) S().active = scene;
    SceneInternals::SetBuilding(*scene, true);
    bool ok = true;
    try {
        (*builder)(*scene);
    } catch (const std::exception& e) {
        const std::string message =
            std::string("Scene \"") + entry.name + "\" failed to load: " + e.what();
        LogConsole::Error(message);
        Runtime::ReportFatalError(message);
        ok = false;
    }
    SceneInternals::SetBuilding(*scene, false);
    if (!ok) {
        // A failed build goes through the full unload, so subsystems and unloaded handlers hear of
        // a scene that no loaded handler was told about.
        UnloadNow(scene);
        return;
    }
    // Set before the roots are activated, so their callbacks see a loaded scene; the loaded
    // handlers come last and find the activation done.
    SceneInternals::SetLoaded(*scene, true);
    SceneInternals::KeepRoom(*scene);
    std::vector<GameObject*> roots = scene->RootObjects();
    for (GameObject* root : roots)
        DeliverPendingActivation(*root);
    Notify(S().loadedHandlers, *scene, mode);
}
}  // namespace

// Runs due requests in the order they were made. With requests of frames 4, 4 and 5 pending in
// frame 5, the first two run and the third stays until frame 6.
void ProcessSceneOps() {
    auto& pending = S().pending;
    int frame = State().time.frameCount;
    // Requests of this frame wait for the next one.
    size_t i = 0;
    while (i < pending.size()) {
        if (pending[i].requestFrame >= frame) {
            ++i;
            continue;
        }
        // Copied and erased before it runs, because the callbacks of a load or unload can add
        // requests to the same list. The index stays put, as the next request slides into this
        // place.
        PendingSceneOp op = pending[i];
        pending.erase(pending.begin() + i);
        if (op.kind == PendingSceneOp::Load) {
            LoadNow(op.buildIndex, op.mode);
        } else if (auto* scene = dynamic_cast<Scene*>(Object::Find(op.scene))) {
            UnloadNow(scene);
        }
    }
}

// Used by Runtime::Reset. Unlike UnloadNow it does not call the unloaded handlers; only subsystems
// are told.
void DestroyAllScenes() {
    SceneChange change;
    S().pending.clear();
    while (!S().loaded.empty()) {
        Scene* scene = S().loaded.back().get();
        for (auto& entry : State().subsystems) {
            Subsystem* sub = entry.second.get();
            Runtime::Guard([&] { sub->OnSceneUnloading(*scene); });
        }
        SceneInternals::DestroyAll(*scene);
        // Compared before pop_back, which frees the scene.
        const bool wasActive = S().active == scene;
        S().loaded.pop_back();
        // The scenes still to go keep a live active scene to read and to create in.
        if (wasActive) S().active = S().loaded.empty() ? nullptr : S().loaded.front().get();
    }
    S().active = nullptr;
    // Last: the kept objects may use the scenes' objects while those go.
    if (Scene* kept = S().kept.get()) {
        for (auto& entry : State().subsystems) {
            Subsystem* sub = entry.second.get();
            Runtime::Guard([&] { sub->OnSceneUnloading(*kept); });
        }
        SceneInternals::DestroyAll(*kept);
        S().kept.reset();
    }
}

// Registering a key again replaces its builder, so each key has one entry.
void SceneManager::RegisterBuilder(std::string pathOrExtension, Builder builder) {
    for (auto& [key, b] : S().builders)
        if (key == pathOrExtension) {
            b = std::move(builder);
            return;
        }
    S().builders.emplace_back(std::move(pathOrExtension), std::move(builder));
}

// Every entry is resolved and named before the list is replaced, so a throw leaves the old list in
// force. An empty name comes from the file: "levels/Intro.scene" becomes "Intro".
void SceneManager::SetBuildList(std::vector<BuildListEntry> entries) {
    for (auto& e : entries) {
        Content::Resolve(e.path);  // throws for a path that leaves content/
        if (e.name.empty()) e.name = NameOfPath(e.path);
    }
    S().buildList = std::move(entries);
}

const std::vector<BuildListEntry>& SceneManager::BuildList() {
    return S().buildList;
}
int SceneManager::SceneCountInBuildSettings() {
    return int(S().buildList.size());
}

std::string SceneManager::GetScenePathByBuildIndex(int index) {
    if (index < 0 || index >= int(S().buildList.size())) return {};
    return S().buildList[index].path;
}

// The first entry wins when names repeat; -1 means there is none.
int SceneManager::BuildIndexOfName(std::string_view name) {
    for (size_t i = 0; i < S().buildList.size(); ++i)
        if (S().buildList[i].name == name) return int(i);
    return -1;
}

void SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    int index = BuildIndexOfName(name);
    if (index < 0) throw SceneError("Scene \"" + std::string(name) + "\" is not in the build list");
    LoadSceneAsync(index, mode);
}

// The index is checked at the request, so the caller gets the exception rather than the frame that
// later runs the load.
void SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= int(S().buildList.size()))
        throw SceneError("Build index " + std::to_string(buildIndex) +
                         " is not in the build list (" + std::to_string(S().buildList.size()) +
                         " scenes)");
    S().pending.push_back({PendingSceneOp::Load, buildIndex, mode, {}, State().time.frameCount});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= int(S().buildList.size()))
        throw SceneError("Build index " + std::to_string(buildIndex) + " is not in the build list");
    // Replacing scenes at once would free objects whose callbacks are still running.
    if (State().inFrame > 0 || State().sceneChanges > 0)
        throw SceneError("SceneManager::LoadScene of build index " + std::to_string(buildIndex) +
                         " cannot run during a frame or while a scene loads or unloads; use "
                         "LoadSceneAsync");
    LoadNow(buildIndex, mode);
}

// Unloading reads only the scene's id; the index and mode just fill the record. For a scene
// outside the loaded list, such as the kept one, the request does nothing.
void SceneManager::UnloadSceneAsync(Scene& scene) {
    S().pending.push_back(
        {PendingSceneOp::Unload, -1, LoadSceneMode::Additive, scene.Id(), State().time.frameCount});
}

int SceneManager::SceneCount() {
    return int(S().loaded.size());
}

Scene& SceneManager::GetSceneAt(int position) {
    if (position < 0 || position >= int(S().loaded.size()))
        throw SceneError("No loaded scene at position " + std::to_string(position) + " (" +
                         std::to_string(S().loaded.size()) + " loaded)");
    return *S().loaded[position];
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : S().loaded)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetActiveScene() {
    return S().active;
}

// Only a scene in the loaded list can become active; for any other, the kept scene included, this
// returns false and changes nothing.
bool SceneManager::SetActiveScene(Scene& scene) {
    for (auto& s : S().loaded)
        if (s.get() == &scene) {
            S().active = &scene;
            return true;
        }
    return false;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : S().loaded)
        out.push_back(s.get());
    return out;
}

// The scene counts as loaded at once: no builder runs and no loaded handler is called. It has no
// path, and its build index is -1.
Scene& SceneManager::CreateScene(std::string name) {
    auto owned = std::make_unique<Scene>(std::move(name), std::string{}, -1);
    Scene* scene = owned.get();
    SceneInternals::SetLoaded(*scene, true);
    S().loaded.push_back(std::move(owned));
    if (!S().active) S().active = scene;
    return *scene;
}

// Made on first use. Being outside the loaded list, it is untouched by Single loads and not found
// by GetSceneByName or LoadedScenes.
Scene& SceneManager::KeptScene() {
    if (!S().kept) {
        S().kept = std::make_unique<Scene>("Kept", std::string{}, -1);
        SceneInternals::SetLoaded(*S().kept, true);
    }
    return *S().kept;
}

Scene* SceneManager::FindKeptScene() {
    return S().kept.get();
}

// The whole hierarchy moves, from its topmost parent down, so parent and children stay in one
// scene.
void SceneManager::KeepAcrossLoads(GameObject& object) {
    GameObject* root = &object;
    while (Transform* parent = root->GetTransform().Parent())
        root = &parent->GetGameObject();
    Scene& from = root->GetScene();
    Scene& kept = KeptScene();
    // Without this return, keeping an object twice would list its root twice.
    if (&from == &kept) return;
    from.MoveHierarchy(*root, kept);
    // MoveHierarchy took the root out of the old scene's roots but does not add it to the new
    // one's.
    kept.roots_.push_back(root);
}

uint64_t SceneManager::AddSceneLoaded(LoadedHandler handler) {
    // Both handler lists draw tokens from this one counter, so a token from one does not match an
    // entry in the other. Removing an unknown token does nothing.
    uint64_t t = S().nextToken++;
    S().loadedHandlers.emplace_back(t, std::move(handler));
    return t;
}
void SceneManager::RemoveSceneLoaded(uint64_t token) {
    auto& h = S().loadedHandlers;
    h.erase(std::remove_if(h.begin(), h.end(), [&](auto& p) { return p.first == token; }), h.end());
}
uint64_t SceneManager::AddSceneUnloaded(UnloadedHandler handler) {
    uint64_t t = S().nextToken++;
    S().unloadedHandlers.emplace_back(t, std::move(handler));
    return t;
}
void SceneManager::RemoveSceneUnloaded(uint64_t token) {
    auto& h = S().unloadedHandlers;
    h.erase(std::remove_if(h.begin(), h.end(), [&](auto& p) { return p.first == token; }), h.end());
}

}  // namespace Engine
