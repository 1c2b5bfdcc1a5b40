#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "PlayerRig.h"
#include "core/ActionExtentions.h"
#include "core/Delegate.h"
#include "core/utils/LayerUtils.h"
#include "engine/Animator.h"
#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ScriptedInput.h"
#include "engine/Time.h"
#include "units/player/PlayerController.h"
#include "units/player/PlayerLiveState.h"
#include "world/CircleRadarView.h"
#include "world/RadarView.h"

namespace PlayerTests {
namespace {
using Engine::Vec3;
using Game::AnimationType;
using Game::UnitView;

constexpr float kDeg = Engine::kDeg2Rad;

// One frame of steering at 60 frames per second with the default tuning (Speed 1,
// AngleLerpFactor 10), from heading `heading` at the origin with the stick held at (h, v).
// Full deflection is 1.5, so the turn share of a frame is 1.5² · 10 / 60 = 0.375.
struct SteerCase {
    const char* name;
    float heading;
    bool touched;
    float h, v;
    float headingAfter;
    Engine::Vec2 step;  // ground (x, z) moved in the frame
    AnimationType shown;
};

void PrintTo(const SteerCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr float kFull = 1.5f;
const float kDiag = kFull / std::sqrt(2.0f);

const SteerCase kSteerCases[] = {
    {"ReleasedStickIdlesInPlace", 0, false, 0, kFull, 0, {0, 0}, AnimationType::Idle},
    {"StraightAheadWalksAtFullSpeed", 0, true, 0, kFull, 0, {0, kFull / 60}, AnimationType::Walk},
    {"HalfDeflectionWalksAtHalfSpeed",
     0,
     true,
     0,
     kFull / 2,
     0,
     {0, kFull / 120},
     AnimationType::Walk},
    {"RightAnglesTurnsWithoutMoving", 0, true, kFull, 0, 90 * 0.375f, {0, 0}, AnimationType::Walk},
    {"SmallDeflectionTurnsWithTheSquareOfIt",
     0,
     true,
     kFull / 10,
     0,
     90 * 0.00375f,
     {0, 0},
     AnimationType::Walk},
    {"StickBehindTurnsTheFullHalfCircleWithoutMoving",
     0,
     true,
     0,
     -kFull,
     180 * 0.375f,
     {0, 0},
     AnimationType::Walk},
    // Half the heading error left after the turn's share: speed 0.75 along the new heading.
    {"FortyFiveDegreesWalksAtHalfSpeedAlongTheNewHeading",
     0,
     true,
     kDiag,
     kDiag,
     45 * 0.375f,
     {0.75f / 60 * std::sin(16.875f * kDeg), 0.75f / 60 * std::cos(16.875f * kDeg)},
     AnimationType::Walk},
    // 350 → 10 is 20 degrees the short way, across north.
    {"TurnsTheShortWayAcrossNorth",
     350,
     true,
     kFull* std::sin(10 * kDeg),
     kFull* std::cos(10 * kDeg),
     357.5f,
     {kFull * (1 - 20.0f / 90) / 60 * std::sin(-2.5f * kDeg),
      kFull*(1 - 20.0f / 90) / 60 * std::cos(-2.5f * kDeg)},
     AnimationType::Walk},
};

class SteerTest : public ::testing::TestWithParam<SteerCase> {};

TEST_P(SteerTest, OneFrameTurnsByTheLerpAndWalksByTheHeadingError) {
    const SteerCase& c = GetParam();
    PlayerRig rig;
    UnitView& unit = rig.Unit("Seeker");
    unit.SetRotation(c.heading);
    rig.manager->CreatePlayer(unit, true);
    rig.HoldStick(c.touched, c.h, c.v);
    unit.Walk();  // a released stick must bring Idle back
    Vec3 before = PlayerRig::Pose(unit);
    Engine::Runtime::Step();
    ASSERT_NEAR(Engine::Time::deltaTime(), 1.0f / 60, 1e-6f);
    Vec3 after = PlayerRig::Pose(unit);
    EXPECT_NEAR(std::remainder(after.z - c.headingAfter, 360.0f), 0, 1e-3f);
    EXPECT_NEAR(after.x - before.x, c.step.x, 1e-5f);
    EXPECT_NEAR(after.y - before.y, c.step.y, 1e-5f);
    EXPECT_EQ(unit.GetAnimationType(), c.shown);
    for (const auto& e : Engine::LogConsole::Entries())
        EXPECT_EQ(e.level, Engine::LogLevel::Info) << e.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, SteerTest, ::testing::ValuesIn(kSteerCases),
                         [](const auto& info) { return std::string(info.param.name); });

Game::Player::PlayerController& Player(const PlayerRig& rig) {
    return *rig.manager->Player();
}

// What a UNIT_KILLED handler saw of the unit and when.
struct KillRecord {
    const UnitView* unit = nullptr;
    int frame = -1;
    int layer = -1;
    bool died = true;
};

struct KillRecorder {
    std::vector<KillRecord> kills;
    void operator()(UnitView* unit) {
        kills.push_back(
            {unit, Engine::Time::frameCount(), unit->GetGameObject().Layer(), unit->IsDied()});
    }
};

class PlayerCatchTest : public ::testing::TestWithParam<int> {};

// The radars update on alternate frames; starting one frame later puts the sighting in a
// frame of the other parity, so a catch that looked only every other frame would show.
TEST_P(PlayerCatchTest, SteeredSeekerTurnsWalksAndCatchesTheHiderInTheFrameItIsSeen) {
    PlayerRig rig;
    Engine::Runtime::Run(GetParam());
    UnitView& seeker = rig.Unit("Seeker");
    UnitView& hider = rig.Unit("Hider");
    // Off to the side and beyond the cone's reach: the seeker has to turn and walk to see it.
    rig.scenario.Put("Hider", 6, 0);
    ASSERT_EQ(hider.GetGameObject().Layer(), Utils::LayerUtils::VictimLayer());

    // Looks before the player's state in every frame's tick, so it notes the first frame in
    // which the seeker's eyes report the hider.
    struct Probe {
        UnitView* seeker;
        int firstSeen = -1;
        void operator()() {
            if (firstSeen < 0 && seeker->GetSeenVictim()) firstSeen = Engine::Time::frameCount();
        }
    } probe{&seeker};
    auto probeTick = Game::Core::Delegate<void()>::FromCallable(&probe);
    rig.timer->TICK.Add(probeTick);
    KillRecorder recorder;
    rig.manager->UNIT_KILLED.Add(Game::Core::Delegate<void(UnitView*)>::FromCallable(&recorder));

    rig.manager->CreatePlayer(seeker, false);
    Engine::ScriptedInput::Play(
        Engine::ScriptedInput::Parse("f1 axis Horizontal 1", "steer right"));
    Vec3 turnedAt{};
    for (int i = 0; i < 240 && recorder.kills.empty(); ++i) {
        Engine::Runtime::Step();
        if (recorder.kills.empty()) turnedAt = PlayerRig::Pose(seeker);
    }

    ASSERT_EQ(recorder.kills.size(), 1u) << "no catch within four seconds";
    const KillRecord& kill = recorder.kills.front();
    EXPECT_EQ(kill.unit, &hider);
    EXPECT_EQ(kill.frame, probe.firstSeen) << "caught in the very frame the hider was seen";
    EXPECT_EQ(kill.layer, Utils::LayerUtils::VictimLayer())
        << "the event comes while the hider is a hider";
    EXPECT_FALSE(kill.died) << "the event comes before the hider dies";
    EXPECT_NEAR(turnedAt.z, 90, 5) << "the seeker turned to the stick's direction";
    EXPECT_GT(turnedAt.x, 0.5f) << "and walked towards the hider";
    EXPECT_EQ(seeker.GetAnimationType(), AnimationType::Walk);

    EXPECT_TRUE(hider.IsDied());
    EXPECT_TRUE(hider._animator->GetCurrentStateInfo(0).IsName("Died"));
    EXPECT_EQ(hider.GetGameObject().Layer(), Utils::LayerUtils::DefaultLayer());
    EXPECT_FALSE(hider._radar->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hider._circleRadar->GetGameObject().ActiveSelf());

    // Dead and on "Default", the hider is not seen or caught again.
    Engine::Runtime::Run(30);
    EXPECT_EQ(recorder.kills.size(), 1u);
    EXPECT_TRUE(Player(rig).View() == &seeker && !Player(rig).IsDied());
    rig.timer->TICK.Remove(probeTick);
}

INSTANTIATE_TEST_SUITE_P(StartFrames, PlayerCatchTest, ::testing::Values(0, 1));

TEST(PlayerSightTest, SeekerCatchesWhileStandingStillAndAHiderNeverCatches) {
    for (bool playerIsSeeker : {true, false}) {
        SCOPED_TRACE(playerIsSeeker ? "seeker" : "hider");
        PlayerRig rig;
        UnitView& player = rig.Unit("Seeker");
        rig.scenario.Put("Hider", 0, 2.5f);  // right in front, in the cone's middle ray
        KillRecorder recorder;
        rig.manager->UNIT_KILLED.Add(
            Game::Core::Delegate<void(UnitView*)>::FromCallable(&recorder));
        rig.manager->CreatePlayer(player, !playerIsSeeker);
        Engine::Runtime::Run(20);
        EXPECT_EQ(recorder.kills.size(), playerIsSeeker ? 1u : 0u);
        EXPECT_EQ(rig.Unit("Hider").IsDied(), playerIsSeeker);
        EXPECT_EQ(PlayerRig::Pose(player), Vec3(0, 0, 0)) << "the stick was never touched";
    }
}

// A wall row across the level, its face 1.5 m ahead of the unit; the room behind it is open.
constexpr std::string_view kWallLevel = R"({
  "Duration": 60,
  "cellSize": 1,
  "map": ["#######",
          "#.....#",
          "#.....#",
          "#######",
          "#.....#",
          "#.....#",
          "#.....#",
          "#.....#",
          "#######"],
  "units": [{"name": "Seeker", "cell": [3, 5], "heading": 0}, {"name": "Hider", "cell": [1, 1]}]
})";

TEST(PlayerWallTest, TheUnitStopsAtAWallAndSlidesAlongIt) {
    // The unit's navigation agent, as the level builds it, also follows a script's moves over
    // the mesh; without it the live state's own step must hold the unit.
    struct {
        const char* script;
        bool slides;
        bool agent;
    } cases[] = {{"f1 axis Vertical 1", false, true},
                 {"f1 axis Vertical 1", false, false},
                 {"f1 axis Vertical 1\nf1 axis Horizontal 1", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + (c.agent ? ", agent on" : ", agent off"));
        PlayerRig rig(kWallLevel);
        UnitView& unit = rig.Unit("Seeker");
        unit.MeshAgent->SetEnabled(c.agent);
        rig.manager->CreatePlayer(unit, true);
        Engine::ScriptedInput::Play(Engine::ScriptedInput::Parse(c.script, "into the wall"));
        Engine::Runtime::Run(120);  // two seconds at up to 1.5 m/s: far past the wall
        Vec3 pose = PlayerRig::Pose(unit);
        // The wall's face is at z = 0.5; the body keeps its radius from it.
        EXPECT_LT(pose.y, 0.5f - 0.3f) << "walked into the wall";
        EXPECT_GT(pose.y, -0.5f) << "walked up to the wall";
        if (c.slides) {
            EXPECT_GT(pose.x, 1.0f) << "slides along the wall";
        } else {
            EXPECT_NEAR(pose.x, 0, 1e-3f);
        }
        EXPECT_EQ(unit.GetTransform().Position().y, 0) << "stays on the floor";
    }
}

}  // namespace
}  // namespace PlayerTests
