/*
 * Checks what the level builder hangs on each unit and how calls on the unit change it: role,
 * death, visibility, animation, outline, behaviour graph and sight. All tests but the last load
 * the room text with overrides, in which Seeker has a second model, Hider has radars of its own
 * size and Hider2 stays plain. State is read straight from the unit's component references, which
 * a model switch may reassign, so a test that needs the earlier component keeps its own reference
 * first. The last test uses the default scenario and needs a radar update after each move.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "core/utils/LayerUtils.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/Transform.h"
#include "game/level/UnitBuilder.h"
#include "support/Scenarios.h"
#include "units/UnitView.h"
#include "world/CircleRadarView.h"
#include "world/RadarView.h"

using TestSupport::Scenario;

namespace {

// The room with an alternative seeker model on the seeker and radars of its own on Hider.
std::string RoomWithOverrides() {
    std::string text = TestSupport::RoomLevelText();
    // Swaps the first match only. It throws when the text is absent, because a silent miss would
    // run the tests on a room without the overrides and make them fail far from the cause.
    auto replace = [&](const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        if (at == std::string::npos) throw std::logic_error("room text changed: " + from);
        text.replace(at, from.size(), to);
    };
    replace(R"("heading": 0, "radar")", R"("heading": 0, "seekerModel": "alternative", "radar")");
    // The sizes differ from the seeker's cone of 4 by 4.5, so a builder that gave every unit the
    // same radar would be caught.
    replace(
        R"({"name": "Hider", "cell": [18, 18]})",
        R"({"name": "Hider", "cell": [18, 18], "radar": [1.5, 3], "circleRadar": {"radius": 2, "segments": 6}})");
    return text;
}

// Counts the entries whose whole text is "Set", which the tests below use to tell how often a
// seeker model was switched in. The count covers everything in the console, so expecting exactly
// 0, 1 or 2 relies on it holding no such entry when the test begins.
long SetLogs() {
    const auto& e = Engine::LogConsole::Entries();
    return std::count_if(e.begin(), e.end(),
                         [](const Engine::LogEntry& x) { return x.text == "Set"; });
}

bool Playing(const Engine::Animator& animator, const char* state, int layer = 0) {
    return animator.GetCurrentStateInfo(layer).IsName(state);
}

TEST(UnitBuilder, GivesEveryUnitItsBodyModelsAnimatorsRadarsAndBehaviourSlot) {
    Scenario s(RoomWithOverrides(), false);
    for (const char* name : {"Seeker", "Hider", "Hider2", "Hider3"}) {
        SCOPED_TRACE(name);
        Game::UnitView& u = s.Unit(name);
        Engine::GameObject& go = u.GetGameObject();
        ASSERT_TRUE(u._capsuleCollider);
        EXPECT_EQ(&u._capsuleCollider->GetGameObject(), &go);
        EXPECT_FLOAT_EQ(u.Radius(), Game::Level::kUnitRadius);
        ASSERT_TRUE(u.MeshAgent);
        EXPECT_EQ(&u.MeshAgent->GetGameObject(), &go);

        ASSERT_TRUE(u._animator);
        ASSERT_TRUE(u._meshRenderer);
        EXPECT_EQ(u._animator->GetGameObject().Name(), "Model");
        // Renderer and animator share one object, so switching that object off hides the model and
        // stops its animator together.
        EXPECT_EQ(&u._meshRenderer->GetGameObject(), &u._animator->GetGameObject());
        EXPECT_EQ(u._animator->Controller(), Game::Level::UnitAnimatorController())
            << "one shared controller";
        for (const char* state : {"Idle", "Walk", "Died"})
            EXPECT_TRUE(u._animator->HasState(0, Engine::Animator::StringToHash(state))) << state;

        ASSERT_TRUE(u._enemyBehaviour);
        EXPECT_EQ(u._enemyBehaviour->GetGameObject().Name(), "Behaviour");
        EXPECT_FALSE(u._enemyBehaviour->Enabled());

        ASSERT_TRUE(u._radar);
        ASSERT_TRUE(u._circleRadar);
        EXPECT_EQ(u._radar->GetGameObject().Name(), "Radar");
        EXPECT_EQ(u._circleRadar->GetGameObject().Name(), "CircleRadar");
        // Being a child of the unit, the radar moves and turns with it.
        EXPECT_EQ(u._radar->GetTransform().Parent(), &go.GetTransform());
        EXPECT_FALSE(u._radar->GetGameObject().ActiveSelf()) << "radars wait for the seeker role";
        EXPECT_FALSE(u._circleRadar->GetGameObject().ActiveSelf());
    }
    Game::UnitView& seeker = s.Unit("Seeker");
    EXPECT_EQ(seeker._meshRenderer->Model(), Engine::ModelKind::SeekerBody);
    ASSERT_TRUE(seeker._animatorMonkey);
    ASSERT_TRUE(seeker._meshRendererMonkey);
    EXPECT_EQ(seeker._meshRendererMonkey->Model(), Engine::ModelKind::AltSeekerBody);
    // The second model is built along with the unit but stays inactive until the unit takes the
    // seeker role.
    EXPECT_FALSE(seeker._animatorMonkey->GetGameObject().ActiveSelf());
    EXPECT_EQ(s.Unit("Hider2")._meshRenderer->Model(), Engine::ModelKind::HiderBody);
    EXPECT_FALSE(s.Unit("Hider2")._animatorMonkey);

    // Sizes per unit, as the level file gives them.
    Game::UnitView& hider = s.Unit("Hider");
    EXPECT_EQ(hider._radar->_size, Engine::Vec2(1.5f, 3));
    EXPECT_EQ(hider._circleRadar->_radius, 2);
    EXPECT_EQ(hider._circleRadar->_segments, 6);
    EXPECT_EQ(seeker._radar->_size, Engine::Vec2(4, 4.5f));
    // The radars have been inactive so far; the seeker role turns them on before their meshes are
    // read.
    hider.SetIsVictim(false);
    // Vertex 9 ends the far edge on the positive x side, so it carries the full size: 1.5 across
    // and 3 deep.
    EXPECT_EQ(hider._radar->RadarMesh()->Vertices()[9], Engine::Vec3(1.5f, 0, 3));
    // Six segments need one vertex each plus one more, which makes 7.
    EXPECT_EQ(hider._circleRadar->RadarMesh()->VertexCount(), 7u);
}

// Only the unit's own object changes layer; the radars follow the role.
TEST(UnitView, HiderAndSeekerSwitchTheLayerAndTheRadars) {
    Scenario s(RoomWithOverrides(), false);
    Game::UnitView& u = s.Unit("Hider2");
    const int victim = Utils::LayerUtils::VictimLayer(),
              standard = Utils::LayerUtils::DefaultLayer();
    // The victim role is set first so that the later change back has a layer and two inactive
    // radars to undo.
    u.SetIsVictim(true);
    EXPECT_TRUE(u.IsVictim());
    EXPECT_EQ(u.GetGameObject().Layer(), victim);
    EXPECT_EQ(u._radar->GetGameObject().Layer(), standard);
    EXPECT_FALSE(u._radar->GetGameObject().ActiveSelf());
    EXPECT_FALSE(u._circleRadar->GetGameObject().ActiveSelf());

    u.SetIsVictim(false);
    EXPECT_FALSE(u.IsVictim());
    EXPECT_EQ(u.GetGameObject().Layer(), standard);
    EXPECT_TRUE(u._radar->IsActiveAndEnabled());
    EXPECT_TRUE(u._circleRadar->IsActiveAndEnabled());
    EXPECT_EQ(u._animator->GetGameObject().Name(), "Model") << "no seeker model to switch to";
    // Hider2 has no seeker model, so taking the role must not go through the model switch that
    // writes this entry.
    EXPECT_EQ(SetLogs(), 0);
}

// The seeker model takes over once and for good.
TEST(UnitView, ASeekerModelTakesOverForGood) {
    Scenario s(RoomWithOverrides(), false);
    Game::UnitView& u = s.Unit("Seeker");
    // Taken before the role changes, because the switch points the unit's animator and renderer at
    // the seeker model and the original would then be out of reach through the unit.
    Engine::Ref<Engine::Animator> own = u._animator, monkey = u._animatorMonkey;
    Engine::Ref<Engine::SkinnedMeshRenderer> monkeyRenderer = u._meshRendererMonkey;

    u.SetIsVictim(false);
    EXPECT_FALSE(own->GetGameObject().ActiveSelf());
    EXPECT_TRUE(monkey->GetGameObject().ActiveSelf());
    EXPECT_EQ(u._animator, monkey);
    EXPECT_EQ(u._meshRenderer, monkeyRenderer);
    EXPECT_EQ(SetLogs(), 1);

    u.SetIsVictim(true);
    EXPECT_EQ(u._animator, monkey) << "no swap back";
    EXPECT_TRUE(monkey->GetGameObject().ActiveSelf());
    EXPECT_EQ(u.GetGameObject().Layer(), Utils::LayerUtils::VictimLayer());
    EXPECT_FALSE(u._radar->GetGameObject().ActiveSelf());

    // By now the unit's current animator is already the seeker model, so the switch turns off and
    // turns on the same object. The order matters: turning on first and off second would leave the
    // unit without a visible model.
    u.SetIsVictim(false);
    EXPECT_TRUE(monkey->GetGameObject().ActiveSelf()) << "switched off and on again";
    EXPECT_FALSE(own->GetGameObject().ActiveSelf());
    EXPECT_EQ(SetLogs(), 2);

    // Visibility and outline now act on the seeker model.
    u.SetIsVissible(false);
    // Read through the reference kept from the start, which proves that the call reached the
    // seeker model's renderer and not the original one.
    EXPECT_FALSE(monkeyRenderer->Enabled());
}

TEST(UnitView, DieShowsTheDeadUnitOffTheVictimLayerWithItsRadarsOff) {
    Scenario s(RoomWithOverrides(), false);
    Game::UnitView& u = s.Unit("Hider2");
    // The unit is made a victim, AI-driven and hidden, the reverse of what death should leave, so
    // each later check sees a real change.
    u.SetIsVictim(true);
    u.SetIsAI(true);
    EXPECT_TRUE(u._enemyBehaviour->Enabled());
    u.SetIsVissible(false);
    EXPECT_FALSE(u._meshRenderer->Enabled());

    u.Die();
    EXPECT_TRUE(u.IsDied());
    EXPECT_EQ(u.GetAnimationType(), Game::AnimationType::Died);
    EXPECT_TRUE(Playing(*u._animator, "Died")) << "applied in the same call";
    EXPECT_TRUE(u._meshRenderer->Enabled());
    // After death the flag and the renderer disagree on purpose: the body is shown although the
    // unit still reports itself as not visible.
    EXPECT_FALSE(u.IsVissible()) << "the flag is left as it was";
    EXPECT_FALSE(u._enemyBehaviour->Enabled());
    EXPECT_FALSE(u.IsVictim());
    EXPECT_EQ(u.GetGameObject().Layer(), Utils::LayerUtils::DefaultLayer());
    // Leaving the victim role normally turns the radars on, as SetIsVictim(false) does, so death
    // has to end with both of them off.
    EXPECT_FALSE(u._radar->GetGameObject().ActiveSelf());
    EXPECT_FALSE(u._circleRadar->GetGameObject().ActiveSelf());
}

TEST(UnitView, VisibilityDrivesTheModelRenderer) {
    Scenario s(RoomWithOverrides(), false);
    Game::UnitView& u = s.Unit("Hider2");
    EXPECT_TRUE(u.IsVissible());
    u.SetIsVissible(false);
    EXPECT_FALSE(u.IsVissible());
    EXPECT_FALSE(u._meshRenderer->Enabled());
    u.SetIsVissible(true);
    EXPECT_TRUE(u._meshRenderer->Enabled());
}

// Asking for the state already shown does not restart it: its time keeps running.
TEST(AnimationUnitView, PlaysAStateOnlyWhenTheTypeChanges) {
    Scenario s(RoomWithOverrides(), false);
    Game::UnitView& u = s.Unit("Hider2");
    Engine::Animator& a = *u._animator;
    // The clock must have moved off zero first; otherwise a restarted Idle would also show an
    // equal time and the check below would prove nothing.
    s.Frames(30);
    const float idleTime = a.GetCurrentStateInfo(0).normalizedTime;
    ASSERT_GT(idleTime, 0);
    u.Idle();
    EXPECT_EQ(a.GetCurrentStateInfo(0).normalizedTime, idleTime)
        << "a first Idle leaves the entry state alone";

    u.Walk();
    EXPECT_TRUE(Playing(a, "Walk"));
    // No frame runs between the call and this check, so the new state is already current and its
    // time has not advanced.
    EXPECT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0);
    s.Frames(10);
    const float walkTime = a.GetCurrentStateInfo(0).normalizedTime;
    // The repeated call must leave the time reached after ten frames untouched; a restart would
    // put it back to 0.
    u.Walk();
    EXPECT_EQ(a.GetCurrentStateInfo(0).normalizedTime, walkTime);
    u.Idle();
    EXPECT_TRUE(Playing(a, "Idle"));
    EXPECT_EQ(u.GetAnimationType(), Game::AnimationType::Idle);
}

// A second layer that has the state plays it too; one without it keeps its own.
TEST(AnimationUnitView, PlaysOnLayerOneWhenItHasTheState) {
    Scenario s(RoomWithOverrides(), false);
    // Works on a copy because the builder gives every unit the same controller, and adding a layer
    // to that one would change it for all of them.
    auto controller =
        std::make_shared<Engine::AnimatorController>(*Game::Level::UnitAnimatorController());
    Engine::AnimatorLayer upper;
    upper.name = "Upper";
    // The upper layer starts in Rest, so finding it in Walk later can only come from the unit
    // playing the state there too.
    upper.defaultState = "Rest";
    upper.states.push_back({.name = "Rest", .loop = true});
    upper.states.push_back({.name = "Walk", .loop = true});
    controller->layers.push_back(upper);
    Game::UnitView& u = s.Unit("Hider2");
    u._animator->SetController(controller);
    u._animator->Update(0);

    u.Walk();
    EXPECT_TRUE(Playing(*u._animator, "Walk", 0));
    EXPECT_TRUE(Playing(*u._animator, "Walk", 1));
    u.Die();
    EXPECT_TRUE(Playing(*u._animator, "Died", 0));
    EXPECT_TRUE(Playing(*u._animator, "Walk", 1)) << "layer 1 has no Died";
}

TEST(BaseUnitView, PositionLivesOnTheGroundAndRotationIsAPlainHeading) {
    Scenario s(RoomWithOverrides(), false);
    Game::UnitView& u = s.Unit("Hider2");
    // The ground position keeps x and z and drops the height: (1, 2.5, -3) reads back as (1, -3).
    u.GetTransform().SetPosition({1, 2.5f, -3});
    EXPECT_EQ(u.Position(), Engine::Vec2(1, -3));
    // Writing a ground position also resets the height, so the earlier 2.5 becomes 0.
    u.SetPosition({2, 4});
    EXPECT_EQ(u.GetTransform().Position(), Engine::Vec3(2, 0, 4));
    // Starts from a tilted pose so that the heading call has pitch and roll to clear, not just a
    // yaw to change.
    u.GetTransform().SetLocalEulerAngles({20, 45, 10});
    u.SetRotation(270);
    EXPECT_NEAR(u.Rotation(), 270, 1e-3f);
    Engine::Vec3 e = u.GetTransform().LocalEulerAngles();
    // The remainder makes a full turn count as no tilt: 360 + 360 = 720, which leaves 0.
    EXPECT_NEAR(std::fmod(e.x + 360, 360), 0, 1e-3f);
    EXPECT_NEAR(std::fmod(e.z + 360, 360), 0, 1e-3f);
}

// One outline request. A count of 0 passes an empty list and -1 passes a null pointer, and both
// must leave the body material alone.
struct OutlineCase {
    const char* name;
    int outlines;  // -1: none
    int before;    // outline calls with one material first
};
void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.name;
}

class Outline : public testing::TestWithParam<OutlineCase> {};

// The list becomes the renderer's first material followed by the given ones; an earlier
// outline is replaced, not stacked.
TEST_P(Outline, FirstMaterialThenTheGivenOnes) {
    const OutlineCase& c = GetParam();
    Scenario s(RoomWithOverrides(), false);
    Game::UnitView& u = s.Unit("Hider2");
    // Kept before any outline is set, since this first material has to survive each call
    // unchanged.
    const std::shared_ptr<Engine::Material> body = u._meshRenderer->SharedMaterial();
    Engine::MaterialList earlier{std::make_shared<Engine::Material>(
        "Earlier", Engine::ShaderKind::Outline, Engine::Color::Black())};
    // Two earlier calls would leave body, Earlier, Earlier if outlines piled up. In the case with
    // one new outline the final list must still be just body and Outline0.
    for (int i = 0; i < c.before; ++i)
        u.SetOutline(earlier);
    Engine::MaterialList given;
    for (int i = 0; i < c.outlines; ++i)
        given.push_back(std::make_shared<Engine::Material>(
            "Outline" + std::to_string(i), Engine::ShaderKind::Outline, Engine::Color::White()));
    if (c.outlines < 0)
        u.SetOutline(nullptr);
    else
        u.SetOutline(given);

    // The lists hold shared pointers, so equality means the very same material objects in the same
    // order, not copies that look alike.
    Engine::MaterialList expected{body};
    expected.insert(expected.end(), given.begin(), given.end());
    EXPECT_EQ(u._meshRenderer->Materials(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Outline,
                         testing::Values(OutlineCase{"Two", 2, 0},
                                         OutlineCase{"OneOverAnEarlierOne", 1, 2},
                                         OutlineCase{"EmptyRemovesIt", 0, 1},
                                         OutlineCase{"NoneRemovesIt", -1, 1},
                                         OutlineCase{"NoneOnAPlainUnit", -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnitView, BehaviourGraphSwitchesRestartsAndReportsNodes) {
    Scenario s(RoomWithOverrides(), false);
    Game::UnitView& u = s.Unit("Hider2");
    auto graph = std::make_shared<Engine::AnimatorController>();
    graph->name = "Graph";
    Engine::AnimatorLayer layer;
    layer.name = "Base";
    // Start is added first and no default state is named, so it is the state the graph is expected
    // to return to on a restart.
    layer.states.push_back({.name = "Start", .loop = true});
    layer.states.push_back({.name = "Other", .loop = true});
    graph->layers.push_back(layer);
    u._enemyBehaviour->SetController(graph);
    u.SetIsAI(true);
    EXPECT_TRUE(u._enemyBehaviour->Enabled());
    // Moves the graph away from Start, since a restart from the entry state could not be told from
    // no restart at all.
    u._enemyBehaviour->Play("Other");
    u._enemyBehaviour->Update(0);
    ASSERT_TRUE(Playing(*u._enemyBehaviour, "Other"));

    u.RestartNodes();
    EXPECT_EQ(u._enemyBehaviour->speed(), 0);
    // The zero-length update applies the requested restart without letting time pass. The speed of
    // 0 checked above means that the graph stays paused on its first node.
    u._enemyBehaviour->Update(0);
    EXPECT_TRUE(Playing(*u._enemyBehaviour, "Start"));
    u.SetIsAI(false);
    EXPECT_FALSE(u._enemyBehaviour->Enabled());

    u.FireNodeEnter(nullptr);  // nobody listening: nothing happens
    int calls = 0;
    // The listener is handed over by address below, so it has to stay a named local that lives
    // until the last firing. It ignores its argument, which is why a null node is enough.
    auto listener = [&calls](const std::shared_ptr<Game::Enemy::Node>&) { ++calls; };
    using Callback = Game::Core::Action<const std::shared_ptr<Game::Enemy::Node>&>::Callback;
    u.NodeEntered += Callback::FromCallable(&listener);
    u.FireNodeEnter(nullptr);
    EXPECT_EQ(calls, 1);
}

// The cone answers first; the circle only when the cone sees nobody; a hider sees nobody.
TEST(UnitView, GetSeenVictimAsksTheConeFirstThenTheCircle) {
    Scenario s;
    Game::UnitView& seeker = s.Seeker();
    s.Put("Hider", 0, 4);    // middle ray of the cone, out of the circle
    s.Put("Hider2", 0, -2);  // behind the seeker, on the circle only
    s.OneRadarUpdate();
    EXPECT_EQ(seeker.GetSeenVictim(), s.Unit("Hider")._capsuleCollider.Get());
    // At (8, -8) the hider is about 11.3 units away and behind the seeker, out of reach of both
    // radars. Hider2 has not moved, so the answer must now come from the circle.
    s.Put("Hider", 8, -8);
    s.OneRadarUpdate();
    EXPECT_EQ(seeker.GetSeenVictim(), s.Unit("Hider2")._capsuleCollider.Get());
    // The role alone silences the unit: no update runs in between, and the circle queried directly
    // still finds Hider2.
    seeker.SetIsVictim(true);
    EXPECT_EQ(seeker.GetSeenVictim(), nullptr);
    EXPECT_NE(seeker._circleRadar->GetSeenVictim(), nullptr) << "the circle itself would still see";
}

}  // namespace
