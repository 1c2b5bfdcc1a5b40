// Every shipped level played by the computer alone for a minute: the real shell and level
// load, every unit under an enemy controller, frames on the virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/utilities/MathUtil.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/NavMesh.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/GameStartBehaviour.h"
#include "game/level/ComputerRun.h"
#include "game/model/LevelView.h"
#include "game/states/GameMenuState.h"
#include "game/states/GameState.h"
#include "support/GameHarness.h"
#include "units/GameManager.h"
#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"
#include "units/nodes/GoToLastSeePlayerPositionNode.h"
#include "units/nodes/Node.h"
#include "units/nodes/PathToRandomPositionNode.h"

namespace {
using Engine::Vec2;

constexpr int kFps = 60;
constexpr int kRunFrames = 60 * kFps;
// The 3600 frames of the run split evenly into 6 windows of 600, so frame / kWindowFrames gives an
// index from 0 (frame 0) to 5 (frame 3599).
constexpr int kWindowFrames = 10 * kFps;
constexpr int kWindows = kRunFrames / kWindowFrames;
constexpr uint32_t kSeed = 20261223;
// A unit stands on the walkable area when the nearest mesh point is this close.
constexpr float kOnMesh = 0.05f;
// Less than this in a whole window is standing still.
constexpr float kMoved = 0.3f;

// What one unit did during the run. RunLevel fills it from two sides: OnNode is called as the unit
// enters nodes, and the frame loop adds position and animator state after each frame.
struct UnitTrack {
    std::string name;
    Engine::Ref<Game::UnitView> view;
    // Read from the view once the computer run has started; CheckRun uses it to tell who may be
    // caught.
    bool hider = false;
    // Only the first catch is kept here. A rescue does not reset it, so the windows after a first
    // catch are not judged in CheckRun.
    int caughtFrame = -1;  // frame of the run, -1 while free
    // The parentheses matter: they make kWindows zeros, where braces would make a vector of the
    // two elements 6 and 0.
    std::vector<int> nodeEntriesPerWindow = std::vector<int>(kWindows, 0);
    std::set<int> statesVisited;
    // The farthest the unit got from windowStart in each window, measured in a straight line and
    // not along its path. A walk out and back to the start still counts with its farthest point.
    std::vector<float> movedPerWindow = std::vector<float>(kWindows, 0);
    Vec2 windowStart;
    float worstOffMesh = 0;
    int worstOffMeshFrame = -1;
    int frame = 0;  // the run's frame, for the node callback
    std::string lastNode;
    // Walks that set out for a sound the unit had heard (a seeker's), by frame.
    std::vector<int> walksToSounds;

    // Called from inside game.Frames, so it relies on the loop in RunLevel having set frame
    // beforehand.
    void OnNode(const std::shared_ptr<Game::Enemy::Node>& node) {
        // The check keeps the index inside the vector, whose last window ends at frame 3599.
        if (frame < kRunFrames) ++nodeEntriesPerWindow[frame / kWindowFrames];
        lastNode = node->ToString();
        // The node reports itself before its entry work reads the remembered sound.
        if (HeadsForTheSound(*node)) walksToSounds.push_back(frame);
    }

  private:
    // True when a non-hider enters one of the two walking nodes while its controller remembers a
    // sound. It looks the controller up among the manager's enemies by the view both share, so a
    // unit without a controller gives false.
    bool HeadsForTheSound(const Game::Enemy::Node& node) const {
        const bool walksToIt =
            dynamic_cast<const Game::Enemy::PathToRandomPositionNode*>(&node) ||
            dynamic_cast<const Game::Enemy::GoToLastSeePlayerPositionNode*>(&node);
        if (!walksToIt || !manager) return false;
        // A remembered position counts only when it is at least 1e-5 from the origin (1e-10 is
        // that length squared); a vector of zeros therefore means that nothing was heard.
        for (const auto& enemy : manager->Enemies())
            if (enemy->View() == view.Get() && !enemy->View()->IsVictim())
                return enemy->LastHearVictim.SqrLength() >= 1e-10f;
        return false;
    }

  public:
    // Shared ownership: the game manager stays allocated as long as a track of the returned run
    // holds it, even after RunLevel's harness has gone.
    std::shared_ptr<Game::GameManager> manager;
};

// One event of a unit in a frame. Rescues are stored in the same type as catches.
struct Catch {
    int frame;
    std::string unit;
    // Comparing frame and name lets the determinism test compare whole vectors of events with one
    // EXPECT_EQ.
    bool operator==(const Catch&) const = default;
};

// The record of one run. Its handlers are bound to its address while the minute plays, so it must
// stay in place until they are removed.
struct LevelRun {
    std::string scene;
    // Held by pointer because each unit's NodeEntered is bound to its track's address, which must
    // not change as the vector grows.
    std::vector<std::unique_ptr<UnitTrack>> units;
    std::vector<Catch> catches;
    // Where sounds were made, by frame.
    std::vector<std::pair<int, Vec2>> sounds;
    int frame = 0;
    // In the order of units, leaving out a unit whose view is gone at the end.
    std::vector<Vec2> finalPositions;
    std::vector<std::string> problems;

    // Every catch goes into catches, but caughtFrame takes only the first. The frame comes from
    // the track, which the loop sets before the frame runs.
    void OnKilled(Game::UnitView* unit) {
        for (auto& u : units)
            if (u->view.Get() == unit) {
                catches.push_back({u->frame, u->name});
                if (u->caughtFrame < 0) u->caughtFrame = u->frame;
            }
    }
    void OnRescued(Game::UnitView* unit) {
        for (auto& u : units)
            if (u->view.Get() == unit) rescues.push_back({u->frame, u->name});
    }
    // Keeps the floor plane only: the world's x and z become the x and y of the Vec2.
    void OnSound(Engine::Vec3 at) { sounds.push_back({frame, {at.x, at.z}}); }
    std::vector<Catch> rescues;
};

// Distance on the floor plane from p to the nearest mesh point. When the search finds nothing the
// result is 2, far above kOnMesh, so a lost unit fails the check and does not pass as 0.
float OffMesh(Vec2 p) {
    Engine::NavMeshHit hit;
    if (!Engine::NavMesh::SamplePosition({p.x, 0, p.y}, hit, 2)) return 2;
    return (Vec2{hit.position.x, hit.position.z} - p).Length();
}

// Loads the level as the game does (stored progress names it, the shell loads it and the
// menu comes up), hands every unit to the computer and runs the minute.
LevelRun RunLevel(int buildIndex, uint32_t seed) {
    LevelRun run;
    TestSupport::GameHarness game;
    // Both random sources are set before the shell starts, so that what is drawn while the level
    // loads is repeatable too.
    Engine::Random::Seed(seed);
    Utilities::MathUtil::ResetRandom();
    Engine::Preferences::SetString("model", "{\"Level\":" + std::to_string(buildIndex) + "}");
    game.StartShell();
    // Waits at most 600 frames for the menu. In each of them the computer run must refuse to
    // start, as there is no finished level to take over yet.
    for (int i = 0; i < 10 * kFps && !TestSupport::GameHarness::MenuIsUp(); ++i) {
        EXPECT_FALSE(Game::Level::TryStartComputerRun()) << "before the level is up";
        game.Frames(1);
    }
    // The ASSERT macros need a function that returns void, so the failure is recorded by hand and
    // the run is returned early.
    if (!TestSupport::GameHarness::MenuIsUp()) {
        ADD_FAILURE() << "level " << buildIndex << ": the menu never came up";
        return run;
    }
    Injection::Context& root = *Game::GameStartBehaviour::obj->Context();
    auto level = root.Get<Game::LevelView>();
    auto manager = root.Get<Game::GameManager>();
    run.scene = Engine::SceneManager::GetActiveScene()->Name();

    // Named as the level names them: a controller renames its unit for its role.
    for (size_t i = 0; i < level->Units.size(); ++i) {
        auto track = std::make_unique<UnitTrack>();
        Game::UnitView& view = *level->Units[i];
        track->name = view.GetGameObject().Name() + " (" + view.BehaviourGraph + ")";
        track->view = &view;
        track->manager = manager;
        track->windowStart = view.Position();
        // Connected before the computer run starts, so a node entered during the start is counted
        // as well, in window 0.
        view.NodeEntered.Add(Game::Core::Bind<&UnitTrack::OnNode>(track.get()));
        run.units.push_back(std::move(track));
    }
    EXPECT_TRUE(Game::Level::TryStartComputerRun());
    EXPECT_EQ(size_t(manager->EnemiesCount()), level->Units.size());
    // A second start on the same level must hand out no further controllers, hence the count of 0.
    EXPECT_EQ(Game::Level::StartComputerRun(root), 0u) << "a unit has one controller";
    EXPECT_EQ(TestSupport::GameHarness::Count(
                  "Computer run: " + std::to_string(level->Units.size()) + " units"),
              1);
    for (auto& u : run.units)
        u->hider = u->view->IsVictim();
    EXPECT_FALSE(run.units.at(0)->hider) << "the level's first unit seeks";
    manager->UNIT_KILLED.Add(Game::Core::Bind<&LevelRun::OnKilled>(&run));
    manager->UNIT_SOUND.Add(Game::Core::Bind<&LevelRun::OnSound>(&run));
    manager->UNIT_RESCUED.Add(Game::Core::Bind<&LevelRun::OnRescued>(&run));

    // The frame number is written to the run and to every track before the frame is played,
    // because the handlers fire inside game.Frames and stamp their events with it.
    for (int frame = 0; frame < kRunFrames; ++frame) {
        run.frame = frame;
        for (auto& u : run.units)
            u->frame = frame;
        game.Frames(1);
        const int window = frame / kWindowFrames;
        for (auto& u : run.units) {
            Game::UnitView* view = u->view.Get();
            // A unit whose view is gone is skipped and keeps the values measured so far.
            if (!view) continue;
            const Vec2 p = view->Position();
            // The strict comparison keeps the first frame in which the worst distance was reached.
            if (float off = OffMesh(p); off > u->worstOffMesh) {
                u->worstOffMesh = off;
                u->worstOffMeshFrame = frame;
            }
            // Sampled once a frame after the frame is done, so a state entered and left within one
            // frame is not seen. The set keeps each hash once.
            u->statesVisited.insert(view->_enemyBehaviour->GetCurrentStateInfo(0).nameHash);
            float moved = (p - u->windowStart).Length();
            if (moved > u->movedPerWindow[window]) u->movedPerWindow[window] = moved;
            // After the last frame of a window (599, 1199 and so on) the unit's position becomes
            // the start of the next one. It is set after the distance is taken, so that frame
            // still counts for its own window.
            if ((frame + 1) % kWindowFrames == 0) u->windowStart = p;
        }
    }

    // The handlers point at this local run, so they come off before it is returned.
    manager->UNIT_KILLED.Remove(Game::Core::Bind<&LevelRun::OnKilled>(&run));
    manager->UNIT_SOUND.Remove(Game::Core::Bind<&LevelRun::OnSound>(&run));
    manager->UNIT_RESCUED.Remove(Game::Core::Bind<&LevelRun::OnRescued>(&run));
    for (auto& u : run.units) {
        if (Game::UnitView* view = u->view.Get()) {
            view->NodeEntered.Remove(Game::Core::Bind<&UnitTrack::OnNode>(u.get()));
            run.finalPositions.push_back(view->Position());
        }
    }
    long logged = 0;
    // Searching backwards from position 0 can match only at the very start, so this counts the
    // lines that begin with the text.
    for (const std::string& info : TestSupport::GameHarness::Infos())
        logged += info.rfind("Computer run: caught ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(logged, long(run.catches.size())) << "every catch is logged once";
    run.problems = TestSupport::GameHarness::Problems();
    return run;
}

// Sums the run up in one text for failure messages: a line of events with their times, then a line
// per unit with its node entries and distances by window. Frames become seconds, so frame 90
// prints as 1.5.
std::string Describe(const LevelRun& run) {
    std::ostringstream out;
    out << run.scene << ":";
    for (const Catch& c : run.catches)
        out << " caught " << c.unit << " at " << c.frame / float(kFps) << " s;";
    for (const Catch& r : run.rescues)
        out << " freed " << r.unit << " at " << r.frame / float(kFps) << " s;";
    out << " " << run.sounds.size() << " sounds";
    if (!run.sounds.empty())
        out << ", the first at " << run.sounds.front().first / float(kFps) << " s";
    out << "; the seeker set out for " << run.units.at(0)->walksToSounds.size() << " of them";
    for (const auto& u : run.units) {
        out << "\n  " << u->name << " nodes";
        for (int n : u->nodeEntriesPerWindow)
            out << " " << n;
        out << " moved";
        for (float m : u->movedPerWindow)
            out << " " << m;
        out << "; last node " << u->lastNode;
    }
    return out.str();
}

// Judges one run. The trace puts the description on every failure below, and as the checks are
// EXPECTs, one failure does not hide the next.
void CheckRun(const LevelRun& run) {
    SCOPED_TRACE(Describe(run));
    // The streamed message is evaluated only when the expectation fails, so front() is reached
    // only when there is a problem.
    EXPECT_TRUE(run.problems.empty()) << run.problems.front();
    EXPECT_FALSE(run.catches.empty()) << run.scene << ": the seeker caught nobody in a minute";
    // Hiders push doors, take coins and free each other: the seeker hears it and goes there.
    EXPECT_FALSE(run.units.at(0)->walksToSounds.empty())
        << run.scene << ": the seeker never went to a sound it heard";
    // A unit is caught again only once a free hider has let it out of its cage.
    for (const auto& u : run.units) {
        // Twice the frame, and one more for a rescue: a hider caught beside a free one is
        // let out in the frame of its catch, so in one frame the catch comes first.
        std::vector<int> events;
        // A catch in frame 100 becomes 200 and a rescue in the same frame 201. Even numbers are
        // catches and odd ones rescues.
        for (const Catch& c : run.catches)
            if (c.unit == u->name) events.push_back(c.frame * 2);
        for (const Catch& r : run.rescues)
            if (r.unit == u->name) events.push_back(r.frame * 2 + 1);
        std::sort(events.begin(), events.end());
        // After sorting, the events must alternate and begin with a catch: 200, 201, 340 passes,
        // while 200, 340 fails at the second entry as caught twice.
        for (size_t i = 0; i < events.size(); ++i)
            EXPECT_EQ(events[i] % 2, i % 2 == 0 ? 0 : 1)
                << u->name << (i % 2 == 0 ? " was caught twice" : " was freed uncaught");
    }
    for (const auto& u : run.units)
        if (!u->hider) {
            EXPECT_LT(u->caughtFrame, 0) << "the seeker " << u->name << " was caught";
        }
    for (const auto& u : run.units) {
        EXPECT_LE(u->worstOffMesh, kOnMesh)
            << u->name << " left the walkable area at frame " << u->worstOffMeshFrame;
        // Windows that end before the unit is caught.
        const int liveWindows = u->caughtFrame < 0 ? kWindows : u->caughtFrame / kWindowFrames;
        int entries = 0;
        // A unit caught in frame 1500 has 1500 / 600 = 2 live windows, 0 and 1. The window of the
        // catch itself is not judged, since a caged unit may stand still.
        for (int w = 0; w < liveWindows; ++w) {
            EXPECT_GT(u->movedPerWindow[w], kMoved)
                << u->name << " stood still from " << w * 10 << " s to " << w * 10 + 10 << " s";
            EXPECT_GE(u->nodeEntriesPerWindow[w], 1) << u->name << " stayed in one node from "
                                                     << w * 10 << " s to " << w * 10 + 10 << " s";
            entries += u->nodeEntriesPerWindow[w];
        }
        // The totals apply only to units that were free for the whole minute; a shorter life could
        // not be held to them.
        if (liveWindows == kWindows) {
            EXPECT_GE(entries, 6) << u->name << " went through its graph only " << entries
                                  << " times in a minute";
            EXPECT_GE(u->statesVisited.size(), 2u) << u->name;
        }
    }
}

// Each shipped level as a parameter: the build indices of the content's build list.
std::vector<int> ShippedLevels() {
    const std::string path = std::string(HIDESEEK_CONTENT_DIR) + "/project.json";
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const Engine::Json scenes = Engine::Json::Parse(text, path)["scenes"];
    std::vector<int> levels;
    // Starts at 1, so entry 0 of the list is left out: a list of four scenes gives 1, 2 and 3.
    for (std::size_t i = 1; i < scenes.Size(); ++i)
        levels.push_back(int(i));
    return levels;
}

class LevelRunTest : public testing::TestWithParam<int> {};

TEST_P(LevelRunTest,
       EveryUnitKeepsToItsGraphAndTheWalkableAreaAndTheSeekerCatchesAndGoesWhereItHears) {
    LevelRun run = RunLevel(GetParam(), kSeed);
    // Checks that the level asked for in the stored progress is the one that came up.
    EXPECT_EQ(run.scene, "Level" + std::to_string(GetParam()));
    CheckRun(run);
}

// The list is read while the tests are registered, before any of them runs. The name function
// makes a failure read Level3 and not a bare position in the list.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelRunTest, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// Two runs with one seed must agree and a third with another seed must differ. Without the third,
// a game that ignored its seed would pass as well.
TEST(LevelRunDeterminismTest, TheSameSeedCatchesInTheSameFramesAndEndsInTheSamePlaces) {
    const int largest = 3;
    LevelRun first = RunLevel(largest, kSeed);
    LevelRun second = RunLevel(largest, kSeed);
    LevelRun other = RunLevel(largest, kSeed + 1);
    EXPECT_NE(first.finalPositions, other.finalPositions) << "the seed steers the run";
    // Two empty lists would be equal too, so there must be something to compare first.
    ASSERT_FALSE(first.catches.empty());
    EXPECT_EQ(first.catches, second.catches);
    EXPECT_EQ(first.rescues, second.rescues);
    ASSERT_FALSE(first.sounds.empty());
    EXPECT_EQ(first.sounds, second.sounds);
    EXPECT_EQ(first.units.at(0)->walksToSounds, second.units.at(0)->walksToSounds);
    // The loop indexes both lists, so their sizes must match before it starts.
    ASSERT_EQ(first.finalPositions.size(), second.finalPositions.size());
    for (size_t i = 0; i < first.finalPositions.size(); ++i) {
        // Compared exactly, with no tolerance: the smallest drift between two runs of one seed is
        // a failure.
        EXPECT_EQ(first.finalPositions[i].x, second.finalPositions[i].x) << first.units[i]->name;
        EXPECT_EQ(first.finalPositions[i].y, second.finalPositions[i].y) << first.units[i]->name;
    }
}

}  // namespace
