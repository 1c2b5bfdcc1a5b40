/*
 * Checks tweens by stepping frames of 1/60 s and comparing the animated value with the easing
 * formula or the end value. A tween reads its start through a getter, writes through a setter, and
 * is found again by its handle or by its target's address. The tests follow it through delay,
 * loops, completion and kill, then through callbacks that change the set of running tweens,
 * destroyed targets, reused slots and heap use. Durations are mostly chosen as whole numbers of
 * frames, so the frame counts in the tests depend on that step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnimTestFixture.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "support/AllocationCounter.h"

using namespace Engine;

namespace {
// Has to match the step that Frames advances by, since expected values are computed from it.
constexpr float kFrame = 1.0f / 60.0f;

// A camera-zoom stand-in: a float with a tag to kill its tweens by.
struct Zoom {
    float fov = 60;
    int completions = 0;
    // The callbacks capture this, so a Zoom must stay at its address for as long as its tweens
    // run. The same address is the target that Kill and IsTweening look up.
    Tween To(float end, float duration) {
        return Tweens::To([this] { return fov; }, [this](float v) { fov = v; }, end, duration)
            .SetTarget(this)
            .OnComplete([this] { ++completions; });
    }
};

using TweenTest = AnimTest;
}  // namespace

TEST_F(TweenTest, FloatTweenEasesOutAndLandsExactlyOnTheEndAtItsDuration) {
    Zoom zoom;
    Tween t = zoom.To(30, 0.5f);  // 30 frames
    Frames(1);
    // One frame is 1/30 of the duration, so OutQuad gives 1 - (29/30)^2, about 0.066, and fov is
    // about 58.03. A linear ease would give 59, well outside the tolerance.
    EXPECT_NEAR(zoom.fov, 60 - 30 * ApplyEase(Ease::OutQuad, kFrame / 0.5f), 1e-3)
        << "default ease is OutQuad";
    Frames(28);
    EXPECT_GT(zoom.fov, 30);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(&zoom));
    Frames(1);
    EXPECT_EQ(zoom.fov, 30);
    EXPECT_EQ(zoom.completions, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(&zoom));
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndTheNextTweenStartsThere) {
    Zoom zoom;
    zoom.To(30, 1);
    Frames(15);
    // At a quarter of the duration OutQuad has covered 0.4375 of the way, so this is about 46.9.
    const float stoppedAt = zoom.fov;
    ASSERT_LT(stoppedAt, 60);
    ASSERT_GT(stoppedAt, 30);

    EXPECT_EQ(Tweens::Kill(&zoom), 1);
    Frames(10);
    EXPECT_EQ(zoom.fov, stoppedAt);
    EXPECT_EQ(zoom.completions, 0);

    zoom.To(90, 1).SetEase(Ease::Linear);
    Frames(1);
    // The new tween starts from the stopped value, not from 60: about 46.9 + 43.1 / 60, or 47.6.
    EXPECT_NEAR(zoom.fov, stoppedAt + (90 - stoppedAt) * kFrame, 1e-3);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndFiresOnce) {
    Zoom zoom;
    Tween t = zoom.To(30, 1).SetDelay(5);  // not even started
    EXPECT_EQ(Tweens::Kill(&zoom, true), 1);
    EXPECT_EQ(zoom.fov, 30);
    EXPECT_EQ(zoom.completions, 1);
    // The handle is already dead, so completing it again must not fire the callback a second time.
    t.Kill(true);
    Frames(5);
    EXPECT_EQ(zoom.completions, 1);
}

TEST_F(TweenTest, YoyoOfTwoPlaysGoesOutAndBackAndEndsAtTheStart) {
    GameObject* go = GameObject::Create("label");
    Transform& tr = go->GetTransform();
    int completions = 0;
    // Each play takes 15 frames, so the whole tween takes 30. The completion belongs to the whole
    // tween and does not fire at the turn.
    Tweens::Scale(tr, {1.2f, 1.2f, 1.2f}, 0.25f).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++completions;
    });
    Frames(15);  // end of the first play
    EXPECT_NEAR(tr.LocalScale().x, 1.2f, 1e-3);
    Frames(8);
    EXPECT_LT(tr.LocalScale().x, 1.2f);
    EXPECT_GT(tr.LocalScale().x, 1.0f);
    Frames(7);
    EXPECT_EQ(tr.LocalScale(), Vec3::One());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Tweens::IsTweening(&tr) == false);
}

TEST_F(TweenTest, RestartLoopsForeverUntilKilled) {
    Zoom zoom;
    zoom.fov = 0;
    Tween t = zoom.To(1, 0.1f).SetLoops(-1).SetEase(Ease::Linear);
    Frames(8);  // 0.133 s: a third into the second play, which starts from 0 again
    EXPECT_NEAR(zoom.fov, 1.0f / 3, 0.02f);
    // Another 100 plays of 6 frames each; finishing a play is not a completion.
    Frames(600);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(zoom.completions, 0);
    // An endless tween has no final play, so completing it by hand goes to the end value of a
    // play.
    t.Kill(true);
    EXPECT_EQ(zoom.fov, 1);
    EXPECT_EQ(zoom.completions, 1);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
    Zoom zoom;
    zoom.To(0, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(29);
    EXPECT_EQ(zoom.fov, 60);
    zoom.fov = 40;  // changed while the tween waits: it starts from here
    Frames(16);     // about 0.25 s after the delay
    // Frame 45 is 0.25 s past the delay, half of the duration, so 40 has fallen to 20. One frame
    // moves the value by 40 / 30, about 1.33, so the tolerance allows the start to be one frame
    // off.
    EXPECT_NEAR(zoom.fov, 20, 1.5f);
    Frames(20);
    EXPECT_EQ(zoom.fov, 0);
    EXPECT_EQ(zoom.completions, 1);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstUpdate) {
    Zoom zoom;
    zoom.To(45, 0);
    EXPECT_EQ(zoom.fov, 60) << "nothing happens before the tween phase";
    Frames(1);
    EXPECT_EQ(zoom.fov, 45);
    EXPECT_EQ(zoom.completions, 1);
}

TEST_F(TweenTest, ScaledTweensStopWithTimeScaleZeroUnscaledOnesRun) {
    Zoom scaled, unscaled;
    scaled.To(0, 1);
    unscaled.To(0, 1).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(scaled.fov, 60);
    EXPECT_LT(unscaled.fov, 60);
}

TEST_F(TweenTest, DestroyedTargetsEndTheirTweensQuietly) {
    GameObject* coin = GameObject::Create("coin");
    int completions = 0;
    Tween shrink =
        Tweens::Scale(coin->GetTransform(), Vec3::Zero(), 1).OnComplete([&] { ++completions; });
    // A getter/setter tween bound to a component through its target: it may use it raw.
    Transform* raw = &coin->GetTransform();
    int sets = 0;
    Tweens::To([raw] { return raw->LocalPosition(); },
               [raw, &sets](Vec3 v) {
                   raw->SetLocalPosition(v);
                   ++sets;
               },
               Vec3{5, 0, 0}, 1)
        .SetTarget(raw);
    Frames(5);
    const int setsBefore = sets;
    // The object itself stays until the end of the frame, yet its tweens must already stop: the
    // next frame may call neither setter nor completion.
    GameObject::Destroy(coin);
    Frames(60);
    EXPECT_FALSE(shrink.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(sets, setsBefore) << "no setter call once the target is being destroyed";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthEndsAtTheStartAndADelayedShrinkFollows) {
    Transform& tr = GameObject::Create("coin")->GetTransform();
    const Vec3 strength{1, 1, 1};
    Tweens::ShakeScale(tr, 1, strength);
    Tweens::Scale(tr, Vec3::Zero(), 0.25f).SetDelay(1);
    // Keeps the test from passing with a shake that does nothing, which would also stay within the
    // bounds.
    bool moved = false;
    for (int frame = 0; frame < 59; ++frame) {
        Frames(1);
        Vec3 s = tr.LocalScale();
        for (float c : {s.x, s.y, s.z})
            EXPECT_LE(std::fabs(c - 1), strength.x + 1e-4f);
        moved = moved || std::fabs(s.x - 1) > 0.1f;
    }
    EXPECT_TRUE(moved);
    Frames(1);  // t = 1: the shake ends at its start
    EXPECT_NEAR(tr.LocalScale().x, 1, 1e-3);
    Frames(1);  // the shrink starts from there
    EXPECT_LT(tr.LocalScale().x, 1);
    // One frame into 15, OutQuad has covered about 0.13, leaving about 0.87. A shrink that began
    // from a shaken scale could miss this range.
    EXPECT_GT(tr.LocalScale().x, 0.8f);
    Frames(15);
    EXPECT_EQ(tr.LocalScale(), Vec3::Zero());
}

TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
    Color c{0.2f, 0.4f, 0.6f, 1};
    Tweens::Fade([&] { return c; }, [&](Color v) { c = v; }, 0, 1);
    Frames(30);
    // Survives only if the tween reads the colour again for each write and replaces nothing but
    // the alpha; a colour stored at the start would bring back 0.2.
    c.r = 0.9f;  // someone else recolours the label meanwhile
    Frames(30);
    EXPECT_EQ(c, (Color{0.9f, 0.4f, 0.6f, 0}));
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweensWhileTweensRun) {
    Zoom zoom;
    // A setter that kills its own tween: the call completes, no further calls follow.
    int calls = 0;
    Tweens::To([&] { return zoom.fov; },
               [&](float v) {
                   ++calls;
                   // Runs while the tween is in the middle of its own update, so killing must not
                   // destroy the setter that is still executing.
                   Tweens::Kill(&calls);
               },
               0.0f, 1)
        .SetTarget(&calls);
    // A completion that chains a tween, which starts in the next frame from the end value.
    Zoom chained;
    chained.To(50, 0).OnComplete([&] { chained.To(0, 1).SetEase(Ease::Linear); });
    Frames(1);
    EXPECT_EQ(chained.fov, 50);
    Frames(1);
    // One linear frame from 50 towards 0 gives about 49.17.
    EXPECT_NEAR(chained.fov, 50 - 50 * kFrame, 1e-3);
    Frames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, PooledSlotsDoNotResurrectOldHandles) {
    Zoom a, b;
    Tween first = a.To(0, 0);
    Frames(1);
    ASSERT_FALSE(first.IsActive());
    Tween second = b.To(0, 1);  // reuses the freed slot
    EXPECT_FALSE(first.IsActive());
    // Both handles may refer to the same slot, so a handle must also tell which use of the slot it
    // belongs to, or this would kill the second tween.
    first.Kill();
    EXPECT_TRUE(second.IsActive());
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enumerators as integers, so they must stay contiguous, and an ease placed after
    // InOutBounce is not covered.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(ApplyEase(Ease(e), 0), 0, 1e-5);
        EXPECT_NEAR(ApplyEase(Ease(e), 1), 1, 1e-5);
    }
    // The end points are the same for every ease; the midpoint tells the two curves apart.
    EXPECT_FLOAT_EQ(ApplyEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InQuad, 0.5f), 0.25f);
}

// A game's first busy moment (every coin of a level taken and shrinking at once) comes after
// the menu's few tweens: its tweens take their slots from the pool made with the engine.
TEST_F(TweenTest, ManyTweensAtOnceTakeNothingFromTheHeapOfAFreshEngine) {
    std::vector<Transform*> coins;
    for (int i = 0; i < 24; ++i)
        coins.push_back(&GameObject::Create("coin")->GetTransform());
    Tweens::Scale(*coins[0], Vec3{2, 2, 2}, 0.1f);
    Frames(10);
    int completions = 0;
    // Taken after the coins exist and the warm-up tween is over. Code between here and the check
    // must not allocate on this thread, or it is counted too.
    const size_t before = TestSupport::AllocationsOnThisThread();
    for (int round = 0; round < 2; ++round) {
        for (Transform* coin : coins) {
            // With the Scale below this makes 48 tweens alive at once. The 40 frames, 0.67 s,
            // outlast both durations, so the second round draws on slots the first gave back.
            Tweens::ShakeScale(*coin, 0.25f, Vec3{1, 1, 1});
            Tweens::Scale(*coin, Vec3::Zero(), 0.5f).OnComplete([&] { ++completions; });
        }
        Frames(40);
    }
    EXPECT_EQ(TestSupport::AllocationsOnThisThread() - before, 0u);
    EXPECT_EQ(completions, 48);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
