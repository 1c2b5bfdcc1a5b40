// A fan of linecasts must answer every ray exactly as a lone Linecast does: the same
// collider, and the same bits of distance, point and normal.

#include <bit>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace PhysicsTest {
namespace {

using Fan = PhysicsFixture;

void ExpectSameHit(const RaycastHit& a, const RaycastHit& b) {
    EXPECT_EQ(a.collider, b.collider);
    EXPECT_EQ(a.transform, b.transform);
    const float fa[7] = {a.distance, a.point.x,  a.point.y, a.point.z,
                         a.normal.x, a.normal.y, a.normal.z};
    const float fb[7] = {b.distance, b.point.x,  b.point.y, b.point.z,
                         b.normal.x, b.normal.y, b.normal.z};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(fa[i]), std::bit_cast<uint32_t>(fb[i])) << "field " << i;
}

constexpr int kVictim = 8;

// What runs just before the fan: nothing, or the overlap pre-test a radar makes (after
// which rays within its box take the candidates it found).
enum class Before { Nothing, WideSphere, SmallBox };

struct FanCase {
    const char* name;
    Vec3 start;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    Before before;
};

TEST_F(Fan, EveryRayAnswersAsALoneLinecast) {
    Box("floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    Box("wallNorth", {0, 1, 4}, {6, 2, 0.5f});
    Box("wallWest", {-4, 1, 0}, {0.5f, 2, 6});
    Box("rotated", {3, 1, -3}, {2, 2, 0.5f}, 0, Quaternion::Euler(0, 35, 0));
    Sphere("ball", {-2, 1, -3}, 0.6f);
    Unit("hider", {2.5f, 0, 1}, kVictim);
    Unit("seeker", {0, 0, 0});
    Box("door", {-2, 1, 2}, {1, 2, 1})->SetTrigger(true);
    // Pairs with their front faces in one plane: the one made first is reported.
    Box("tieFirst", {0, 1, -5}, {2, 2, 1});
    Box("tieSecond", {0, 1, -5.25f}, {2, 2, 1.5f});
    Box("tieFirstBig", {5, 1, 0.25f}, {1, 2, 1.5f});
    Box("tieSecondSmall", {5, 1, 0}, {1, 2, 1});
    Runtime::Step();

    // Rays all round, a few beyond the pre-tests' reach, one of no length and one straight
    // at the tie.
    const auto endsFrom = [](Vec3 start) {
        std::vector<Vec3> ends;
        for (int k = 0; k < 36; ++k) {
            const float a = float(k) * 10 * 3.14159265f / 180;
            const float r = k % 3 == 0 ? 7.5f : 5.2f;
            const float dy = float(k % 4) * 0.5f - 1.2f;
            ends.push_back(start + Vec3{r * std::sin(a), dy, r * std::cos(a)});
        }
        ends.insert(ends.begin() + 5, start);
        ends.push_back(start + Vec3{0, 0, -6});
        ends.push_back(start + Vec3{6, 0, 0});
        return ends;
    };
    const uint32_t all = Physics::AllLayers, victims = 1u << kVictim;
    using Q = QueryTriggerInteraction;
    const FanCase cases[] = {
        {"inside the seeker, no pre-test", {0, 1, 0}, all, Q::UseGlobal, Before::Nothing},
        {"inside the seeker, after a sphere", {0, 1, 0}, all, Q::UseGlobal, Before::WideSphere},
        {"some rays leave the box", {0, 1, 0}, all, Q::UseGlobal, Before::SmallBox},
        {"on the floor's top", {0, 0, 0.2f}, all, Q::Collide, Before::WideSphere},
        {"triggers ignored", {0.5f, 1, 0.8f}, all, Q::Ignore, Before::WideSphere},
        {"victims only", {0, 1, 0}, victims, Q::UseGlobal, Before::WideSphere},
        {"all but victims", {0, 1, 0}, ~victims, Q::UseGlobal, Before::WideSphere},
        {"start outside the pre-test", {-1, 1, -1}, all, Q::UseGlobal, Before::SmallBox},
    };
    std::set<std::string> seen;
    for (const FanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec3> ends = endsFrom(c.start);
        const auto pretest = [&] {
            if (c.before == Before::WideSphere)
                Physics::CheckSphere(c.start, 7, c.mask, c.triggers);
            if (c.before == Before::SmallBox)
                Physics::CheckBox(c.start + Vec3{0, 0, 2}, {2, 0.5f, 2}, {}, c.mask, c.triggers);
        };
        std::vector<RaycastHit> alone(ends.size()), fan(ends.size());
        int hitsAlone = 0, firstAlone = -1;
        pretest();
        for (size_t i = 0; i < ends.size(); ++i)
            if (Physics::Linecast(c.start, ends[i], alone[i], c.mask, c.triggers)) {
                ++hitsAlone;
                if (firstAlone < 0) firstAlone = int(i);
                seen.insert(alone[i].collider->Name());
            }
        pretest();
        EXPECT_EQ(Physics::Linecasts(c.start, ends, fan, c.mask, c.triggers), hitsAlone);
        for (size_t i = 0; i < ends.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectSameHit(fan[i], alone[i]);
        }
        // The first hit alone, after the rays before it missed.
        RaycastHit first;
        pretest();
        ASSERT_EQ(Physics::FirstLinecast(c.start, ends, first, c.mask, c.triggers), firstAlone);
        if (firstAlone >= 0) ExpectSameHit(first, alone[size_t(firstAlone)]);
    }
    // The table reached every kind of collider, the trigger and both ties' winners.
    for (const char* name : {"floor", "wallNorth", "wallWest", "rotated", "ball", "hider", "door",
                             "tieFirst", "tieFirstBig"})
        EXPECT_TRUE(seen.count(name)) << name;
    // Straight at a pair, after a pre-test: both boxes are met at once.
    Physics::CheckSphere({0, 1, 0}, 7);
    RaycastHit straight[2];
    const Vec3 atTies[2] = {{0, 1, -6}, {6, 1, 0}};
    ASSERT_EQ(Physics::Linecasts({0, 1, 0}, atTies, straight), 2);
    EXPECT_EQ(straight[0].collider->Name(), "tieFirst");
    EXPECT_EQ(straight[1].collider->Name(), "tieFirstBig");
}

TEST_F(Fan, AMissLeavesAnEmptyHitAndNoRayNoCall) {
    Box("wall", {0, 1, 4}, {6, 2, 0.5f});
    RaycastHit hits[3];
    hits[1].distance = 9;  // left over from an earlier fan
    const Vec3 ends[3] = {{0, 1, 8}, {0, 1, -8}, {0, 1, 0}};
    EXPECT_EQ(Physics::Linecasts({0, 1, 0}, ends, hits), 1);
    EXPECT_EQ(hits[0].collider->Name(), "wall");
    EXPECT_EQ(hits[1].collider, nullptr);
    EXPECT_EQ(hits[1].distance, 0);
    EXPECT_EQ(hits[2].collider, nullptr);
    // Fewer hits than ends: only as many rays as there is room for.
    EXPECT_EQ(Physics::Linecasts({0, 1, 0}, ends, std::span(hits, 0)), 0);
    RaycastHit kept;
    kept.distance = 5;
    EXPECT_EQ(Physics::FirstLinecast({0, 1, 0}, std::span(ends + 1, 2), kept), -1);
    EXPECT_EQ(kept.distance, 5);  // as a lone Linecast that misses leaves it
    EXPECT_EQ(Physics::FirstLinecast({0, 1, 0}, {}, kept), -1);
}

}  // namespace
}  // namespace PhysicsTest
