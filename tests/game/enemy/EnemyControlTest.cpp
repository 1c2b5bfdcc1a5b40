/*
 * Runs computer-driven units frame by frame and checks when a seen hider is caught, which sound a
 * seeker remembers, how graph nodes are entered, processed and disposed, and what creating an
 * enemy changes on a unit. A test builds an EnemyRig, prepares the unit, and then calls
 * CreateEnemy, which takes over the unit and its graph. Runtime::Run and Step advance the frames,
 * and results come back through the kill event, the probe journal, the controller's current node
 * and the unit itself. Preparation has to come before CreateEnemy, and many expectations depend on
 * the exact number of frames run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EnemyRig.h"
#include "core/Delegate.h"
#include "core/utils/LayerUtils.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "units/nodes/GoToLastSeePlayerPositionNode.h"
#include "units/nodes/GoToRandomPointInRadiusNode.h"
#include "units/nodes/PathToNode.h"
#include "units/nodes/PathToRandomPositionNode.h"
#include "units/nodes/RotateByNode.h"
#include "units/nodes/RotateToPlayerNode.h"
#include "units/nodes/TimeNode.h"

namespace EnemyTests {
namespace {
using Engine::Vec2;
using Engine::Vec3;
using Game::AnimationType;
using Game::UnitView;
using namespace Game::Enemy;

// The frame is read while the kill event is being raised, so it can be compared with the frame in
// which the hider was first seen.
struct KillRecord {
    UnitView* unit;
    int frame;
};

// Delegates are built from this object's address, so the test reads the same list that the event
// fills, and the object has to stay alive while events can still arrive.
struct KillRecorder {
    std::vector<KillRecord> kills;
    void operator()(UnitView* u) { kills.push_back({u, Engine::Time::frameCount()}); }
};

// Matches the whole text of an entry, so a message with anything before or after the wanted text
// does not count.
bool Logged(const std::string& text) {
    for (const auto& e : Engine::LogConsole::Entries())
        if (e.text == text) return true;
    return false;
}

// What a probe node's entries, steps and disposals were, in order.
using Journal = std::vector<std::string>;

// Runs for a given number of late phases, then lets the graph go on.
class ProbeNode final : public Node {
  public:
    // The step count must be at least 1: the counter is raised before it is compared, so a count
    // of 0 would never match and the node would never complete.
    ProbeNode(std::string name, std::shared_ptr<Journal> journal, int steps)
        : _name(std::move(name)), _journal(std::move(journal)), _steps(steps) {}

    // The base entry runs first, then the counter restarts, so a re-entered node again needs its
    // full number of steps. Without the reset a second entry would count on past the target and
    // never complete.
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state,
                      int layer) override {
        Node::OnStateEnter(animator, state, layer);
        _done = 0;
        _journal->push_back(_name + " enter");
    }
    void Process() override {
        _journal->push_back(_name + " process");
        // Equality rather than "at least" asks for the next node once per entry, even if Process
        // were to run again afterwards.
        if (++_done == _steps) NextNode();
    }
    void Dispose() override { _journal->push_back(_name + " dispose"); }
    std::shared_ptr<Engine::StateBehaviour> Clone() const override {
        return Engine::CloneBehaviour(*this);
    }

  private:
    std::string _name;
    // Shared, so the test and any copy of the node append to one list and the order across nodes
    // is kept.
    std::shared_ptr<Journal> _journal;
    int _steps;
    int _done = 0;
};

// A seeker that sees a hider catches it in that frame's late phase, whatever its graph is
// doing at the time.
struct CatchCase {
    const char* name;
    // A factory rather than a node, so each test instance gets a new node with no state left from
    // another.
    std::function<std::shared_ptr<Node>()> node;
    bool nodeRunning;  // false: the graph has ended and no node is current
};

// GoogleTest finds this by argument lookup and prints the case by name in failure messages instead
// of dumping its bytes.
void PrintTo(const CatchCase& c, std::ostream* os) {
    *os << c.name;
}

// Each entry gives the seeker a one-node graph. The long waits and turns keep their node current
// throughout, while GraphEnded uses a wait of zero that finishes during the warm-up and has
// nothing after it.
const CatchCase kCatchCases[] = {
    {"Waiting", [] { return std::make_shared<TimeNode>(100.f); }, true},
    {"TurningToTheSound", [] { return std::make_shared<RotateToPlayerNode>(100.f); }, true},
    {"TurningBy", [] { return std::make_shared<RotateByNode>(90.f); }, true},
    {"WalkingARoute",
     [] {
         return std::make_shared<PathToNode>(Vec3{-6, 0, -6});
     },
     true},
    {"WalkingInARadius", [] { return std::make_shared<GoToRandomPointInRadiusNode>(3.f); }, true},
    {"WalkingToTheSound", [] { return std::make_shared<GoToLastSeePlayerPositionNode>(); }, true},
    {"Patrolling", [] { return std::make_shared<PathToRandomPositionNode>(); }, true},
    {"GraphEnded", [] { return std::make_shared<TimeNode>(0.f); }, false},
};

class EnemyCatchTest : public ::testing::TestWithParam<std::tuple<CatchCase, int>> {};

// Lets the graph run with the hider out of sight, then puts the hider in front of the seeker and
// steps until the kill event arrives. The frame of the kill is compared with the frame in which an
// independent probe first found a seen victim.
TEST_P(EnemyCatchTest, ASeenHiderIsCaughtInTheLatePhaseOfTheFrameItIsSeen) {
    const auto& [c, startFrames] = GetParam();
    EnemyRig rig;
    UnitView& seeker = rig.Unit("Seeker");
    UnitView& hider = rig.Unit("Hider");
    EnemyRig::SetGraph(seeker, c.node());

    // Subscribed before the seeker's live state, so it looks first in every late phase.
    struct Probe {
        UnitView* seeker;
        int firstSeen = -1;
        void operator()() {
            // Only the first sighting is stored; -1 stands for not seen yet, so later frames
            // cannot move the recorded one.
            if (firstSeen < 0 && seeker->GetSeenVictim()) firstSeen = Engine::Time::frameCount();
        }
    } probe{&seeker};
    rig.rig.timer->POST_TICK.Add(Game::Core::Delegate<void()>::FromCallable(&probe));
    KillRecorder recorder;
    rig.Manager().UNIT_KILLED.Add(Game::Core::Delegate<void(UnitView*)>::FromCallable(&recorder));

    // The second argument says whether the unit is a victim: false creates a seeker, true a hider.
    rig.Manager().CreateEnemy(seeker, false);
    EnemyController& enemy = rig.Enemy(seeker);
    // Set after creation, because a new controller starts with (0, 0), which means nothing heard.
    // The two values are world x and z, and they give the nodes that use the sound somewhere to
    // turn or walk to.
    enemy.LastHearVictim = {-6, 6};
    // Starting 0 or 1 frames later shifts the hider's arrival by one frame, so the radars'
    // every-other-frame look is met in both phases.
    Engine::Runtime::Run(10 + startFrames);
    ASSERT_TRUE(recorder.kills.empty()) << "the hiders start out of sight";
    // Confirms that the case is in its intended situation before the hider appears; otherwise a
    // catch would prove nothing about that node.
    ASSERT_EQ(EnemyRig::Current(enemy) != nullptr, c.nodeRunning);
    Node* running = EnemyRig::Current(enemy);

    // Straight ahead, on the middle rays of both radars.
    const Vec2 at = seeker.Position();
    const Vec3 ahead = seeker.GetTransform().Forward();
    // Position is two-dimensional with world z as its y, hence ahead.z in the second coordinate. A
    // seeker at (0, 0) facing (0, 0, 1) gets the hider at (0, 1.5).
    rig.rig.scenario.Put("Hider", at.x + 1.5f * ahead.x, at.y + 1.5f * ahead.z);
    const int placed = Engine::Time::frameCount();
    // Allows six steps although two frames is the limit checked below, so a slightly late catch
    // fails with its frame difference rather than as a missing kill.
    for (int i = 0; i < 6 && recorder.kills.empty(); ++i)
        Engine::Runtime::Step();

    ASSERT_EQ(recorder.kills.size(), 1u);
    EXPECT_EQ(recorder.kills[0].unit, &hider);
    EXPECT_EQ(recorder.kills[0].frame, probe.firstSeen) << "caught in the frame it was seen";
    EXPECT_LE(recorder.kills[0].frame - placed, 2) << "the radars look every other frame";
    EXPECT_TRUE(hider.IsDied());
    EXPECT_EQ(EnemyRig::Current(enemy), running) << "the catch leaves the node alone";
    // The hider was never passed to CreateEnemy, so the seeker is the one enemy before and after
    // the catch.
    EXPECT_EQ(rig.Manager().EnemiesCount(), 1);

    Engine::Runtime::Run(20);
    EXPECT_EQ(recorder.kills.size(), 1u) << "a caught hider is not caught again";
}

INSTANTIATE_TEST_SUITE_P(Nodes, EnemyCatchTest,
                         ::testing::Combine(::testing::ValuesIn(kCatchCases),
                                            ::testing::Values(0, 1)),
                         [](const auto& info) {
                             // Builds names such as Waiting_0 and Waiting_1. GoogleTest requires
                             // them to be unique and made of letters, digits and underscores, so
                             // new case names must keep to that.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The unit is created as a victim despite its name, with two other hiders placed close by. Neither
// sound lies at the origin, so a remembered one would show as something other than (0, 0).
TEST(EnemySightTest, AComputerHiderNeverCatchesAndNeverRecordsSounds) {
    EnemyRig rig;
    UnitView& unit = rig.Unit("Seeker");
    EnemyRig::SetGraph(unit, std::make_shared<TimeNode>(100.f));
    KillRecorder recorder;
    rig.Manager().UNIT_KILLED.Add(Game::Core::Delegate<void(UnitView*)>::FromCallable(&recorder));
    rig.Manager().CreateEnemy(unit, true);
    rig.rig.scenario.Put("Hider", 1.5f, 0);
    rig.rig.scenario.Put("Hider2", 0, 2.5f);

    for (Vec3 sound : {Vec3{3, 0, 3}, Vec3{-1, 0, 2}}) {
        rig.Manager().FireSound(sound);
        Engine::Runtime::Run(15);
    }
    EXPECT_TRUE(recorder.kills.empty());
    EXPECT_FALSE(rig.Unit("Hider").IsDied());
    EXPECT_EQ(rig.Enemy(unit).LastHearVictim, Vec2(0, 0));
}

// Both sides computer-driven, in either order on the frame timer: the caught hider's own
// late-phase step goes with its controller, and its walk ends where it was caught.
TEST(EnemySightTest, ACaughtComputerHiderStopsWalkingAndLeavesTheEnemies) {
    for (bool hiderFirst : {true, false}) {
        SCOPED_TRACE(hiderFirst ? "hider created first" : "seeker created first");
        EnemyRig rig;
        UnitView& seeker = rig.Unit("Seeker");
        UnitView& hider = rig.Unit("Hider");
        EnemyRig::SetGraph(seeker, std::make_shared<TimeNode>(100.f));
        // Walks from (8, 8) straight past the seeker's face.
        EnemyRig::SetGraph(hider, std::make_shared<PathToNode>(Vec3{-8, 0, 2}));
        // Placed before CreateEnemy so that the walk begins here. Start and destination both have
        // z = 2, with x going from 8 to -8.
        hider.SetPosition({8, 2});
        KillRecorder recorder;
        rig.Manager().UNIT_KILLED.Add(
            Game::Core::Delegate<void(UnitView*)>::FromCallable(&recorder));
        if (hiderFirst) rig.Manager().CreateEnemy(hider, true);
        rig.Manager().CreateEnemy(seeker, false);
        if (!hiderFirst) rig.Manager().CreateEnemy(hider, true);

        // Stops in the step that brings the kill, so the position read below is the place of the
        // catch; 240 steps only bound a failing run.
        for (int i = 0; i < 240 && recorder.kills.empty(); ++i)
            Engine::Runtime::Step();
        ASSERT_EQ(recorder.kills.size(), 1u) << "walked past unseen";
        EXPECT_EQ(recorder.kills[0].unit, &hider);
        EXPECT_EQ(rig.Manager().EnemiesCount(), 1);
        EXPECT_EQ(rig.Manager().Enemies().front()->View(), &seeker);
        EXPECT_TRUE(hider.IsDied());
        EXPECT_TRUE(hider.MeshAgent->isStopped());
        const Vec2 caught = hider.Position();
        Engine::Runtime::Run(30);
        // The position was read in the frame of the catch, so the tolerance leaves room for the
        // agent to come to rest, yet is far below what 30 frames of walking would cover.
        EXPECT_LT(Vec2::Distance(hider.Position(), caught), 0.1f);
        EXPECT_EQ(hider.GetAnimationType(), AnimationType::Died);
        EXPECT_EQ(recorder.kills.size(), 1u);
    }
}

// Sounds heard by a waiting seeker standing at `at`: the one nearest to where it stood when
// each came is kept, and (0, 0) means nothing is remembered.
struct SoundCase {
    const char* name;
    Vec2 at;
    std::vector<Vec3> sounds;
    // Holds x and z of the kept sound; its height is dropped.
    Vec2 remembered;
};

// All sounds are fired without running a frame, so the seeker is still at its starting point for
// each, and the result must be there as soon as FireSound returns.
TEST(EnemyHearingTest, TheSeekerKeepsTheNearestSound) {
    // The seeker at (6, 6) is about 11.3 from (-2, -2) and 4.1 from (5, 2), so the second sound
    // replaces the first, although the first is nearer to the origin. In the equal case both
    // sounds are 3 away, so only a strictly nearer sound may replace the one kept.
    const SoundCase cases[] = {
        {"FarThenNear", {0, 0}, {{8, 0, 8}, {2, 0, 1}}, {2, 1}},
        {"NearThenFar", {0, 0}, {{2, 0, 1}, {8, 0, 8}}, {2, 1}},
        {"TheFirstIsKeptHoweverFar", {0, 0}, {{-9, 0, 9}}, {-9, 9}},
        {"HeightIsIgnored", {0, 0}, {{2, 5, 1}}, {2, 1}},
        {"NearestToWhereTheSeekerStands", {6, 6}, {{-2, 0, -2}, {5, 0, 2}}, {5, 2}},
        {"AnEqualDistanceKeepsTheFirst", {0, 0}, {{3, 0, 0}, {0, 0, 3}}, {3, 0}},
        {"AtTheOriginReadsAsNothing", {3, 3}, {{0, 0, 0}}, {0, 0}},
        // Nothing was remembered, so the far sound is taken although the origin is nearer.
        {"AfterTheOriginAnySoundIsTaken", {1, 1}, {{0, 0, 0}, {8, 0, -8}}, {8, -8}},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyRig rig;
        UnitView& seeker = rig.Unit("Seeker");
        EnemyRig::SetGraph(seeker, std::make_shared<TimeNode>(100.f));
        seeker.SetPosition(c.at);
        rig.Manager().CreateEnemy(seeker, false);
        for (Vec3 sound : c.sounds)
            rig.Manager().FireSound(sound);
        EXPECT_EQ(rig.Enemy(seeker).LastHearVictim, c.remembered);
    }
}

// A completes in its third frame. Ungated, the next three frames dispose A, enter B and process it
// three times, since B is processed in the frame it is entered. Gated, A is disposed during the
// four held frames, and two frames after the gate opens give B two steps.
TEST(EnemyNodeTest, ACompletedNodeIsDisposedOncePerEntry) {
    struct Case {
        const char* name;
        bool gated;  // the graph cannot move on until the test opens the gate
        int framesBeforeOpening;
        Journal expected;
    } cases[] = {
        {"TheNextStateEnteredFirst",
         false,
         0,
         {"A enter", "A process", "A process", "A process", "A dispose", "B enter", "B process",
          "B process", "B process"}},
        // Disposed in the late phase after completing; no node runs until B reports itself.
        {"TheGraphHeldUp",
         true,
         4,
         {"A enter", "A process", "A process", "A process", "A dispose", "B enter", "B process",
          "B process"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyRig rig;
        UnitView& unit = rig.Unit("Hider");
        auto journal = std::make_shared<Journal>();
        // B needs 100 steps, far more than the frames run, so it cannot complete and is still
        // current at the end.
        EnemyRig::SetGraph(
            unit, {{"A", std::make_shared<ProbeNode>("A", journal, 3), {"B"}, c.gated ? "go" : ""},
                   {"B", std::make_shared<ProbeNode>("B", journal, 100), {}, {}}});
        rig.Manager().CreateEnemy(unit, true);
        EnemyController& enemy = rig.Enemy(unit);
        Engine::Runtime::Run(3);
        // Completing does not release a node at once: after its third step A is completed but
        // still held by the controller, and its disposal comes in a later frame.
        Node* a = EnemyRig::Current(enemy);
        ASSERT_EQ(a, EnemyRig::StateNode(unit, "A").get());
        EXPECT_TRUE(a->IsCompleted());
        Engine::Runtime::Run(c.framesBeforeOpening);
        if (c.gated) {
            EXPECT_EQ(EnemyRig::Current(enemy), nullptr);
            unit._enemyBehaviour->SetBool("go", true);
            Engine::Runtime::Run(2);
        } else {
            Engine::Runtime::Run(3);
        }
        EXPECT_EQ(*journal, c.expected);
        EXPECT_EQ(EnemyRig::Current(enemy), EnemyRig::StateNode(unit, "B").get());
    }
}

// With two steps per entry, frames 1 and 2 process A, frame 3 disposes, re-enters and processes
// it, frame 4 processes it, and frame 5 disposes and re-enters it again. That makes ten journal
// lines, with the third entry one step in.
TEST(EnemyNodeTest, ReEnteringTheSameStateDisposesTheNodeAndEntersItAgain) {
    EnemyRig rig;
    UnitView& unit = rig.Unit("Hider");
    auto journal = std::make_shared<Journal>();
    EnemyRig::SetGraph(unit, {{"A", std::make_shared<ProbeNode>("A", journal, 2), {"A"}, {}}});
    rig.Manager().CreateEnemy(unit, true);
    EnemyController& enemy = rig.Enemy(unit);
    Engine::Runtime::Run(5);
    EXPECT_EQ(*journal, (Journal{"A enter", "A process", "A process", "A dispose", "A enter",
                                 "A process", "A process", "A dispose", "A enter", "A process"}));
    EXPECT_EQ(EnemyRig::Current(enemy), EnemyRig::StateNode(unit, "A").get());
    EXPECT_FALSE(EnemyRig::Current(enemy)->IsCompleted()) << "held again by its new entry";

    // The end of the game disposes the entry under way, once; a second end does nothing.
    rig.Manager().Dispose();
    rig.Manager().Dispose();
    Engine::Runtime::Run(3);
    // Ten lines from the run plus one disposal; the second Dispose and the three later frames add
    // nothing.
    EXPECT_EQ(journal->size(), 11u);
    EXPECT_EQ(journal->back(), "A dispose");
}

// Ends a walk in three ways and expects the same halt from each. Only the shown animation differs:
// a kill must leave Died in place rather than Idle.
TEST(EnemyNodeTest, EndingTheLiveStateWhileWalkingStopsTheAgentAndShowsIdle) {
    struct Case {
        const char* name;
        std::function<void(EnemyRig&, UnitView&)> end;
        AnimationType shown;
    } cases[] = {
        {"ControllerDispose", [](EnemyRig& r, UnitView& u) { r.Enemy(u).Dispose(); },
         AnimationType::Idle},
        {"GameManagerDispose", [](EnemyRig& r, UnitView&) { r.Manager().Dispose(); },
         AnimationType::Idle},
        {"Caught", [](EnemyRig& r, UnitView& u) { r.Manager().Kill(&u); }, AnimationType::Died},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyRig rig;
        UnitView& unit = rig.Unit("Hider");
        EnemyRig::SetGraph(unit, std::make_shared<PathToNode>(Vec3{-8, 0, -8}));
        rig.Manager().CreateEnemy(unit, true);
        Engine::Runtime::Run(20);
        Engine::NavMeshAgent& agent = *unit.MeshAgent;
        // These checks prove that the unit is really walking, so the stop seen afterwards is
        // caused by the ending and not by a walk that never began.
        ASSERT_FALSE(agent.isStopped());
        ASSERT_EQ(unit.GetAnimationType(), AnimationType::Walk);
        const Vec2 walking = unit.Position();
        ASSERT_LT(walking.x, 7.8f) << "under way";

        c.end(rig, unit);
        // Checked before another frame runs, so the stop and the animation change have to happen
        // inside the ending call itself.
        EXPECT_TRUE(agent.isStopped());
        EXPECT_EQ(unit.GetAnimationType(), c.shown);
        Engine::Runtime::Run(2);  // the agent's own stop
        const Vec2 stopped = unit.Position();
        Engine::Runtime::Run(30);
        EXPECT_LT(Vec2::Distance(unit.Position(), stopped), 1e-4f);
        // Two limits apply: after the two settling frames the unit must not move at all, and the
        // settling itself may carry it less than 0.2.
        EXPECT_LT(Vec2::Distance(stopped, walking), 0.2f);
        EXPECT_EQ(unit.GetAnimationType(), c.shown);
    }
}

// The game is taken down (its enemies disposed, the level still loaded) in the frame after a
// node has let its graph go: the next state's node would be entered with no live state to
// take it. The unit stays where and as it is.
TEST(EnemyNodeTest, NoNodeIsEnteredOnceTheEnemiesAreDisposed) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Node>()> next;
        int completions;  // of the wait before the end; 2: the next node has run once before
    } cases[] = {
        {"AWalkNeverStarted",
         [] {
             return std::make_shared<PathToNode>(Vec3{-8, 0, -8});
         },
         1},
        {"APatrolNeverStarted", [] { return std::make_shared<PathToRandomPositionNode>(); }, 1},
        {"ATurnThatRanBefore", [] { return std::make_shared<RotateByNode>(30.f); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyRig rig;
        UnitView& unit = rig.Unit("Hider");
        unit.SetRotation(0);
        // The two states lead to each other. With two completions wanted, the order is Wait, Next,
        // Wait, so Next has already been entered once and may carry values from that run.
        EnemyRig::SetGraph(unit, {{"Wait", std::make_shared<TimeNode>(0.f), {"Next"}, {}},
                                  {"Next", c.next(), {"Wait"}, {}}});
        rig.Manager().CreateEnemy(unit, true);
        EnemyController& enemy = rig.Enemy(unit);
        Node* wait = EnemyRig::StateNode(unit, "Wait").get();
        int completions = 0;
        bool held = false;  // the wait completed in the last late phase
        // Leaves the loop right after the step in which Wait completed, so the disposal below
        // falls between that completion and the entry of Next.
        for (int i = 0; i < 200 && completions < c.completions; ++i) {
            Engine::Runtime::Step();
            const bool done = EnemyRig::Current(enemy) == wait && wait->IsCompleted();
            // Counts only the change to completed, so a Wait that stays completed over two steps
            // is counted once.
            if (done && !held) ++completions;
            held = done;
        }
        ASSERT_EQ(completions, c.completions);
        const Vec2 at = unit.Position();
        const float heading = unit.Rotation();
        const AnimationType shown = unit.GetAnimationType();
        // Cleared so that the exception check below covers only what is logged from the disposal
        // onwards.
        Engine::LogConsole::Clear();

        rig.Manager().Dispose();
        Engine::Runtime::Run(20);
        for (const auto& e : Engine::LogConsole::Entries())
            EXPECT_NE(e.level, Engine::LogLevel::Exception) << e.text;
        EXPECT_LT(Vec2::Distance(unit.Position(), at), 1e-4f);
        // Compares headings by their shortest difference, so 359.9995 and 0 degrees count as
        // nearly equal.
        EXPECT_NEAR(Engine::Mathf::DeltaAngle(unit.Rotation(), heading), 0, 1e-3f);
        EXPECT_EQ(unit.GetAnimationType(), shown);
        // The graph stays enabled after the disposal, so it can go on changing states, which is
        // what makes the late entry possible.
        EXPECT_TRUE(unit._enemyBehaviour->Enabled());
    }
}

// First puts the unit into a state contrary to the expected one: outlined, hidden, not
// computer-driven and walking. The checks after CreateEnemy then show values it had to set, not
// ones that were already there.
TEST(EnemyControllerTest, LiveNamesTheUnitForItsRoleAndRemovesTheOutline) {
    // Both roles use the same unit, so the differing name and layer come from the flag alone.
    for (bool isVictim : {true, false}) {
        SCOPED_TRACE(isVictim ? "hider" : "seeker");
        EnemyRig rig;
        UnitView& unit = rig.Unit("Hider");
        unit.SetOutline(rig.rig.view->OutlineMaterials);
        ASSERT_EQ(unit._meshRenderer->Materials().size(), 2u);
        // The outline is a second material behind the unit's own, so the front one is what must
        // remain once the outline is removed.
        const auto own = unit._meshRenderer->Materials().front();
        unit.SetIsVissible(false);
        unit.SetIsAI(false);
        unit.Walk();

        rig.Manager().CreateEnemy(unit, isVictim);
        EXPECT_EQ(unit.GetGameObject().Name(), isVictim ? "Enemy_Victim" : "Enemy");
        EXPECT_EQ(unit._meshRenderer->Materials(), Engine::MaterialList{own});
        EXPECT_EQ(unit.IsVictim(), isVictim);
        EXPECT_EQ(unit.GetGameObject().Layer(),
                  isVictim ? Utils::LayerUtils::VictimLayer() : Utils::LayerUtils::DefaultLayer());
        EXPECT_TRUE(unit._enemyBehaviour->Enabled());
        EXPECT_TRUE(unit.IsVissible());
        EXPECT_TRUE(unit._meshRenderer->Enabled());
        EXPECT_EQ(unit.GetAnimationType(), AnimationType::Idle);
        EXPECT_FLOAT_EQ(unit.MeshAgent->speed(), 5);
        EXPECT_FLOAT_EQ(unit.MeshAgent->angularSpeed(), 300);
        EXPECT_FLOAT_EQ(unit.MeshAgent->acceleration(), 10000);
        EXPECT_TRUE(Logged("Change state Game.Enemy.EnemyLiveState"));
        EnemyController& enemy = rig.Enemy(unit);
        EXPECT_EQ(enemy.LastHearVictim, Vec2(0, 0));
        EXPECT_EQ(enemy.Position(), unit.Position());
        // A two-dimensional position maps to world x and z, so (2, -3) becomes (2, 0, -3).
        enemy.SetPosition({2, -3});
        EXPECT_EQ(unit.GetTransform().Position(), Vec3(2, 0, -3));

        // The unit's own graph starts on the next frame.
        EXPECT_EQ(EnemyRig::Current(enemy), nullptr);
        Engine::Runtime::Run(1);
        EXPECT_NE(EnemyRig::Current(enemy), nullptr);
    }
}

}  // namespace
}  // namespace EnemyTests
