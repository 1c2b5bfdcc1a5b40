/*
 * Checks the camera's mapping from world to screen and back, its depth range and the choice of the
 * main camera. Each test starts from a reset runtime with a 540 by 960 screen and one camera in
 * its default pose, so the middle of the view is pixel (270, 480). The tests then move, turn or
 * switch cameras and compare the results with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"

using namespace Engine;

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        Screen::SetSize(540, 960);
        scene = &SceneManager::CreateScene("Cameras");
        go = GameObject::Create("Main Camera", scene);
        camera = go->AddComponent<Camera>();
    }
    void TearDown() override { Runtime::Reset(); }
    Scene* scene = nullptr;
    GameObject* go = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, PointsAheadLandAtTheCentreAndAxesKeepTheirSides) {
    go->GetTransform().SetPosition({1, 2, 3});
    Vec3 centre = camera->WorldToScreenPoint({1, 2, 13});
    EXPECT_NEAR(centre.x, 270, 1e-3f);
    EXPECT_NEAR(centre.y, 480, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-5f);
    Vec3 right = camera->WorldToScreenPoint({2, 2, 13});
    EXPECT_GT(right.x, 270);
    EXPECT_NEAR(right.y, 480, 1e-3f);
    Vec3 up = camera->WorldToScreenPoint({1, 3, 13});
    EXPECT_GT(up.y, 480);
    // The top edge of the view is fov/2 above the axis.
    camera->SetFieldOfView(90);
    // At a field of view of 90 the half angle is 45 degrees, so 10 units ahead the view reaches 10
    // units up: y = 2 + 10 lands on the top edge, 960.
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 12, 13}).y, 960, 1e-2f);
    EXPECT_LT(camera->WorldToScreenPoint({1, 2, -7}).z, 0) << "behind the camera";
}

TEST_F(CameraTest, FollowsTheTransformRotation) {
    // Heading 90 looks along +x; a top-down camera (pitch 90) looks down with +z up the screen.
    go->GetTransform().SetEulerAngles({0, 90, 0});
    Vec3 p = camera->WorldToScreenPoint({5, 0, 0});
    EXPECT_NEAR(p.x, 270, 1e-3f);
    EXPECT_NEAR(p.y, 480, 1e-3f);
    EXPECT_GT(camera->WorldToScreenPoint({5, 0, -1}).x, 270) << "-z is on the right";

    go->GetTransform().SetEulerAngles({90, 0, 0});
    go->GetTransform().SetPosition({0, 10, 0});
    Vec3 below = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(below.x, 270, 1e-3f);
    EXPECT_NEAR(below.y, 480, 1e-3f);
    EXPECT_NEAR(below.z, 10, 1e-4f);
    EXPECT_GT(camera->WorldToScreenPoint({0, 0, 1}).y, 480);
}

TEST_F(CameraTest, ScreenPointToRayInvertsWorldToScreen) {
    go->GetTransform().SetPosition({0, 8, -6});
    go->GetTransform().SetEulerAngles({50, 20, 0});
    camera->SetFieldOfView(60);
    Vec3 world{3, 0, 4};
    Vec3 screen = camera->WorldToScreenPoint(world);
    Ray ray = camera->ScreenPointToRay(screen);
    EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
    Vec3 toPoint = world - ray.origin;
    // Taking away the part of toPoint that lies along the ray leaves the point's distance from the
    // line, so the check does not depend on where along it the ray starts.
    Vec3 off = toPoint - ray.direction * Vec3::Dot(toPoint, ray.direction);
    EXPECT_LT(off.Length(), 1e-3f);
}

TEST_F(CameraTest, ProjectionMapsClipPlanesToDepthRange) {
    camera->SetClipPlanes(0.5f, 100);
    Matrix4x4 p = camera->ProjectionMatrix(Camera::Aspect());
    // For a point on the view axis only these terms count: second index 2 gives clip z, second
    // index 3 gives w, and their quotient is the depth after the perspective divide.
    auto ndcZ = [&](float z) { return (p.m[2][2] * z + p.m[3][2]) / (p.m[2][3] * z); };
    EXPECT_NEAR(ndcZ(0.5f), -1, 1e-4f);
    EXPECT_NEAR(ndcZ(100), 1, 1e-4f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAmongActiveOnes) {
    EXPECT_EQ(Camera::Main(), camera);
    auto* other = GameObject::Create("Other", scene)->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera) << "first one wins without tags";
    other->SetMainTagged(true);
    EXPECT_EQ(Camera::Main(), other);
    other->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), camera);
    // The tagged camera is still inactive, so disabling this one leaves no candidate.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabled again first, so that the null below comes from the destruction; go and camera must
    // not be used after it.
    camera->SetEnabled(true);
    GameObject::DestroyImmediate(go);
    EXPECT_EQ(Camera::Main(), nullptr);
}
