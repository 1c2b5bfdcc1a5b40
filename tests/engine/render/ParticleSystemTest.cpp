/*
 * Runs particle effects through their life: play, emission, stop, deactivation, cloning, and the
 * repeatability and allocation cost of a step. The fixture builds a parent effect and a child
 * effect that stay silent until a test plays them, each with a burst of 5 particles living exactly
 * 1 second. Time advances either by whole runtime frames of 1/60 second, or by calling Simulate on
 * one system with a chosen step. Counts are read after a step, since Play by itself emits nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "support/AllocationCounter.h"

using namespace Engine;

class ParticleSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        scene = &SceneManager::CreateScene("Effects");
        root = Make("Sparks", nullptr);
        child = Make("Glow", &root->GetTransform());
    }
    void TearDown() override { Runtime::Reset(); }

    // Gives a stopped, empty effect. Without a parent the object goes into the fixture's scene;
    // with one it joins the parent's tree, where calls that include children reach it.
    GameObject* Make(const char* name, Transform* parent) {
        GameObject* go =
            parent ? GameObject::Create(name, *parent) : GameObject::Create(name, scene);
        auto* ps = go->AddComponent<ParticleSystem>();
        // Too late for the enabling that AddComponent has just done, but it governs later
        // activations, which is why the Stop below is still needed.
        ps->settings.playOnEnable = false;
        ps->settings.duration = 0.5f;
        ps->settings.burstCount = 5;
        ps->settings.lifetimeMin = ps->settings.lifetimeMax = 1;
        ps->Stop(false, true);  // it played on enable with the default settings
        return go;
    }
    ParticleSystem& Ps(GameObject* go) { return *go->GetComponent<ParticleSystem>(); }
    void Frames(int n) { Runtime::Run(n); }

    Scene* scene = nullptr;
    GameObject* root = nullptr;
    GameObject* child = nullptr;
};

TEST_F(ParticleSystemTest, PlayWithChildrenRunsTheTreeUntilTheLastParticleDies) {
    EXPECT_FALSE(Ps(root).IsAlive());
    Ps(root).Play();
    // Passing false asks about this system alone, so the two checks show that each one started.
    // Both count as alive before their first particle is out.
    EXPECT_TRUE(Ps(root).IsAlive(false));
    EXPECT_TRUE(Ps(child).IsAlive(false));
    Frames(1);
    EXPECT_EQ(Ps(root).ParticleCount(), 5u);
    EXPECT_EQ(Ps(child).ParticleCount(), 5u);
    Frames(40);  // 0.68 s: emission over, particles (1 s) still out
    EXPECT_FALSE(Ps(root).IsEmitting());
    EXPECT_TRUE(Ps(root).IsAlive());
    EXPECT_TRUE(Ps(root).IsPlaying());
    Frames(30);  // 1.18 s
    EXPECT_FALSE(Ps(root).IsAlive());
    EXPECT_FALSE(Ps(root).IsPlaying());
}

TEST_F(ParticleSystemTest, PlayWithoutChildrenLeavesThemAlone) {
    Ps(root).Play(false);
    EXPECT_TRUE(Ps(root).IsAlive(false));
    EXPECT_FALSE(Ps(child).IsAlive(false));
    EXPECT_TRUE(Ps(root).IsAlive(true));
    Ps(child).Play(false);
    // The root is stopped and emptied without touching the child, so the two answers below differ
    // only through the child.
    Ps(root).Stop(false, true);
    EXPECT_FALSE(Ps(root).IsAlive(false));
    EXPECT_TRUE(Ps(root).IsAlive(true)) << "a living child keeps the tree alive";
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearRemovesParticles) {
    Ps(root).settings.looping = true;
    // At 60 a second about one particle joins the burst per frame. Ten frames are about 0.17 s,
    // far below the 1 s lifetime, so none has died when the count is taken.
    Ps(root).settings.rateOverTime = 60;
    Ps(root).Play();
    Frames(10);
    size_t out = Ps(root).ParticleCount();
    EXPECT_GT(out, 5u);
    Ps(root).Stop();
    EXPECT_TRUE(Ps(root).IsAlive()) << "stopped emitting, particles live on";
    Frames(1);
    // An upper bound rather than equality: particles may die of age after Stop, but none may be
    // added.
    EXPECT_LE(Ps(root).ParticleCount(), out) << "nothing new after Stop";
    // The first argument takes in the children, the second removes the living particles at once.
    Ps(root).Stop(true, true);
    EXPECT_EQ(Ps(root).ParticleCount(), 0u);
    EXPECT_EQ(Ps(child).ParticleCount(), 0u);
    EXPECT_FALSE(Ps(root).IsAlive());
    EXPECT_FALSE(Ps(root).IsPlaying());
}

TEST_F(ParticleSystemTest, StopThenPlayStartsOver) {
    Ps(root).Play();
    // Twenty frames are about 0.33 s, so the first 5 particles are still alive when Play starts
    // again. The clock returns to 0 while they stay, hence 5 + 5 = 10 after the next frame.
    Frames(20);
    Ps(root).Stop(true);
    Ps(root).Play(true);
    EXPECT_FLOAT_EQ(Ps(root).Time(), 0);
    Frames(1);
    EXPECT_EQ(Ps(root).ParticleCount(), 10u) << "old burst still living plus a new one";
}

TEST_F(ParticleSystemTest, DeactivationClearsAndActivationPlaysOnEnable) {
    Ps(root).settings.playOnEnable = true;
    Ps(root).Play();
    Frames(2);
    root->SetActive(false);
    EXPECT_FALSE(Ps(root).IsAlive());
    EXPECT_EQ(Ps(root).ParticleCount(), 0u);
    // Ignored while inactive. The later start comes from playOnEnable, and the count of 5 at the
    // end shows a single burst with nothing left over from before.
    Ps(root).Play();
    EXPECT_FALSE(Ps(root).IsAlive()) << "an inactive effect does not play";
    root->SetActive(true);
    EXPECT_TRUE(Ps(root).IsAlive(false));
    EXPECT_FALSE(Ps(child).IsAlive(false)) << "the child does not play on enable";
    Frames(1);
    EXPECT_EQ(Ps(root).ParticleCount(), 5u);
}

TEST_F(ParticleSystemTest, ParticlesMoveFallFadeAndRespectTheCap) {
    auto& s = Ps(root).settings;
    s.burstCount = 50;
    s.maxParticles = 20;
    // With no starting speed, gravity alone moves the particles, so the fall can be worked out.
    s.speedMin = s.speedMax = 0;
    s.gravity = 1;
    s.startColor = {1, 1, 1, 1};
    s.endColor = {1, 1, 1, 0};
    s.startSize = 1;
    s.endSize = 0;
    root->GetTransform().SetPosition({0, 5, 0});
    Ps(root).Play(false);
    // The first step emits the burst, cut from 50 to the cap of 20; the four steps after it give
    // each particle an age of 0.4 s.
    Ps(root).Simulate(0.1f);
    ASSERT_EQ(Ps(root).ParticleCount(), 20u);
    for (int i = 0; i < 4; ++i)
        Ps(root).Simulate(0.1f);  // 0.4 s after emission
    for (const Particle& p : Ps(root).Particles()) {
        // Free fall for 0.4 s is 0.5 * 9.81 * 0.16 = 0.785. The factor 0.9 leaves room for the
        // error of stepping, so y must be below about 4.29. With a lifetime of 1 s, alpha and size
        // have both gone from 1 to 0.6.
        EXPECT_LT(p.position.y, 5 - 0.5f * 9.81f * 0.4f * 0.4f * 0.9f);
        EXPECT_NEAR(p.color.a, 0.6f, 1e-4f);
        EXPECT_NEAR(p.size, 0.6f, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, AFixedSeedRepeatsTheSameParticles) {
    auto run = [&] {
        Ps(root).settings.randomSeed = 42;
        Ps(root).settings.shape = EmitShape::Cone;
        Ps(root).Play(false);
        Ps(root).Simulate(0.1f);
        Ps(root).Simulate(0.1f);
        std::vector<Vec3> out;
        for (const Particle& p : Ps(root).Particles())
            out.push_back(p.position);
        // Clears as well as stops; otherwise the second run would begin with the first run's
        // particles still out and could not match.
        Ps(root).Stop(false, true);
        return out;
    };
    auto first = run();
    auto second = run();
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first, second);
}

TEST_F(ParticleSystemTest, ConeEmitsAlongTheObjectsForward) {
    auto& s = Ps(root).settings;
    s.shape = EmitShape::Cone;
    // A velocity a full 10 degrees off the axis still has x = cos 10 = 0.985, which passes the
    // 0.98 limit below.
    s.coneAngle = 10;
    root->GetTransform().SetEulerAngles({0, 90, 0});  // forward is +x
    Ps(root).Play(false);
    Ps(root).Simulate(0.01f);
    for (const Particle& p : Ps(root).Particles())
        EXPECT_GT(p.velocity.Normalized().x, 0.98f);
}

TEST_F(ParticleSystemTest, CloneCarriesSettingsForPools) {
    Ps(root).settings.burstCount = 7;
    Ps(root).settings.playOnEnable = true;
    // Setting playOnEnable did not start the original, which was already enabled; the copy is
    // enabled with it set and so plays by itself.
    GameObject* copy = GameObject::Instantiate(*root);
    Frames(1);
    ASSERT_NE(copy->GetComponent<ParticleSystem>(), nullptr);
    EXPECT_EQ(Ps(copy).settings.burstCount, 7);
    EXPECT_EQ(Ps(copy).ParticleCount(), 7u) << "played when the copy became active";
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1u);
    EXPECT_NE(copy->GetTransform().GetChild(0)->GetGameObject().GetComponent<ParticleSystem>(),
              nullptr);
}

TEST_F(ParticleSystemTest, SteadyStateFramesAllocateNothing) {
    auto& s = Ps(root).settings;
    s.looping = true;
    s.rateOverTime = 120;
    s.maxParticles = 200;
    Ps(root).Play();
    std::vector<ParticleSystem*> active;
    // Room made beforehand, so that filling the list in the measured loop does not grow it.
    active.reserve(8);
    for (int i = 0; i < 120; ++i)
        Ps(root).Simulate(1 / 60.0f);  // fill up to the steady count
    // The 120 steps before this cover 2 s, twice the lifetime, so births and deaths already
    // balance. The rate alone keeps about 120 particles out, below the cap of 200.
    size_t before = TestSupport::AllocationsOnThisThread();
    for (int i = 0; i < 120; ++i) {
        ParticleSystem::CollectActive(active);
        for (ParticleSystem* ps : active)
            ps->Simulate(1 / 60.0f);
        (void)Ps(root).IsAlive(true);
    }
    EXPECT_EQ(TestSupport::AllocationsOnThisThread() - before, 0u);
    // Guards against an empty result: a system with no particles would also allocate nothing.
    EXPECT_GT(Ps(root).ParticleCount(), 50u);
}

namespace {
// How many particles of a burst with drawn lifetimes are still out, frame by frame.
std::vector<size_t> BurstDecay() {
    Scene& scene = SceneManager::CreateScene("Effects");
    auto* ps = GameObject::Create("Dust", &scene)->AddComponent<ParticleSystem>();
    ps->settings.playOnEnable = false;
    ps->settings.duration = 0.1f;
    ps->settings.burstCount = 24;
    // The wide range makes the counts show the draws: deaths spread from about frame 12 to frame
    // 120, and 130 frames outlast the longest life. Another set of lifetimes would change the
    // curve.
    ps->settings.lifetimeMin = 0.2f;
    ps->settings.lifetimeMax = 2.0f;
    ps->Play();
    std::vector<size_t> counts;
    for (int frame = 0; frame < 130; ++frame) {
        Runtime::Run(1);
        counts.push_back(ps->ParticleCount());
    }
    return counts;
}
}  // namespace

// A seeded game played after others in one process (a simulation's worker, a player's
// session) draws the same particles as when played first: footstep marks that lived longer
// once changed what a bot saw.
TEST(ParticleSeeds, ARunDrawsTheSameParticlesWhateverRanBeforeIt) {
    Runtime::Reset();
    const std::vector<size_t> first = BurstDecay();
    // Another run leaves the object registry's free places in another order.
    Runtime::Reset();
    Scene& other = SceneManager::CreateScene("Other");
    std::vector<GameObject*> made;
    for (int i = 0; i < 40; ++i)
        made.push_back(GameObject::Create("Thing", &other));
    // Destroys 14 of the 40 objects, at 0, 3, 6 and so on to 39, so the freed places lie scattered
    // between living ones.
    for (size_t i = 0; i < made.size(); i += 3)
        GameObject::DestroyImmediate(made[i]);
    Runtime::Reset();
    EXPECT_EQ(BurstDecay(), first);
    // There is no fixture here to do it, so the test itself must leave a clean runtime for the
    // next one.
    Runtime::Reset();
}
