#pragma once
// Process-wide engine state shared by the core's .cpp files.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/PassList.h"
#include "engine/Component.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"

namespace Engine {

class Scene;
class GameObject;

struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0, fixedAccumulator = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1;
    int holds = 0;            // TimeHolds kept
    uint64_t generation = 1;  // of this runtime, for the holds
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    ClockMode clock = ClockMode::Virtual;
    int virtualFps = 60;
    double virtualElapsed = 0;  // seconds of virtual clock since Reset
    std::chrono::steady_clock::time_point lastReal{};
    bool realStarted = false;
};

struct AppSettings {
    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool runInBackground = false;
    bool quit = false;
    std::string fatalError;  // the first content error the game cannot go past
};

struct PendingSceneOp {
    enum Kind { Load, Unload } kind;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Additive;
    ObjectId scene;  // for unloads
    int requestFrame = 0;
};

struct SceneState {
    std::vector<BuildListEntry> buildList;
    std::vector<std::pair<std::string, SceneManager::Builder>> builders;
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> kept;  // SceneManager::KeptScene
    Scene* active = nullptr;
    std::vector<PendingSceneOp> pending;
    uint64_t nextToken = 1;
    std::vector<std::pair<uint64_t, SceneManager::LoadedHandler>> loadedHandlers;
    std::vector<std::pair<uint64_t, SceneManager::UnloadedHandler>> unloadedHandlers;
};

struct EngineState {
    // Builds the object registry, log and input first, so that they outlive this state:
    // its destructor tears the scenes down, also at process exit.
    EngineState();
    // Scenes go before the subsystems their components use, also at process exit.
    ~EngineState();
    TimeState time;
    AppSettings app;
    SceneState scenes;
    // Scripts by the pass that calls them, in the order they came: each pass walks only the
    // awake scripts that still need it (not started yet; with a callback of their own).
    struct ScriptLists {
        PassList unstarted, update, lateUpdate, fixedUpdate;
        uint64_t nextOrder = 1;
        size_t alive = 0;  // registered scripts not yet destroyed: room every list keeps
    } scripts;
    std::vector<Ref<Object>> pendingDestroys;  // GameObjects and components
    std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> subsystems;
    // For each frame phase, the places in `subsystems` of those with a callback of their own
    // for it: most have none for most phases. Found again when a subsystem comes or goes
    // (`epoch`, Runtime's) or has just turned out to lack the callback (`stale`).
    struct PhaseCallees {
        std::vector<uint32_t> at;
        uint64_t epoch = 0;
        bool stale = false;
    };
    std::array<PhaseCallees, 8> phases;
    int deferActivation = 0;  // >0 while a clone is being assembled
    int inFrame = 0;          // >0 while Runtime::Step runs
    int sceneChanges = 0;     // >0 while a scene is built, activated or unloaded
};

// The state is made at its first use. Once made, asking for it is a load: the frame asks
// many times.
EngineState& MakeState();
inline EngineState* madeState = nullptr;  // set by MakeState
inline EngineState& State() {
    EngineState* s = madeState;
    return s ? *s : MakeState();
}

// Scene-phase work of the frame: completes loads and unloads requested in earlier frames.
void ProcessSceneOps();
// Tears down every scene (Runtime::Reset).
void DestroyAllScenes();
// Registers a new script for the frame callbacks.
void RegisterScript(Script& script);
// An enabled script on an active object: back in the passes it has left while asleep.
void WakeScript(Script& script);
// Forgets every script of the passes (Runtime::Reset).
void ClearScripts();
// Awake/OnEnable for every active object below `root` once it is fully assembled.
void DeliverPendingActivation(GameObject& root);
// Frame end: carries out the destroys asked for during the frame.
void DestroyPending();

}  // namespace Engine
