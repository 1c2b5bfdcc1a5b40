// The camera rig: keeps its scene offset to the followed unit, eases toward it by a fixed
// fraction per frame, is pulled back toward the radius sphere, and zooms by field of view.

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "units/CameraFollower.h"

namespace {

using Engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class CameraFollowerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Runtime::Reset(Engine::ClockMode::Virtual);
        Engine::Runtime::SetVirtualFrameRate(60);
        Engine::Scene& scene = Engine::SceneManager::CreateScene("Rig");
        rig = Engine::GameObject::Create("CameraRig", &scene);
        rig->GetTransform().SetPosition(kRest);
        camera = rig->AddComponent<Engine::Camera>();
        camera->SetFieldOfView(60);
        follower = rig->AddComponent<Game::CameraFollower>();
        follower->lerpFactor = 0.5f;
        unit = Engine::GameObject::Create("Unit", &scene);
        unit->GetTransform().SetPosition({2, 0, 3});
    }
    void TearDown() override { Engine::Runtime::Reset(); }
    Vec3 CameraAt() const { return rig->GetTransform().Position(); }

    static constexpr Vec3 kRest{0, 16, -9};
    Engine::GameObject* rig = nullptr;
    Engine::Camera* camera = nullptr;
    Game::CameraFollower* follower = nullptr;
    Engine::GameObject* unit = nullptr;
};

TEST_F(CameraFollowerTest, KeepsItsRestingOffsetToTheUnitAndEasesByAFractionPerFrame) {
    follower->SetTarget(unit);
    EXPECT_TRUE(follower->Enabled());
    ExpectNear(CameraAt(), {2, 16, -6});
    Engine::Runtime::Step();
    ExpectNear(CameraAt(), {2, 16, -6});  // already where it wants to be

    unit->GetTransform().SetPosition({6, 0, 3});
    Engine::Runtime::Step();
    // Half of the 4 m in the follow step, then nothing more: well inside the radius.
    ExpectNear(CameraAt(), {4, 16, -6});
    Engine::Runtime::Step();
    ExpectNear(CameraAt(), {5, 16, -6});
}

TEST_F(CameraFollowerTest, OutsideTheRadiusItIsPulledBackByTheSameFraction) {
    follower->Radius = 10;
    follower->lerpFactor = 2;  // used clamped to 1
    follower->SetTarget(unit);
    unit->GetTransform().SetPosition({40, 0, 9});
    Engine::Runtime::Step();
    // Follow to (40, 16, 0) in full, then all the way back onto the sphere of radius 10.
    const Vec3 wanted{40, 16, 0};
    ExpectNear(CameraAt(), wanted.Normalized() * 10);

    follower->lerpFactor = 0.5f;
    follower->SetTarget(unit);  // placed from the resting place again: at (40, 16, 0)
    ExpectNear(CameraAt(), {40, 16, 0});
    unit->GetTransform().SetPosition({40, 0, 12});
    Engine::Runtime::Step();
    const Vec3 eased{40, 16, 1.5f};  // half way to (40, 16, 3)
    ExpectNear(CameraAt(), eased + (eased.Normalized() * 10 - eased) * 0.5f);
}

TEST_F(CameraFollowerTest, WithoutATargetItStopsWhereItIsAndALostUnitIsHarmless) {
    follower->SetTarget(unit);
    unit->GetTransform().SetPosition({6, 0, 3});
    Engine::Runtime::Step();
    const Vec3 stopped = CameraAt();
    follower->SetTarget(nullptr);
    EXPECT_FALSE(follower->Enabled());
    Engine::Runtime::Run(5);
    ExpectNear(CameraAt(), stopped);

    follower->SetTarget(unit);
    const Vec3 placed = CameraAt();
    Engine::GameObject::Destroy(unit);
    Engine::Runtime::Run(3);
    EXPECT_EQ(follower->player.Get(), nullptr);
    ExpectNear(CameraAt(), placed);

    follower->ResetToDefaultPosition();
    ExpectNear(CameraAt(), kRest);
}

TEST_F(CameraFollowerTest, ZoomTweensTheFieldOfViewAndANewZoomReplacesTheRunningOne) {
    follower->ZoomDuration = 1;
    follower->ZoomTo(30, 0);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 30);

    follower->ZoomTo(90, 2);  // two seconds
    Engine::Runtime::Run(60);
    const float halfway = camera->FieldOfView();
    EXPECT_GT(halfway, 30);
    EXPECT_LT(halfway, 90);

    // The running zoom is dropped where it stands, not finished.
    follower->ZoomTo(40, 0.5f);
    EXPECT_NEAR(camera->FieldOfView(), halfway, 0.01f);
    Engine::Runtime::Run(40);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40);
    Engine::Runtime::Run(80);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40) << "the first zoom never comes back";
}

}  // namespace
