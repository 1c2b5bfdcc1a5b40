/*
 * Drives Animator through state machines built in code and checks which state each layer is in,
 * which callbacks ran and what was logged. The tests give a controller to the fixture's animator,
 * then call Update with a chosen time, or Update(0) to apply transitions and Play requests without
 * time passing; some use Frames, so that the frame loop does the updating. Recorder behaviours
 * write to one shared list of events, which must be emptied between tests. The closing
 * parameterized group breaks a valid controller in one place per case and expects SetController to
 * refuse it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimTestFixture.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/GameObject.h"

using namespace Engine;
using Mode = AnimatorConditionMode;
using PType = AnimatorParameterType;

namespace {
const int kIdle = Animator::StringToHash("Idle");
const int kWalk = Animator::StringToHash("Walk");
const int kDied = Animator::StringToHash("Died");
const int kWave = Animator::StringToHash("Wave");

// One list for all Recorders, so it shows the order of callbacks across states. It outlives a
// test, which is why AnimatorTest::SetUp clears it.
std::vector<std::string> events;

// Records its callbacks and what the animator reports during them.
class Recorder : public StateBehaviour {
  public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    int entries = 0;
    void OnStateEnter(Animator& a, const AnimatorStateInfo& info, int layer) override {
        ++entries;
        // During the entry callback the animator must already report the new state. If it does
        // not, the event gets a suffix, so a plain comparison with "enter Idle" checks this as
        // well.
        bool current = a.GetCurrentStateInfo(layer).nameHash == info.nameHash;
        events.push_back("enter " + tag_ + (current ? "" : " (not current!)"));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override {
        events.push_back("exit " + tag_);
    }
    // Animators run clones, not the instance put into the controller. The clone has to keep tag_,
    // or the events would not tell the states apart.
    std::shared_ptr<StateBehaviour> Clone() const override { return CloneBehaviour(*this); }

  private:
    std::string tag_;
};

// A behaviour-graph node: holds its state at speed 0 until told to go on.
class HoldNode : public StateBehaviour {
  public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
        ++entries;
        // The speed belongs to the animator, not to the state, so it stays 0 after this callback
        // until somebody sets it again.
        a.SetSpeed(0);
    }
    int entries = 0;
    std::shared_ptr<StateBehaviour> Clone() const override { return CloneBehaviour(*this); }
};

// Inherits Clone() from HoldNode, where *this is a HoldNode, so a clone would lose the derived
// type. The BehaviourWithoutItsOwnClone case expects this to be refused.
class ForgetsClone : public HoldNode {};

// Length, speed and loop keep their defaults here; tests that need other values set them on
// layer.states afterwards.
AnimatorState State(std::string name, std::vector<AnimatorTransition> transitions = {},
                    std::vector<std::shared_ptr<StateBehaviour>> behaviours = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.transitions = std::move(transitions);
    s.behaviours = std::move(behaviours);
    return s;
}

// The exit time counts plays of the state, not seconds: 1 means one whole play. There are no
// conditions, so time alone triggers it.
AnimatorTransition ExitTo(std::string to, float exitTime = 1) {
    return {std::move(to), true, exitTime, {}};
}
// The false turns the exit time off, so the 1 after it has no effect and the transition can fire
// even in an Update(0).
AnimatorTransition When(std::string to, std::vector<AnimatorCondition> conditions) {
    return {std::move(to), false, 1, std::move(conditions)};
}

// Base: Idle, Walk, Died. Second layer: Died, Walk, Wave. Recorders on Idle and Walk of Base.
std::shared_ptr<AnimatorController> UnitController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Unit";
    c->parameters = {{"walking", PType::Bool}, {"die", PType::Trigger}};
    AnimatorLayer base;
    base.name = "Base";
    // Base names no default state, so its first one, Idle, is the entry state.
    base.states = {State("Idle", {When("Walk", {{Mode::If, "walking"}})},
                         {std::make_shared<Recorder>("Idle")}),
                   State("Walk", {When("Idle", {{Mode::IfNot, "walking"}})},
                         {std::make_shared<Recorder>("Walk")}),
                   State("Died")};
    base.anyStateTransitions = {When("Died", {{Mode::If, "die"}})};
    AnimatorLayer upper;
    upper.name = "Upper";
    // Walk is second in the list, so entering it shows that the name was used and not simply the
    // first state.
    upper.defaultState = "Walk";
    // Died is first here but third in Base, so a lookup that mixed up the layers' positions would
    // land in a wrong state.
    upper.states = {State("Died"), State("Walk"), State("Wave")};
    c->layers = {base, upper};
    return c;
}

class AnimatorTest : public AnimTest {
  protected:
    void SetUp() override {
        // The engine is reset here, so this has to come before the object is created; an object
        // made earlier would be caught by the reset.
        AnimTest::SetUp();
        events.clear();
        animator = GameObject::Create("unit")->AddComponent<Animator>();
    }
    // Belongs to the game object made in SetUp; the tests only borrow it.
    Animator* animator = nullptr;
};
}  // namespace

// The hash is computed in 32 unsigned bits and handed out as int, so large values turn negative:
// 2166136261 reads as -2128831035. The cast on the expected side does the same conversion.
static_assert(Animator::StringToHash("") == int(2166136261u), "FNV-1a offset basis");
static_assert(Animator::StringToHash("a") == int(0xe40c292cu), "FNV-1a of \"a\"");

// SetController alone runs no callbacks. The entry happens in the first Update, even one of zero
// length.
TEST_F(AnimatorTest, EntryStateIsEnteredDuringTheFirstUpdate) {
    animator->SetController(UnitController());
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_TRUE(events.empty());
    animator->Update(0);
    EXPECT_EQ(events, std::vector<std::string>{"enter Idle"});
    EXPECT_EQ(animator->GetCurrentStateInfo(0).nameHash, kIdle);
    EXPECT_EQ(animator->GetCurrentStateInfo(1).nameHash, kWalk) << "the layer's default state";
    // The layers are in different states here, and the pose is that of Base.
    EXPECT_EQ(animator->Pose().stateHash, kIdle);
}

TEST_F(AnimatorTest, PlayByHashOnALayerOrOnTheFirstLayerThatHasTheState) {
    animator->SetController(UnitController());
    animator->Update(0);
    events.clear();

    animator->Play(kDied);  // both layers have it: Base, the first
    EXPECT_EQ(animator->GetCurrentStateInfo(0).nameHash, kIdle) << "applied by the next update";
    animator->Update(0);
    // Died has no Recorder, so only the exit from Idle appears.
    EXPECT_EQ(events, (std::vector<std::string>{"exit Idle"}));
    EXPECT_EQ(animator->GetCurrentStateInfo(0).nameHash, kDied);
    EXPECT_EQ(animator->GetCurrentStateInfo(1).nameHash, kWalk);

    animator->Play(kWave);  // only the second layer has it
    animator->Update(0);
    EXPECT_EQ(animator->GetCurrentStateInfo(1).nameHash, kWave);

    // With a layer given, the search stays on it: Upper has no Idle, and the request does not fall
    // back to Base, which is still in Died further down.
    animator->Play(kIdle, 1);  // not on that layer
    animator->Update(0);
    EXPECT_EQ(animator->GetCurrentStateInfo(1).nameHash, kWave);

    EXPECT_TRUE(animator->HasState(1, kWalk));
    EXPECT_FALSE(animator->HasState(1, kIdle));
    EXPECT_FALSE(animator->HasState(2, kIdle)) << "a missing layer has no states";

    // No layer has this state. The request changes nothing and leaves a warning.
    animator->Play(Animator::StringToHash("Run"));
    animator->Update(0);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).nameHash, kDied);
    // An ASSERT, because calling back() on an empty list would be undefined.
    ASSERT_FALSE(LogConsole::Entries().empty());
    EXPECT_EQ(LogConsole::Entries().back().level, LogLevel::Warning);
    // Unlike HasState, which answers false for a missing layer, asking for the state of one
    // throws.
    EXPECT_THROW(animator->GetCurrentStateInfo(2), std::out_of_range);
}

TEST_F(AnimatorTest, PlayTheCurrentStateEntersItAgainAtTheGivenTime) {
    animator->SetController(UnitController());
    animator->Update(0);
    animator->Update(0.4f);
    // Idle has reached 0.4 by now. Playing the current state is not ignored: it is left and
    // entered again, and the given 0.25 replaces the 0.4.
    animator->Play(kIdle, 0, 0.25f);
    animator->Update(0);
    EXPECT_EQ(events, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Idle"}));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, ConditionsAreTakenInOrderAndTriggersAreConsumedOnlyByTheirTransition) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"b", PType::Bool}, {"t", PType::Trigger}};
    AnimatorLayer layer;
    // In A both conditions will hold at once, so the order of the two transitions decides. C leads
    // back to A on the same trigger, which would show a trigger that was not consumed.
    layer.states = {State("A", {When("B", {{Mode::If, "b"}}), When("C", {{Mode::If, "t"}})}),
                    State("B", {When("C", {{Mode::If, "t"}})}),
                    State("C", {When("A", {{Mode::If, "t"}})})};
    c->layers = {layer};
    animator->SetController(c);
    animator->Update(0);

    animator->SetBool("b", true);
    animator->SetTrigger("t");
    // Each Update(0) here takes one transition: A to B on the bool, then B to C on the trigger,
    // then none, because the trigger is used up.
    animator->Update(0);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("B")) << "first transition in order";
    animator->Update(0);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("C"))
        << "the trigger survived the transition that did not use it";
    animator->Update(0);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("C")) << "consumed by B -> C";

    animator->SetTrigger("t");
    // Reset before an update has seen it, the trigger leaves nothing behind; otherwise C would go
    // to A.
    animator->ResetTrigger("t");
    animator->Update(0);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("C"));
}

struct ConditionCase {
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    PType type;
    Mode mode;
    // The Bool cases pass 0, since If and IfNot look only at the parameter's value.
    float threshold;
    // Kept as a float for all types; the test casts it for Int and takes anything but 0 as true
    // for Bool.
    float value;
    bool fires;
};
// GoogleTest finds this by its name and uses it to print the parameter, which would otherwise
// appear as raw bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorConditionTest : public AnimatorTest,
                              public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, NumberAndBoolConditions) {
    const ConditionCase& k = GetParam();
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"p", k.type}};
    AnimatorLayer layer;
    // B has no way out, so the state after one update tells whether the condition fired.
    layer.states = {State("A", {When("B", {{k.mode, "p", k.threshold}})}), State("B")};
    c->layers = {layer};
    animator->SetController(c);
    if (k.type == PType::Float) animator->SetFloat("p", k.value);
    if (k.type == PType::Int) animator->SetInteger("p", int(k.value));
    if (k.type == PType::Bool) animator->SetBool("p", k.value != 0);
    // This first update both enters A and tests its transition, so a fulfilled condition leads to
    // B at once.
    animator->Update(0);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).IsName("B"), k.fires);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorConditionTest,
    ::testing::Values(
        ConditionCase{"FloatGreaterAbove", PType::Float, Mode::Greater, 0.5f, 0.6f, true},
        ConditionCase{"FloatGreaterEqual", PType::Float, Mode::Greater, 0.5f, 0.5f, false},
        ConditionCase{"FloatLessBelow", PType::Float, Mode::Less, 0.5f, 0.4f, true},
        ConditionCase{"FloatLessAbove", PType::Float, Mode::Less, 0.5f, 0.6f, false},
        ConditionCase{"IntEquals", PType::Int, Mode::Equals, 3, 3, true},
        ConditionCase{"IntEqualsOther", PType::Int, Mode::Equals, 3, 4, false},
        ConditionCase{"IntNotEqual", PType::Int, Mode::NotEqual, 3, 4, true},
        ConditionCase{"IntGreater", PType::Int, Mode::Greater, 3, 4, true},
        ConditionCase{"BoolIfNotFalse", PType::Bool, Mode::IfNot, 0, 0, true},
        ConditionCase{"BoolIfNotTrue", PType::Bool, Mode::IfNot, 0, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both ways out of Idle are open, to Walk by the bool and to Died by the trigger. No "enter Walk"
// among the events shows that Walk was not passed through on the way.
TEST_F(AnimatorTest, AnyStateTransitionsComeFirst) {
    animator->SetController(UnitController());
    animator->SetBool("walking", true);
    animator->SetTrigger("die");
    animator->Update(0);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).nameHash, kDied);
    EXPECT_EQ(events, (std::vector<std::string>{"enter Idle", "exit Idle"}));
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheStateToPlayThrough) {
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    layer.states = {State("A", {ExitTo("B")}), State("B")};
    layer.states[0].length = 2;
    layer.states[0].speed = 2;  // one play takes 1 s
    c->layers = {layer};
    animator->SetController(c);
    // Enters A without using up time, so that the two half seconds below are counted from 0.
    animator->Update(0);
    // Progress is time times speed divided by length: 0.5 * 2 / 2 = 0.5. The second half second
    // makes it 1, the exit time, and B is entered.
    animator->Update(0.5f);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("A"));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.5f);
    animator->Update(0.5f);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("B"));
    EXPECT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0) << "left-over time is dropped";
}

TEST_F(AnimatorTest, ANodeHoldsItsStateAtSpeedZeroUntilTheSpeedIsRaised) {
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    // Each state leads to the other after one play, so without the hold the animator would keep
    // switching between them.
    layer.states = {State("Wait", {ExitTo("Walk")}, {std::make_shared<HoldNode>()}),
                    State("Walk", {ExitTo("Wait")}, {std::make_shared<HoldNode>()})};
    c->layers = {layer};
    animator->SetController(c);

    // Two seconds, enough for two plays of a state of length 1 at normal speed.
    Frames(120);  // the frame loop's animation phase drives it
    AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName("Wait"));
    EXPECT_EQ(info.normalizedTime, 0) << "no exit-time progress at speed 0";
    EXPECT_EQ(animator->speed(), 0);

    // One frame at this speed is 10000 / 60, about 167 seconds of state time, which passes the
    // exit time of 1 at once.
    animator->SetSpeed(10000);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Walk"));
    // Entering Walk runs its own HoldNode, which sets the speed back to 0, so the raised speed
    // carries the graph forward by a single node.
    EXPECT_EQ(animator->speed(), 0) << "the next node took hold during the same update";
    EXPECT_EQ(animator->GetBehaviour<HoldNode>()->entries, 1);
}

TEST_F(AnimatorTest, DisabledOrInactiveAnimatorsDoNotAdvance) {
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    layer.states = {State("A", {ExitTo("B")}), State("B")};
    c->layers = {layer};
    animator->SetController(c);
    // The first frame both enters A and advances it, hence the 1/60 expected below.
    Frames(1);
    animator->SetEnabled(false);
    Frames(120);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("A"));
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 1.0f / 60, 1e-5);

    animator->SetEnabled(true);
    animator->GetGameObject().SetActive(false);
    // Either pause would be long enough to reach B if time counted while the animator is switched
    // off.
    Frames(120);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("A"));

    animator->GetGameObject().SetActive(true);
    // Adds 1 to the 1/60 already played. The extra frame puts the total past the exit time of 1,
    // so rounding cannot keep it in A.
    Frames(60);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("B"));
}

// One with nothing to do but let time pass rests out of the frame's pass and reads as if
// it had been updated every frame; any change brings it back.
TEST_F(AnimatorTest, AnAnimatorWithNothingToDoRestsAndStillAnswersAsUpdated) {
    // Idle loops with no way out; Wave waits for a bool; Held holds at speed 0.
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"wave", PType::Bool}};
    AnimatorLayer layer;
    layer.states = {State("Idle", {When("Wave", {{Mode::If, "wave"}})}),
                    State("Wave", {ExitTo("Held")}),
                    State("Held", {ExitTo("Idle")}, {std::make_shared<HoldNode>()})};
    layer.states[0].length = 2;
    c->layers = {layer};
    animator->SetController(c);
    Frames(3);
    EXPECT_TRUE(animator->Resting()) << "only a bool can take it out of Idle";
    // Together with the three frames before, 120 frames are 2 s, one play of a state of length 2.
    // The animator rests meanwhile, so the time read has to be made up from the clock.
    Frames(117);  // two seconds in Idle
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 1, 1e-4);
    animator->SetEnabled(false);
    // These 60 frames must not be counted later: the next 30 add 0.5 s / 2 = 0.25 and give 1.25,
    // not 1.75.
    Frames(60);
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 1, 1e-4) << "disabled: held";
    animator->SetEnabled(true);
    Frames(30);
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 1.25f, 1e-4);
    // Played and applied from outside the pass (as a unit view shows a new animation).
    animator->Play("Idle");
    // The request must take effect while the animator is resting, and the time must start again
    // from 0 and not from the 1.25 reached before.
    animator->Update(0);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0);
    Frames(60);
    EXPECT_TRUE(animator->Resting());
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-4);

    // The change ends the rest at once, before a frame has run; otherwise the pass would miss the
    // transition to Wave.
    animator->SetBool("wave", true);
    EXPECT_FALSE(animator->Resting());
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Wave"));
    // Wave has the default length of 1, so 60 frames take it to its exit time.
    Frames(60);  // an exit time runs on its time: no rest in Wave
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Held"));
    Frames(3);
    EXPECT_TRUE(animator->Resting()) << "held at speed 0";
    animator->SetSpeed(1);
    // Held needs 60 frames to play through to Idle. The bool is still true, so the next frame goes
    // on to Wave.
    Frames(61);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Wave")) << "Held, Idle, then Wave";
}

// A behaviour with an OnStateUpdate of its own keeps its animator in the pass.
TEST_F(AnimatorTest, ABehaviourThatWantsUpdatesGetsOneEveryFrame) {
    struct Counter : StateBehaviour {
        int updates = 0;
        void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
        std::shared_ptr<StateBehaviour> Clone() const override { return CloneBehaviour(*this); }
    };
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    // No transitions and no hold: without its OnStateUpdate this state would give the animator
    // every reason to rest.
    layer.states = {State("Idle", {}, {std::make_shared<Counter>()})};
    c->layers = {layer};
    animator->SetController(c);
    Frames(30);
    EXPECT_FALSE(animator->Resting());
    // The first of the 30 frames enters the state and calls OnStateEnter instead, which leaves 29.
    EXPECT_EQ(animator->GetBehaviour<Counter>()->updates, 29) << "every update after the entry";
}

TEST_F(AnimatorTest, RebindReturnsToTheEntryStatesWithDefaultParameters) {
    auto c = UnitController();
    // A default other than 0 shows that Rebind restores the declared value and does not merely
    // clear it.
    c->parameters.push_back({"speed", PType::Float, 2.5f});
    animator->SetController(c);
    animator->Update(0);
    animator->SetBool("walking", true);
    animator->SetFloat("speed", 7);
    animator->Play(kDied, 1);
    // Applies both changes at once: Base goes to Walk by its condition and Upper to Died by the
    // request, so Rebind has two layers to take back.
    animator->Update(0);
    ASSERT_EQ(animator->GetCurrentStateInfo(0).nameHash, kWalk);
    animator->SetSpeed(0.5f);
    events.clear();

    animator->Rebind();
    EXPECT_FALSE(animator->GetBool("walking"));
    EXPECT_EQ(animator->GetFloat("speed"), 2.5f);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).nameHash, kIdle);
    EXPECT_EQ(animator->GetCurrentStateInfo(1).nameHash, kWalk);
    // The speed is not part of what Rebind resets.
    EXPECT_EQ(animator->speed(), 0.5f);
    EXPECT_TRUE(events.empty()) << "no exit callbacks; the entry comes with the next update";
    animator->Update(0);
    EXPECT_EQ(events, std::vector<std::string>{"enter Idle"});
}

TEST_F(AnimatorTest, EveryAnimatorRunsItsOwnBehaviourInstances) {
    auto c = std::make_shared<AnimatorController>();
    auto prototype = std::make_shared<HoldNode>();
    AnimatorLayer layer;
    layer.states = {State("Wait", {}, {prototype})};
    c->layers = {layer};
    animator->SetController(c);
    // Copied before the first update, so neither animator has run a behaviour yet and their counts
    // start equal.
    GameObject* copyObject = GameObject::Instantiate(animator->GetGameObject());
    auto* copy = copyObject->GetComponent<Animator>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Controller(), animator->Controller()) << "the controller is shared";

    animator->Update(0);
    // Leads to a second entry. The count of 2 shows that Rebind keeps the behaviour's data and
    // does not start from a fresh clone.
    animator->Rebind();
    animator->Update(0);
    // One entry for the copy against two for the original: shared instances would have counted 3.
    copy->Update(0);
    EXPECT_EQ(animator->GetBehaviour<HoldNode>()->entries, 2);
    EXPECT_EQ(copy->GetBehaviour<HoldNode>()->entries, 1);
    EXPECT_EQ(prototype->entries, 0) << "prototypes are never run";
    // Compares the pointers, so two different instances are required even if their contents match.
    EXPECT_NE(copy->GetBehaviours(0, Animator::StringToHash("Wait")).front(),
              animator->GetBehaviours(0, Animator::StringToHash("Wait")).front());
}

TEST_F(AnimatorTest, ABehaviourThatThrowsIsLoggedAndTheOthersStillRun) {
    struct Thrower : StateBehaviour {
        void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
            throw std::runtime_error("node broke");
        }
        std::shared_ptr<StateBehaviour> Clone() const override { return CloneBehaviour(*this); }
    };
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    // The Thrower stands first, so the Recorder's event shows that the remaining behaviours of the
    // state are still called after an exception.
    layer.states = {State("A", {}, {std::make_shared<Thrower>(), std::make_shared<Recorder>("A")})};
    c->layers = {layer};
    animator->SetController(c);
    animator->Update(0);
    EXPECT_EQ(events, std::vector<std::string>{"enter A"});
    ASSERT_FALSE(LogConsole::Entries().empty());
    // The text of the exception has to reach the log, since update callers get no exception to
    // look at.
    EXPECT_NE(LogConsole::Entries().front().text.find("node broke"), std::string::npos);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    animator->SetController(UnitController());
    animator->SetBool("running", true);
    // The parameter exists but is a Bool. The 1 is not converted to true; the call is refused.
    animator->SetFloat("walking", 1);
    EXPECT_FALSE(animator->GetBool("walking"));
    // Exactly two entries: one for each wrong call and none for the correct GetBool. It is an
    // ASSERT because the entries are indexed next.
    ASSERT_EQ(LogConsole::Entries().size(), 2u);
    EXPECT_NE(LogConsole::Entries()[0].text.find("'running' does not exist"), std::string::npos);
    EXPECT_NE(LogConsole::Entries()[1].text.find("'walking' is not a float"), std::string::npos);
}

TEST_F(AnimatorTest, PoseWrapsLoopingStatesAndHoldsTheEndOfOthers) {
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    layer.states = {State("Walk"), State("Died")};
    layer.states[0].loop = true;
    c->layers = {layer};
    animator->SetController(c);
    // A first update with time enters Walk and advances it at once. The 1.25 plays wrap to 0.25 in
    // the pose, as the state loops.
    animator->Update(1.25f);
    EXPECT_EQ(animator->Pose().stateHash, kWalk);
    EXPECT_FLOAT_EQ(animator->Pose().normalizedTime, 0.25f);
    animator->Play(kDied);
    // Play is applied before the time is added, so Died gets all 3 s. The state info goes on
    // counting to 3, while the pose stops at 1, the end of the animation.
    animator->Update(3);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 3);
    EXPECT_FLOAT_EQ(animator->Pose().normalizedTime, 1);
}

struct BrokenCase {
    const char* name;
    // A plain function pointer, so the lambdas in the cases must not capture anything.
    void (*breakIt)(AnimatorController&);
    // The part of the error text that names the place or the reason; the controller's name is
    // checked for all cases in the test itself.
    const char* message;
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorControllerErrorTest : public AnimatorTest,
                                    public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(AnimatorControllerErrorTest, SetControllerRejectsItNamingThePlace) {
    // Built anew for each case, because breakIt changes it.
    auto c = UnitController();
    GetParam().breakIt(*c);
    // A valid controller goes in first, so there is something the refused one could have damaged.
    animator->SetController(UnitController());
    try {
        animator->SetController(c);
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("animator controller 'Unit'"), std::string::npos);
    }
    EXPECT_EQ(animator->layerCount(), 2) << "the old controller stays";
}

// Messages count transitions from 1, so the one at index 0 is called "transition 1".
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerErrorTest,
    ::testing::Values(
        BrokenCase{
            "UnknownDestination",
            [](AnimatorController& c) { c.layers[0].states[0].transitions[0].destination = "Run"; },
            "layer 'Base', state 'Idle', transition 1: unknown destination state 'Run'"},
        BrokenCase{"UnknownParameter",
                   [](AnimatorController& c) {
                       // The any-state list has no state to name, so the message says "any-state
                       // transition" in its place.
                       c.layers[0].anyStateTransitions[0].conditions[0].parameter = "kill";
                   },
                   "any-state transition 1: condition on unknown parameter 'kill'"},
        BrokenCase{"ConditionOfTheWrongType",
                   [](AnimatorController& c) {
                       // Greater needs a number, and "walking" is a Bool.
                       c.layers[0].states[0].transitions[0].conditions[0].mode = Mode::Greater;
                   },
                   "does not fit the bool parameter 'walking'"},
        BrokenCase{"DuplicateState",
                   [](AnimatorController& c) { c.layers[1].states[0].name = "Walk"; },
                   "layer 'Upper', state 'Walk': duplicate state name"},
        BrokenCase{"UnknownDefaultState",
                   [](AnimatorController& c) { c.layers[1].defaultState = "Idle"; },
                   "unknown default state 'Idle'"},
        BrokenCase{"NonPositiveLength",
                   [](AnimatorController& c) { c.layers[0].states[2].length = 0; },
                   "state 'Died': expected a positive length"},
        BrokenCase{"EmptyLayer", [](AnimatorController& c) { c.layers[1].states.clear(); },
                   "layer 'Upper': expected at least one state"},
        BrokenCase{"BehaviourWithoutItsOwnClone",
                   [](AnimatorController& c) {
                       // The type mismatch is found when the controller is set, not later when the
                       // state is entered.
                       c.layers[0].states[2].behaviours = {std::make_shared<ForgetsClone>()};
                   },
                   "must override Clone()"}),
    [](const auto& info) { return std::string(info.param.name); });
