// The shipped behaviour graphs at work in the scenario room: what makes a seeker worth
// hiding from and a hider worth chasing.

#include <gtest/gtest.h>

#include <string>

#include "engine/Json.h"
#include "engine/NavMeshAgent.h"
#include "engine/Runtime.h"
#include "game/enemy/EnemyRig.h"
#include "units/graphs/GraphLibrary.h"
#include "units/nodes/PathToRandomPositionNode.h"
#include "units/nodes/RotateByNode.h"

namespace {
using EnemyTests::EnemyRig;
using Engine::Vec2;
using Engine::Vec3;
using Game::UnitView;
using Game::Graphs::GraphLibrary;

// Gives the unit its own instance of a library graph. The tests here call it before CreateEnemy.
void RunGraph(UnitView& unit, const std::string& graph) {
    unit._enemyBehaviour->SetController(GraphLibrary::Get(graph).Instantiate());
}

class SeekerGraphTest : public testing::TestWithParam<std::string> {};

// Two things must happen within the time limit: the seeker comes to the sound, and it is turning
// on the spot while still there.
TEST_P(SeekerGraphTest, WalksToTheSoundItHeardAndLooksAroundThere) {
    EnemyRig rig;
    // Nobody to catch: the corner units stand outside the hiders' layer.
    for (const char* name : {"Hider", "Hider2", "Hider3"})
        rig.Unit(name).SetIsVictim(false);
    UnitView& seeker = rig.Unit("Seeker");
    RunGraph(seeker, GetParam());
    rig.Manager().CreateEnemy(seeker, false);
    // One frame lets the graph enter its first state before the sound is fired.
    Engine::Runtime::Step();
    // A ground position: its y becomes the z of the world position passed to FireSound.
    const Vec2 sound{6, -5};
    rig.Manager().FireSound({sound.x, 0, sound.y});

    bool reached = false, looked = false;
    // At most 1200 frames, which is 20 seconds at 60 frames a second; the loop ends early once the
    // look around is seen.
    for (int frame = 0; frame < 20 * 60 && !looked; ++frame) {
        Engine::Runtime::Step();
        const bool there = Vec2::Distance(seeker.Position(), sound) < 0.3f;
        // Remembered across frames, so a failure tells a seeker that stayed away from one that
        // came but did not turn.
        reached = reached || there;
        // Turning counts only within 0.3 of the sound, since a graph may also rotate elsewhere on
        // its way.
        looked = there && dynamic_cast<Game::Enemy::RotateByNode*>(
                              EnemyRig::Current(rig.Enemy(seeker))) != nullptr;
    }
    EXPECT_TRUE(reached) << "never went to the sound";
    EXPECT_TRUE(looked) << "did not look around on arrival";
}

INSTANTIATE_TEST_SUITE_P(Shipped, SeekerGraphTest,
                         testing::Values("seeker-patrol", "seeker-hunter"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // Test names may not contain a hyphen, so "seeker-patrol" becomes
                             // "seekerpatrol". A parameter without a hyphen would make erase
                             // throw.
                             name.erase(name.find('-'), 1);
                             return name;
                         });

// The seeker (standing, with no controller, so it catches nobody) is put nearer to the
// running hider in every frame, or left far away.
TEST(HiderGraphTest, TheSkittishHiderBreaksAwayWhileTheSeekerClosesIn) {
    // The far seeker is the control run: without it, a hider that changes its way for no reason
    // would pass too.
    for (bool approaching : {false, true}) {
        SCOPED_TRACE(approaching ? "seeker closing in" : "seeker far away");
        EnemyRig rig;
        UnitView& hider = rig.Unit("Hider");
        UnitView& seeker = rig.Unit("Seeker");
        RunGraph(hider, "hider-skittish");
        rig.Manager().CreateEnemy(hider, true);
        Engine::Runtime::Step();
        // The node is kept as a pointer, to notice below when the graph moves on to another one.
        Game::Enemy::Node* run = EnemyRig::Current(rig.Enemy(hider));
        ASSERT_NE(dynamic_cast<Game::Enemy::PathToRandomPositionNode*>(run), nullptr);
        Vec3 destination = hider.MeshAgent->destination();
        int flights = 0;
        for (int frame = 0; frame < 30; ++frame) {
            const Vec2 at = hider.Position();
            // Placed relative to where the hider is now, so the gap shrinks by 0.1 a frame however
            // it runs: 4.5 at frame 0, 1.6 at frame 29.
            seeker.SetPosition(approaching ? Vec2{at.x - 4.5f + 0.1f * frame, at.y} : Vec2{-9, -9});
            Engine::Runtime::Step();
            // A new state may set a destination of its own, which must not be counted as a flight.
            if (EnemyRig::Current(rig.Enemy(hider)) != run) break;  // it arrived
            // The same node with a changed destination means that the hider chose a new way out in
            // mid-run.
            if (hider.MeshAgent->destination() != destination) ++flights;
            destination = hider.MeshAgent->destination();
        }
        // Checks both runs at once: some flights when the seeker approaches, none when it is far
        // away.
        EXPECT_EQ(flights > 0, approaching) << flights << " flights";
        if (approaching) {
            EXPECT_GE(flights, 20) << "a new way out in every frame the seeker comes nearer";
        }
    }
}

}  // namespace
