// Scene changes made by callbacks while the engine tears objects and scenes down.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

using namespace Engine;

namespace {
// Lets each test supply its Awake and OnDestroy as lambdas. Either may stay unset, and calling an
// empty std::function throws, hence the checks.
struct Hook : Script {
    std::function<void(Hook&)> onAwake, onDestroy;
    void Awake() override {
        if (onAwake) onAwake(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

// Does nothing itself; it gives the tests a component to add and count.
struct Plain : Script {};

// Set this before loading a level: the builder copies it into the root's Hook while it builds, so
// later changes do not reach a level already made.
std::function<void(Hook&)> awakeInLevel;

class TeardownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        awakeInLevel = nullptr;
        LogConsole::SetEchoToStderr(false);
        LogConsole::Clear();
        SceneManager::SetBuildList(
            {{"shell/Shell.scene", ""}, {"levels/One.json", ""}, {"levels/Two.json", ""}});
        SceneManager::RegisterBuilder(".json", [](Scene& s) {
            GameObject* root = GameObject::Create("Level", &s);
            GameObject::Create("unit", root->GetTransform())->AddComponent<Plain>();
            // The callback is assigned after AddComponent returns, which works because Awake waits
            // until the builder has finished.
            root->AddComponent<Hook>()->onAwake = awakeInLevel;
        });
        SceneManager::RegisterBuilder("shell/Shell.scene",
                                      [](Scene& s) { GameObject::Create("Start", &s); });
    }
    void TearDown() override {
        awakeInLevel = nullptr;
        Runtime::Reset();
    }
};

// True if one entry has exactly this level and contains the given part anywhere in its text; false
// for an empty log.
bool Logged(LogLevel level, const std::string& part) {
    for (const LogEntry& e : LogConsole::Entries())
        if (e.level == level && e.text.find(part) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST_F(TeardownTest, ResetKeepsTheActiveSceneReadableWhileTheOthersGo) {
    // The level is active and goes first; the shell's objects still ask for the active scene.
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    Scene& level = SceneManager::GetSceneAt(1);
    ASSERT_TRUE(SceneManager::SetActiveScene(level));
    // A start value the hook never writes, so a hook that did not run can be told from one that
    // found no active scene, which gives "null".
    std::string seen = "none";
    GameObject* shellObject = GameObject::Create("asks", &SceneManager::GetSceneAt(0));
    shellObject->AddComponent<Hook>()->onDestroy = [&](Hook&) {
        Scene* active = SceneManager::GetActiveScene();
        seen = active ? active->Name() : "null";
        // Adds an object in the middle of the teardown. The LiveCount of zero below shows that it
        // goes too.
        GameObject::Create("made while the shell goes");
    };
    Runtime::Reset();
    EXPECT_EQ(seen, "Shell");
    EXPECT_EQ(SceneManager::SceneCount(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(Object::LiveCount(), 0u);
}

TEST_F(TeardownTest, LoadSceneAtOnceIsRefusedWhileAnotherLoadIsActivating) {
    // A level's Awake replacing every scene at once would free the scene being activated.
    awakeInLevel = [](Hook&) { SceneManager::LoadScene(2); };
    // The exception from the nested LoadScene(2) is caught and logged around Awake, so this call
    // returns normally and One stays loaded.
    SceneManager::LoadScene(1);
    awakeInLevel = nullptr;
    ASSERT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0).Name(), "One");
    EXPECT_TRUE(Logged(LogLevel::Exception, "LoadSceneAsync"));
    // A further frame shows that the refused load was not queued for later.
    Runtime::Step();
    EXPECT_EQ(SceneManager::GetSceneAt(0).Name(), "One");
}

TEST_F(TeardownTest, LoadSceneAtOnceIsRefusedDuringAFrame) {
    // A script replacing the scene it lives in would be freed under its own Update.
    SceneManager::LoadScene(0);
    struct Loader : Script {
        void Update() override {
            // Runs before the refused call, so the name proves that Update got this far.
            GetGameObject().SetName("still here");
            SceneManager::LoadScene(1);
        }
    };
    GameObject* go = GameObject::Create("loader");
    go->AddComponent<Loader>();
    Runtime::Step();
    // Reading through the plain pointer is valid only because the refused load left the shell and
    // its objects in place.
    EXPECT_EQ(go->Name(), "still here");
    EXPECT_EQ(SceneManager::GetSceneAt(0).Name(), "Shell");
    EXPECT_TRUE(Logged(LogLevel::Exception, "LoadSceneAsync"));
    // Outside a frame it still loads at once.
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetSceneAt(0).Name(), "One");
}

TEST_F(TeardownTest, WhatOnDestroyAddsToADyingObjectGoesWithIt) {
    GameObject* go = GameObject::Create("dying");
    Ref<GameObject> child;
    Ref<Plain> added;
    // Runs while the object is being destroyed, and adds both a child and more components to it.
    // After the loop, the reference holds the last of the eight.
    go->AddComponent<Hook>()->onDestroy = [&](Hook& self) {
        child = GameObject::Create("late child", self.GetTransform());
        for (int i = 0; i < 8; ++i)
            added = self.GetGameObject().AddComponent<Plain>();
    };
    // Counted once the hook is in place, so the object's own three parts are included.
    size_t before = Object::LiveCount();
    GameObject::Destroy(go);
    Runtime::Step();
    EXPECT_FALSE(child) << "a child made while its parent was destroyed outlives it";
    EXPECT_FALSE(added);
    // The late child, its transform and the eight components are made and destroyed within the
    // frame, so they add nothing. A single one left behind would give before - 2.
    EXPECT_EQ(Object::LiveCount(), before - 3);  // object, transform, hook
}

// EXPECT_EXIT runs the block in a child process, so std::exit ends that process and not the test
// run. It needs no fixture because the block resets the engine itself. A crash while static
// objects are destroyed would end the child by a signal or another code and fail the test.
TEST(TeardownAtExit, ObjectsLeftAtExitAreTornDownSafely) {
    // The engine's own state tears every scene down at exit; what that touches must still exist.
    EXPECT_EXIT(
        {
            Runtime::Reset();
            InputFeed::TouchBegin(1, {10, 10});
            Runtime::Step();
            GameObject* go = GameObject::Create("left over");
            go->AddComponent<Hook>()->onDestroy = [](Hook&) { LogConsole::Info("going at exit"); };
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TeardownTest, AChildTakenOutOfADestroyedObjectStillGoesAtFrameEnd) {
    // It read as destroying all frame: it must not stay half-dead after it.
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    Ref<GameObject> childRef(child);
    bool childDestroyed = false;
    child->AddComponent<Hook>()->onDestroy = [&](Hook&) { childDestroyed = true; };
    GameObject::Destroy(parent);
    // Destroy marks the whole subtree at once, so the child reads as destroying although only its
    // parent was passed.
    ASSERT_TRUE(child->IsDestroying());
    // Once moved to the root, the child is out of reach of a walk down from the parent, so its own
    // mark has to be enough to destroy it.
    child->GetTransform().SetParent(nullptr);
    Runtime::Step();
    EXPECT_FALSE(childRef);
    // The child gets its OnDestroy call as well and is not merely freed.
    EXPECT_TRUE(childDestroyed);
}
