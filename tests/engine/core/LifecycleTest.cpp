#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

using namespace Engine;

namespace {
std::vector<std::string> calls;

class Probe : public Script {
  public:
    std::string tag = "p";
    bool throwInUpdate = false;

  protected:
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override {
        calls.push_back(tag + ".Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

// Enables, in its next Update, the behaviours it is given.
struct Waker : Script {
    std::vector<Behaviour*> wake;
    void Update() override {
        calls.push_back("w.Update");
        for (Behaviour* b : wake)
            b->SetEnabled(true);
        wake.clear();
    }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        calls.clear();
        LogConsole::SetEchoToStderr(false);
        LogConsole::Clear();
    }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(LifecycleTest, CallbacksComeInEngineOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    calls.clear();
    Runtime::Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
    calls.clear();
    Runtime::Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationAndEnablingToggleOnEnableAndOnDisable) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    parent->SetActive(false);
    auto* probe = child->AddComponent<Probe>();
    EXPECT_TRUE(calls.empty()) << "no Awake while inactive in hierarchy";
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    calls.clear();
    probe->SetEnabled(false);
    probe->SetEnabled(false);
    Runtime::Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable"}))
        << "disabled scripts get no Start/Update";
    calls.clear();
    probe->SetEnabled(true);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnEnable", "p.OnDisable", "p.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadEmptyAfterwards) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    Ref<GameObject> parentRef(parent);
    Ref<Probe> probeRef(child->AddComponent<Probe>());
    calls.clear();
    GameObject::Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_TRUE(probeRef->IsDestroying());
    Runtime::Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}))
        << "an object being destroyed gets no more frame callbacks";
}

TEST_F(LifecycleTest, StaleHandleNeverMatchesAReusedSlot) {
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> stale(a);
    GameObject::DestroyImmediate(a);
    GameObject* b = GameObject::Create("b");
    EXPECT_FALSE(stale);
    EXPECT_EQ(Ref<GameObject>(b)->Name(), "b");
}

TEST_F(LifecycleTest, UsingADeadOrUnsetHandleIsAnErrorNotANullDereference) {
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> dead(a);
    GameObject::DestroyImmediate(a);
    EXPECT_EQ(dead.Get(), nullptr);
    EXPECT_THROW((void)dead->Name(), MissingReferenceError);
    EXPECT_THROW((void)*Ref<GameObject>(), MissingReferenceError);
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    auto* first = GameObject::Create("a")->AddComponent<Probe>();
    first->throwInUpdate = true;
    auto* second = GameObject::Create("b")->AddComponent<Probe>();
    second->tag = "q";
    calls.clear();
    Runtime::Step();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "q.Update"), calls.end());
    ASSERT_FALSE(LogConsole::Entries().empty());
    EXPECT_EQ(LogConsole::Entries().back().level, LogLevel::Exception);
    EXPECT_NE(LogConsole::Entries().back().text.find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, ScriptAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Script {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            GameObject::Create("spawned")->AddComponent<Probe>()->tag = "s";
        }
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    // A script after the spawner: the pass goes on past a registration that gives every
    // pass more room.
    GameObject::Create("after")->AddComponent<Probe>()->tag = "a";
    Runtime::Step();
    // The spawned script's Start and first Update come in the next frame.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "s.Update"), 0);
    calls.clear();
    Runtime::Step();
    EXPECT_EQ(calls.front(), "s.Start");
}

TEST_F(LifecycleTest, InstantiateCopiesTheHierarchy) {
    struct Setting : Script {
        int value = 0;
        std::unique_ptr<Component> Clone() const override {
            auto c = std::make_unique<Setting>();
            c->value = value;
            return c;
        }
    };
    GameObject* original = GameObject::Create("template");
    original->SetLayer(3);
    original->AddComponent<Setting>()->value = 7;
    GameObject::Create("a", original->GetTransform());
    GameObject::Create("b", original->GetTransform())->SetActive(false);
    original->GetTransform().SetPosition({1, 2, 3});

    GameObject* copy = GameObject::Instantiate(*original);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->Layer(), 3);
    ASSERT_NE(copy->GetComponent<Setting>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Setting>()->value, 7);
    ASSERT_EQ(copy->GetTransform().ChildCount(), 2u);
    EXPECT_EQ(copy->GetTransform().GetChild(0)->GetGameObject().Name(), "a");
    EXPECT_FALSE(copy->GetTransform().GetChild(1)->GetGameObject().ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Position(), (Vec3{1, 2, 3}));
}

// The passes drop a script once it shows it has no callback of its own for them; one that
// has keeps being called, also through a base class that has the callback.
TEST_F(LifecycleTest, PassesKeepCallingEveryScriptThatHasTheCallback) {
    struct LateOnly : Script {
        int late = 0;
        void LateUpdate() override { ++late; }
    };
    struct Moving : Script {
        int updates = 0;
        void Update() override { ++updates; }
    };
    struct Runner : Moving {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    GameObject* go = GameObject::Create("g");
    auto* late = go->AddComponent<LateOnly>();
    auto* runner = go->AddComponent<Runner>();
    Runtime::Run(30);  // half a second: 25 fixed steps of 0.02 s
    EXPECT_EQ(late->late, 30);
    EXPECT_EQ(runner->updates, 30);
    EXPECT_EQ(runner->fixed, 25);
    // Disabled and enabled again: the passes find it as before.
    runner->SetEnabled(false);
    Runtime::Run(3);
    runner->SetEnabled(true);
    Runtime::Run(3);
    EXPECT_EQ(runner->updates, 33);
}

// Scripts asleep (disabled, or on an inactive object) cost the passes nothing, and come
// back in their old places whatever the order they wake in; one that never ran starts when
// it first wakes.
TEST_F(LifecycleTest, WakingScriptsKeepTheirPlaceInEveryPass) {
    auto* a = GameObject::Create("a")->AddComponent<Probe>();
    auto* b = GameObject::Create("b")->AddComponent<Probe>();
    GameObject* cObject = GameObject::Create("c");
    auto* c = cObject->AddComponent<Probe>();
    GameObject* dObject = GameObject::Create("d");
    dObject->SetActive(false);
    auto* d = dObject->AddComponent<Probe>();
    a->tag = "a", b->tag = "b", c->tag = "c", d->tag = "d";
    Runtime::Step();
    b->SetEnabled(false);
    cObject->SetActive(false);
    calls.clear();
    Runtime::Run(2);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
    dObject->SetActive(true);
    cObject->SetActive(true);
    b->SetEnabled(true);
    calls.clear();
    Runtime::Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"d.Start", "a.Update", "b.Update", "c.Update",
                                               "d.Update", "a.LateUpdate", "b.LateUpdate",
                                               "c.LateUpdate", "d.LateUpdate"}));
}

// Woken from inside a pass, a script that comes later in the order is called in that same
// pass and one that comes earlier in the next, as if it had stayed in its place; nobody is
// called twice or skipped.
TEST_F(LifecycleTest, AScriptWokenDuringAPassRunsInItOnlyIfItComesLater) {
    for (const bool earlierFirst : {false, true}) {
        SCOPED_TRACE(earlierFirst ? "x woken first" : "y woken first");
        Runtime::Reset();
        auto* x = GameObject::Create("x")->AddComponent<Probe>();
        auto* w = GameObject::Create("w")->AddComponent<Waker>();
        auto* y = GameObject::Create("y")->AddComponent<Probe>();
        auto* z = GameObject::Create("z")->AddComponent<Probe>();
        x->tag = "x", y->tag = "y", z->tag = "z";
        Runtime::Step();
        x->SetEnabled(false);
        y->SetEnabled(false);
        Runtime::Step();  // both leave the passes asleep
        w->wake = earlierFirst ? std::vector<Behaviour*>{x, y} : std::vector<Behaviour*>{y, x};
        calls.clear();
        Runtime::Step();
        const std::vector<std::string> enables =
            earlierFirst ? std::vector<std::string>{"x.OnEnable", "y.OnEnable"}
                         : std::vector<std::string>{"y.OnEnable", "x.OnEnable"};
        std::vector<std::string> expected{"w.Update"};
        expected.insert(expected.end(), enables.begin(), enables.end());
        for (const char* c :
             {"y.Update", "z.Update", "x.LateUpdate", "y.LateUpdate", "z.LateUpdate"})
            expected.push_back(c);
        EXPECT_EQ(calls, expected) << "in the Update pass x came before the waker, y after it";
        calls.clear();
        Runtime::Step();
        EXPECT_EQ(calls,
                  (std::vector<std::string>{"x.Update", "w.Update", "y.Update", "z.Update",
                                            "x.LateUpdate", "y.LateUpdate", "z.LateUpdate"}));
    }
}

// A script that never started, woken from inside a pass, is called by no pass of that frame,
// whichever side of the waker it stands; it starts in the next one and then runs in its place.
TEST_F(LifecycleTest, AScriptWokenBeforeItStartedWaitsForItsStart) {
    auto* x = GameObject::Create("x")->AddComponent<Probe>();
    auto* w = GameObject::Create("w")->AddComponent<Waker>();
    auto* y = GameObject::Create("y")->AddComponent<Probe>();
    x->tag = "x", y->tag = "y";
    x->SetEnabled(false);
    y->SetEnabled(false);
    Runtime::Step();
    w->wake = {y, x};
    calls.clear();
    Runtime::Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"w.Update", "y.OnEnable", "x.OnEnable"}));
    calls.clear();
    Runtime::Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"x.Start", "y.Start", "x.Update", "w.Update",
                                               "y.Update", "x.LateUpdate", "y.LateUpdate"}));
}

// Destroyed at once from inside a pass, a script leaves every pass there and then: one not
// yet reached is not called, and one that the same pass took out asleep and woke again
// (listed twice in its place for the moment) leaves too.
TEST_F(LifecycleTest, AScriptDestroyedAtOnceDuringAPassIsNeverCalledAgain) {
    struct Destroyer : Script {
        std::vector<GameObject*> destroy;
        Behaviour* wake = nullptr;
        void Update() override {
            calls.push_back("w.Update");
            if (wake) wake->SetEnabled(true);
            for (GameObject* go : destroy)
                GameObject::DestroyImmediate(go);
            destroy.clear();
            wake = nullptr;
        }
    };
    GameObject* xObject = GameObject::Create("x");
    auto* x = xObject->AddComponent<Probe>();
    auto* w = GameObject::Create("w")->AddComponent<Destroyer>();
    GameObject* yObject = GameObject::Create("y");
    auto* y = yObject->AddComponent<Probe>();
    auto* z = GameObject::Create("z")->AddComponent<Probe>();
    x->tag = "x", y->tag = "y", z->tag = "z";
    Runtime::Step();
    x->SetEnabled(false);  // still listed: this frame's passes find it asleep
    w->wake = x;
    w->destroy = {xObject, yObject};
    calls.clear();
    Runtime::Step();
    const auto called = [](const std::string& tag) {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
            return c.rfind(tag + ".Update", 0) == 0 || c.rfind(tag + ".LateUpdate", 0) == 0;
        });
    };
    EXPECT_EQ(called("x"), 0);
    EXPECT_EQ(called("y"), 0);
    calls.clear();
    Runtime::Run(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"w.Update", "z.Update", "z.LateUpdate", "w.Update",
                                               "z.Update", "z.LateUpdate"}));
}

// After quiet frames, a script put to sleep during a pass by one that runs before it, in
// whatever way a script sleeps, is called by no pass of that frame.
TEST_F(LifecycleTest, AScriptPutToSleepDuringAPassIsNotCalledInIt) {
    struct Sleeper : Script {
        std::function<void()> act;
        void Update() override {
            if (act) act();
            act = nullptr;
        }
    };
    const std::vector<std::pair<std::string, std::function<void(Probe&)>>> ways = {
        {"disabled", [](Probe& p) { p.SetEnabled(false); }},
        {"deactivated", [](Probe& p) { p.GetGameObject().SetActive(false); }},
        {"parent deactivated",
         [](Probe& p) { p.GetTransform().Parent()->GetGameObject().SetActive(false); }},
        {"destroyed", [](Probe& p) { GameObject::Destroy(&p); }},
        {"object destroyed", [](Probe& p) { GameObject::Destroy(&p.GetGameObject()); }},
    };
    for (const auto& [way, put] : ways) {
        SCOPED_TRACE(way);
        Runtime::Reset();
        auto* s = GameObject::Create("s")->AddComponent<Sleeper>();
        GameObject* parent = GameObject::Create("parent");
        auto* p = GameObject::Create("p", parent->GetTransform())->AddComponent<Probe>();
        Runtime::Run(3);
        s->act = [&put = put, p] { put(*p); };
        calls.clear();
        Runtime::Step();
        for (const std::string& c : calls)
            EXPECT_TRUE(c.find("Update") == std::string::npos) << c;
        calls.clear();
        Runtime::Run(2);
        for (const std::string& c : calls)
            EXPECT_TRUE(c.find("Update") == std::string::npos) << c;
    }
}

// A script may destroy its own object at once from its Update: the pass goes on with the
// others and never touches it again.
TEST_F(LifecycleTest, AScriptDestroyingItselfAtOnceLeavesThePassSafely) {
    struct SelfDestroyer : Script {
        bool armed = false;
        void Update() override {
            calls.push_back("d.Update");
            if (armed) GameObject::DestroyImmediate(&GetGameObject());
        }
    };
    auto* x = GameObject::Create("x")->AddComponent<Probe>();
    auto* d = GameObject::Create("d")->AddComponent<SelfDestroyer>();
    auto* y = GameObject::Create("y")->AddComponent<Probe>();
    x->tag = "x", y->tag = "y";
    Runtime::Run(3);
    d->armed = true;
    calls.clear();
    Runtime::Run(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"x.Update", "d.Update", "y.Update", "x.LateUpdate",
                                               "y.LateUpdate", "x.Update", "y.Update",
                                               "x.LateUpdate", "y.LateUpdate"}));
}
