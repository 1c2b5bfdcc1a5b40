#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/utils/LayerUtils.h"
#include "engine/CapsuleCollider.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "support/Scenarios.h"
#include "world/CircleRadarView.h"
#include "world/RadarView.h"

using TestSupport::Scenario;

namespace {

// Ground points on the seeker's cone [4, 4.5], whose apex is at (0, 0.4) facing +z: ray j
// (1..9) runs to local x = j - 5 at depth 4.5. Each point keeps a hider's radius clear of
// every other ray.
Engine::Vec2 OnRay(int j, float fraction) {
    return {(j - 5) * fraction, 0.4f + 4.5f * fraction};
}

struct SightCase {
    const char* name;
    Engine::Vec2 hider;
    bool wallAcrossTheMiddle;
    std::vector<int> onRays;  // full-length rays through the hider
    bool seen;
};
void PrintTo(const SightCase& c, std::ostream* os) {
    *os << c.name;
}

class ConeSight : public testing::TestWithParam<SightCase> {};

TEST_P(ConeSight, SeesAHiderOnlyOnAMiddleRayUpToTheFirstObstacle) {
    const SightCase& c = GetParam();
    Scenario s;
    s.Put("Hider", c.hider.x, c.hider.y);
    const Game::RadarView& cone = *s.Seeker()._radar;
    // The fixture itself: which full-length rays pass through the hider.
    const Engine::Transform& t = cone.GetTransform();
    std::vector<int> through;
    for (int j = 1; j <= 9; ++j)
        if (Engine::Physics::Linecast(t.Position(),
                                      t.TransformPoint(cone.RadarMesh()->Vertices()[j]),
                                      Utils::LayerUtils::GetVictimLayerMask()))
            through.push_back(j);
    ASSERT_EQ(through, c.onRays);
    // Every case stands inside the flat box over the fan, so the rays decide.
    ASSERT_TRUE(Engine::Physics::CheckBox(t.TransformPoint({0, 0, 2.25f}), {4, 0, 2.25f},
                                          t.Rotation(), Utils::LayerUtils::GetVictimLayerMask()));

    if (c.wallAcrossTheMiddle) s.PlaceBlock({0, 0.7f, 2.5f}, {1, 1.4f, 0.2f});
    s.OneRadarUpdate();
    Engine::Collider* seen = cone.GetSeenVictim();
    EXPECT_EQ(seen, c.seen ? s.Unit("Hider")._capsuleCollider.Get() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConeSight,
    testing::Values(SightCase{"OnTheMiddleRay", OnRay(5, 0.7f), false, {5}, true},
                    SightCase{"OnRay3", OnRay(3, 0.75f), false, {3}, true},
                    SightCase{"OnRay7", OnRay(7, 0.75f), false, {7}, true},
                    SightCase{"OnOuterRay1", OnRay(1, 0.8f), false, {1}, false},
                    SightCase{"OnOuterRay8", OnRay(8, 0.8f), false, {8}, false},
                    SightCase{"OnOuterRay9", OnRay(9, 0.8f), false, {9}, false},
                    // Inside the pre-test box, but a hider's radius clear of rays 5 and 6.
                    SightCase{"BetweenRays5And6", {0.478f, 4.7f}, false, {}, false},
                    SightCase{"BehindAWallAcrossTheMiddleRays", {0, 4}, true, {5}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The rays see past walls until an update has cut them: the wall hides the hider only
// through the drawn shape.
TEST(ConeSight, AHiderBehindANewWallIsSeenUntilTheNextUpdate) {
    Scenario s;
    s.Put("Hider", 0, 4);
    s.PlaceBlock({0, 0.7f, 2.5f}, {1, 1.4f, 0.2f});
    const Game::RadarView& cone = *s.Seeker()._radar;
    EXPECT_EQ(cone.GetSeenVictim(), s.Unit("Hider")._capsuleCollider.Get());
    s.OneRadarUpdate();
    EXPECT_EQ(cone.GetSeenVictim(), nullptr);
}

struct TwoHiders {
    const char* name;
    int rayOfHider, rayOfHider2;
    const char* expected;
};
void PrintTo(const TwoHiders& c, std::ostream* os) {
    *os << c.name;
}

class ConeOrder : public testing::TestWithParam<TwoHiders> {};

TEST_P(ConeOrder, TheLowerRayWins) {
    const TwoHiders& c = GetParam();
    Scenario s;
    Engine::Vec2 a = OnRay(c.rayOfHider, 0.6f), b = OnRay(c.rayOfHider2, 0.6f);
    s.Put("Hider", a.x, a.y);
    s.Put("Hider2", b.x, b.y);
    s.OneRadarUpdate();
    EXPECT_EQ(s.Seeker()._radar->GetSeenVictim(), s.Unit(c.expected)._capsuleCollider.Get());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConeOrder,
                         testing::Values(TwoHiders{"FirstHiderOnRay4", 4, 6, "Hider"},
                                         TwoHiders{"SecondHiderOnRay4", 6, 4, "Hider2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CircleSight, EveryRaySeesAndWallsCutThemToo) {
    Scenario s;
    const Game::CircleRadarView& circle = *s.Seeker()._circleRadar;
    // Straight behind the seeker lies ray 6 of ten.
    s.Put("Hider", 0, -2);
    s.OneRadarUpdate();
    EXPECT_EQ(circle.GetSeenVictim(), s.Unit("Hider")._capsuleCollider.Get());
    s.PlaceBlock({0, 0.7f, -1.2f}, {1, 1.4f, 0.2f});
    s.OneRadarUpdate();
    EXPECT_EQ(circle.GetSeenVictim(), nullptr);
    // Outside the radius nothing is seen.
    s.ParkBlock();
    s.Put("Hider", 0, -3.6f);
    s.OneRadarUpdate();
    EXPECT_EQ(circle.GetSeenVictim(), nullptr);
}

}  // namespace
