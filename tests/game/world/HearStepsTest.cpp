// Footsteps and hearing in games on the first level: a hider's start of a walk is heard once
// per walk, a hider's door push on every pushing step and a seeker's never; in a seek game
// nothing counts before the player's seeker exists, and footstep marks show for everybody
// but the player and go back to their pool at the end.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Collider.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "game/world/WorldFixture.h"
#include "units/player/PlayerController.h"
#include "world/CoinView.h"
#include "world/DoorView.h"
#include "world/HearStepsManager.h"

namespace {
using Engine::Vec3;

class HearSteps : public TestSupport::WorldFixture {
  protected:
    ~HearSteps() override { Engine::InputFeed::SetAxis("Horizontal", 0); }
    // Sounds made where the player's unit stood when they came.
    void OnSound(Engine::Vec3 at) {
        if (const Game::UnitView* unit = Manager().Player() ? Manager().Player()->View() : nullptr)
            playerSounds += std::hypot(at.x - unit->GetTransform().Position().x,
                                       at.z - unit->GetTransform().Position().z) < 0.01f;
    }
    void ListenForThePlayer() {
        Manager().UNIT_SOUND.Add(Game::Core::Bind<&HearSteps::OnSound>(this));
        listening = true;
    }
    void TearDown() override {
        if (listening) Manager().UNIT_SOUND.Remove(Game::Core::Bind<&HearSteps::OnSound>(this));
    }
    void OnPushed(Engine::Collider* c) { pushes += c != nullptr; }

    int playerSounds = 0;
    int pushes = 0;
    bool listening = false;
};

TEST_F(HearSteps, AHiderIsHeardOnceWhenItSetsOffHoweverLongItWalksAndAgainAtEachNewStart) {
    Start();
    NoSeeker();
    Level().Duration = 120;
    Press(kHide);
    ListenForThePlayer();
    game.Seconds(0.5f);
    ASSERT_EQ(playerSounds, 0);

    // A minute against the stick: it walks (into a wall soon) the whole time.
    Engine::InputFeed::SetAxis("Horizontal", 1);
    game.Seconds(60);
    EXPECT_EQ(Unit(1).GetAnimationType(), Game::AnimationType::Walk);
    EXPECT_EQ(playerSounds, 1);

    for (int walk = 0; walk < 2; ++walk) {
        Engine::InputFeed::SetAxis("Horizontal", 0);
        game.Seconds(0.3f);
        Engine::InputFeed::SetAxis("Horizontal", walk == 0 ? -1.0f : 1.0f);
        game.Seconds(0.3f);
    }
    EXPECT_EQ(playerSounds, 3);
}

// The player's unit on the line of the level's first door, half a metre from the hinge.
class DoorPushes : public HearSteps, public testing::WithParamInterface<bool> {
  protected:
    void PushWithThePlayer() {
        Game::DoorView& door = *Level().Doors.at(0);
        door.COLLISION.Add(Game::Core::Bind<&DoorPushes::OnPushed>(this));
        const Engine::Transform& t = door.GetTransform();
        const Vec3 along = t.TransformPoint({0.5f, 0, 0});
        Game::UnitView& unit = *Manager().Player()->View();
        unit.SetPosition({along.x, along.z});
        game.Frames(6);
        door.COLLISION.Remove(Game::Core::Bind<&DoorPushes::OnPushed>(this));
    }
};

TEST_P(DoorPushes, AreHeardOnEveryPushingStepFromAHiderAndNeverFromASeeker) {
    const bool seek = GetParam();
    Start();
    if (!seek) NoSeeker();
    Press(seek ? kSeek : kHide);
    if (seek) {
        ASSERT_TRUE(RunUntil([] { return Manager().Player() != nullptr; }, 5));
    }
    ListenForThePlayer();
    PushWithThePlayer();
    ASSERT_GE(pushes, 1);
    EXPECT_EQ(playerSounds, seek ? 0 : pushes);
}

INSTANTIATE_TEST_SUITE_P(Modes, DoorPushes, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "SeekersPush" : "HidersPush";
                         });

TEST_F(HearSteps, ASeekGameHearsNothingBeforeThePlayersSeekerThenEveryWalkerStartsAndLeavesAMark) {
    Start();
    // Only steps make sounds here: no coins to take, no doors to push.
    for (const auto& coin : Level().Coins)
        coin->GetTransform().SetPosition({0, -100, 0});
    for (const auto& door : Level().Doors)
        door->GetGameObject().SetActive(false);
    Press(kSeek);
    auto* manager = Mediator<Game::HearStepsManager>();
    ASSERT_NE(manager, nullptr);
    auto& steps = Pool(&Game::GameView::StepsEffectPool);
    // The hiders set off at once; nobody is heard and nothing marked before the seeker.
    for (int f = 0; f < 6 * 60 && !Manager().Player(); ++f) {
        sounds.clear();
        game.Frames(1);
        if (Manager().Player()) break;
        ASSERT_TRUE(sounds.empty()) << "frame " << f;
        ASSERT_EQ(steps.CountInstances(), 0);
    }
    ASSERT_NE(Manager().Player(), nullptr);
    // In the frame it came, every hider then walking counts as setting off.
    int walking = 0;
    for (size_t i = 1; i < Level().Units.size(); ++i)
        walking += Unit(i).GetAnimationType() == Game::AnimationType::Walk;
    ASSERT_GT(walking, 0);
    EXPECT_EQ(int(sounds.size()), walking);
    EXPECT_EQ(int(manager->Effects().size()), walking);

    // The player's own steps leave no mark.
    const Vec3 start = Unit(0).GetTransform().Position();
    Engine::InputFeed::SetAxis("Horizontal", 1);
    game.Frames(1);
    ASSERT_EQ(Unit(0).GetAnimationType(), Game::AnimationType::Walk);
    for (const auto& effect : manager->Effects())
        EXPECT_GT(Vec3::Distance(effect->GetTransform().Position(), start), 0.01f);
    // Marks lie flat, facing where their unit faced.
    for (const auto& effect : manager->Effects())
        EXPECT_NEAR(effect->GetTransform().LocalEulerAngles().x, 90, 1e-3f);

    ASSERT_GT(steps.CountInstances(), 0);
    PressLevel("GameHud", 1);
    EXPECT_EQ(steps.CountInstances(), 0) << "the end of a game takes every mark back";
}

}  // namespace
