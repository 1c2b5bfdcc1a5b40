/*
 * Drives SceneManager through loads, unloads, refusals and objects kept across loads, with
 * builders that make small scenes in code. A test requests a change, advances frames with
 * Runtime::Step or Runtime::Run, then compares the scene list, the entries in awakeLog and the log
 * console with what it expects. Engine state and awakeLog are shared by the whole process, so the
 * fixture resets both before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/AllocationCounter.h"

using namespace Engine;

namespace {
// Filled by each Marker as it wakes, so the order of entries is the order of Awake calls.
std::vector<std::string> awakeLog;

struct Marker : Script {
    void Awake() override {
        // The active part is dropped when no scene is active, which leaves an entry such as "Level
        // in One".
        awakeLog.push_back(GetGameObject().Name() + " in " + GetGameObject().GetScene().Name() +
                           (SceneManager::GetActiveScene()
                                ? " active=" + SceneManager::GetActiveScene()->Name()
                                : ""));
    }
};

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        awakeLog.clear();
        LogConsole::SetEchoToStderr(false);
        LogConsole::Clear();
        // The position in this list is the build index the tests load by: 0 is Shell, 1 is One, 2
        // is Two.
        SceneManager::SetBuildList(
            {{"shell/Shell.scene", ""}, {"levels/One.json", ""}, {"levels/Two.json", ""}});
        // Registered by extension, this one builder serves both levels, while the shell is
        // registered by its full path. The child gets its Marker before the root does, yet the
        // tests expect "Level" to wake first: Awake follows the hierarchy, not the order of
        // AddComponent.
        SceneManager::RegisterBuilder(".json", [](Scene& s) {
            GameObject* root = GameObject::Create("Level", &s);
            GameObject::Create("unit", root->GetTransform())->AddComponent<Marker>();
            root->AddComponent<Marker>();
        });
        SceneManager::RegisterBuilder("shell/Shell.scene",
                                      [](Scene& s) { GameObject::Create("Start", &s); });
    }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(SceneTest, BuildListNamesComeFromFileNames) {
    EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::BuildList()[1].name, "One");
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(2), "levels/Two.json");
    // An index one past the end gives an empty path and does not throw.
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(3), "");
    EXPECT_EQ(SceneManager::BuildIndexOfName("Two"), 2);
}

TEST_F(SceneTest, AdditiveLoadNotifiesInALaterFrameAfterEveryAwake) {
    SceneManager::LoadScene(0);
    std::vector<std::string> events;
    int notifiedFrame = -1;
    // Added after the shell has loaded, so One is the only scene it hears of. The lambda writes to
    // locals of the test, so every frame that may call it has to run inside this body.
    SceneManager::AddSceneLoaded([&](Scene& s, LoadSceneMode mode) {
        events.push_back("loaded " + s.Name());
        notifiedFrame = Time::frameCount();
        EXPECT_EQ(mode, LoadSceneMode::Additive);
    });
    Runtime::Step();
    // Read just before the request, so a notification sent from inside LoadSceneAsync itself would
    // carry this same number and fail the comparison below.
    int requestFrame = Time::frameCount();
    SceneManager::LoadSceneAsync("One", LoadSceneMode::Additive);
    Runtime::Step();
    EXPECT_GT(notifiedFrame, requestFrame);
    ASSERT_EQ(events, (std::vector<std::string>{"loaded One"}));
    // The whole scene existed before the first Awake; the shell stayed active meanwhile.
    EXPECT_EQ(awakeLog,
              (std::vector<std::string>{"Level in One active=Shell", "unit in One active=Shell"}));
    ASSERT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetSceneAt(1).Name(), "One");
    EXPECT_EQ(SceneManager::GetSceneAt(1).RootObjects().front()->Name(), "Level");
}

// A pool's instance lent to a loaded level and given back (a cage over a caught unit): moving
// it with its children between the scenes, showing and hiding it, takes nothing from the heap.
TEST_F(SceneTest, AnObjectLentToALoadedSceneAndGivenBackTakesNothingFromTheHeap) {
    SceneManager::LoadScene(0);
    SceneManager::LoadSceneAsync("One", LoadSceneMode::Additive);
    Runtime::Step();
    Runtime::Step();
    Scene& shell = SceneManager::GetSceneAt(0);
    Transform& unit = FindByPath("Level/unit")->GetTransform();
    ASSERT_EQ(&unit.GetGameObject().GetScene(), &SceneManager::GetSceneAt(1));
    for (int i = 0; i < 3; ++i)
        GameObject::Create("part", unit);
    Transform& parked = GameObject::Create("Parked", &shell)->GetTransform();
    GameObject* lent = GameObject::Create("Cage", parked);
    for (int i = 0; i < 12; ++i)
        GameObject::Create("bar", lent->GetTransform());
    // Hidden before the rounds begin, as it is at the end of each round, so all three start from
    // the same state.
    lent->SetActive(false);

    // Creating objects allocates, so all of it is done before this point. The checks inside the
    // loop are counted too.
    const TestSupport::AllocationScope scope;
    for (int round = 0; round < 3; ++round) {
        lent->SetActive(true);
        lent->GetTransform().SetParent(&unit, true);
        // The scene follows the parent: hanging the cage under the unit is enough to move it into
        // the level.
        EXPECT_EQ(&lent->GetScene(), &unit.GetGameObject().GetScene());
        lent->SetActive(false);
        lent->GetTransform().SetParent(&parked, false);
        EXPECT_EQ(&lent->GetScene(), &shell);
    }
    // Zero covers the first round as well, so not even a first move may set storage aside.
    EXPECT_EQ(scope.Count(), 0u);
    // Index 11 is the last of the twelve bars, which shows that the children came back to the
    // shell with their parent.
    EXPECT_EQ(lent->GetTransform().GetChild(11)->GetGameObject().GetScene().Name(), "Shell");
}

TEST_F(SceneTest, UnloadDestroysObjectsAndNotifies) {
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    // The reference reads false once its object is destroyed, so it can be tested after the unload
    // where a plain pointer would dangle.
    Ref<GameObject> level(SceneManager::GetSceneAt(1).RootObjects().front());
    std::string unloaded;
    // Copies the name, because the scene does not outlast the unload.
    SceneManager::AddSceneUnloaded([&](Scene& s) { unloaded = s.Name(); });
    SceneManager::UnloadSceneAsync(SceneManager::GetSceneAt(1));
    // The request alone destroys nothing; the level goes during the frames that follow.
    EXPECT_TRUE(level);
    Runtime::Step();
    Runtime::Step();
    EXPECT_EQ(unloaded, "One");
    EXPECT_FALSE(level);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(SceneTest, SingleLoadReplacesEverySceneAndBecomesActiveBeforeAwake) {
    SceneManager::LoadScene(1);
    // Drops the entries One made, so that front() below can only come from a later load.
    awakeLog.clear();
    SceneManager::LoadSceneAsync(0, LoadSceneMode::Single);
    Runtime::Step();
    Runtime::Step();
    ASSERT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Shell");
    SceneManager::LoadSceneAsync(2, LoadSceneMode::Single);
    Runtime::Step();
    Runtime::Step();
    // The shell has no Marker, so the first entry is from Two. It would read "active=Shell" if the
    // active scene changed only after Awake.
    EXPECT_EQ(awakeLog.front(), "Level in Two active=Two");
}

TEST_F(SceneTest, UnknownNamesAndPathsOutsideContentAreRefused) {
    // A refused name or index throws from the call itself, with no frame needed. Index 7 is past
    // the three entries of the build list.
    EXPECT_THROW(SceneManager::LoadSceneAsync("../../etc/passwd"), SceneError);
    EXPECT_THROW(SceneManager::LoadSceneAsync(7), SceneError);
    // A path that climbs out with ".." and an absolute one are both turned away when the list is
    // set, before any load.
    EXPECT_ANY_THROW(SceneManager::SetBuildList({{"../outside.json", ""}}));
    EXPECT_ANY_THROW(SceneManager::SetBuildList({{"/etc/passwd", ""}}));
}

TEST_F(SceneTest, FailingBuilderIsLoggedAndLeavesNoScene) {
    // The full path wins over the ".json" builder from SetUp, so this one builds Two. It makes an
    // object before it throws, which leaves a partly built scene to be cleared away.
    SceneManager::RegisterBuilder("levels/Two.json", [](Scene& s) {
        GameObject::Create("half", &s);
        throw std::runtime_error("levels/Two.json: at /units: expected an array");
    });
    SceneManager::LoadScene(0);
    SceneManager::LoadSceneAsync(2, LoadSceneMode::Additive);
    Runtime::Step();
    Runtime::Step();
    // Only the shell is left. The exception stayed inside the frame and its text became the last
    // log entry.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    ASSERT_FALSE(LogConsole::Entries().empty());
    EXPECT_NE(LogConsole::Entries().back().text.find("expected an array"), std::string::npos);
}

// An object kept across loads lives through a single load that replaces every scene, is
// not counted among the loaded scenes (whose positions the game relies on), is still
// found by path, and goes at Reset.
TEST_F(SceneTest, KeptObjectOutlivesSingleLoadsOutsideTheSceneList) {
    SceneManager::LoadScene(0);
    GameObject* service = GameObject::Create("Service", &SceneManager::GetSceneAt(0));
    GameObject* child = GameObject::Create("Child", service->GetTransform());
    child->AddComponent<Marker>();
    SceneManager::KeepAcrossLoads(*child);  // takes its root along
    // Taken before the load, so the check after it tells whether these same two objects lived on,
    // not others with their names.
    Ref<GameObject> kept(service), keptChild(child);

    SceneManager::LoadSceneAsync(1, LoadSceneMode::Single);
    Runtime::Run(2);
    ASSERT_TRUE(kept && keptChild);
    EXPECT_EQ(&kept->GetScene(), SceneManager::FindKeptScene());
    EXPECT_EQ(&keptChild->GetScene(), SceneManager::FindKeptScene());
    ASSERT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0).Name(), "One");
    // The loaded level becomes active, not the scene that holds the kept objects.
    EXPECT_EQ(SceneManager::GetActiveScene(), &SceneManager::GetSceneAt(0));
    EXPECT_EQ(FindByPath("Service/Child"), keptChild.Get());
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 3u);  // Level, unit, and the kept one

    Runtime::Reset();
    EXPECT_FALSE(kept || keptChild);
    EXPECT_EQ(SceneManager::FindKeptScene(), nullptr);
}
