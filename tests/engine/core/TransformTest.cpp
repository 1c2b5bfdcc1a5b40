#include <gtest/gtest.h>

#include <cstring>

#include "core/ChangedTransforms.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "support/AllocationCounter.h"

using namespace Engine;

namespace {
class TransformTest : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct HeadingCase {
    float heading;
    Vec3 forward;
    Vec3 right;
};
void PrintTo(const HeadingCase& c, std::ostream* os) {
    *os << "heading " << c.heading;
}

class HeadingTest : public TransformTest, public ::testing::WithParamInterface<HeadingCase> {};
}  // namespace

TEST_P(HeadingTest, ForwardAndRightFollowTheHeadingClockwiseFromAbove) {
    const auto& c = GetParam();
    Transform& t = GameObject::Create("unit")->GetTransform();
    t.SetLocalEulerAngles({0, c.heading, 0});
    ExpectNear(t.Forward(), c.forward);
    ExpectNear(t.Right(), c.right);
    EXPECT_NEAR(t.LocalEulerAngles().y, c.heading, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Headings, HeadingTest,
                         ::testing::Values(HeadingCase{0, {0, 0, 1}, {1, 0, 0}},
                                           HeadingCase{90, {1, 0, 0}, {0, 0, -1}},
                                           HeadingCase{180, {0, 0, -1}, {-1, 0, 0}},
                                           HeadingCase{270, {-1, 0, 0}, {0, 0, 1}}));

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    struct {
        Vec3 in, out;
    } cases[] = {{{0, -90, 0}, {0, 270, 0}},
                 {{0, 450, 0}, {0, 90, 0}},
                 {{10, 20, 30}, {10, 20, 30}},
                 {{-10, 0, 0}, {350, 0, 0}},
                 {{30, 200, 340}, {30, 200, 340}}};
    for (auto& c : cases) {
        Vec3 e = Quaternion::Euler(c.in).EulerAngles();
        ExpectNear(e, c.out, 2e-3f);
        // Round trip: the read-back angles describe the same rotation.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), Quaternion::Euler(c.in)), 0.01f);
    }
}

// Angles of +0 skip their factor; the rotation is the same to the bit as the full product,
// signed zeros included (-0 takes the full path).
TEST_F(TransformTest, EulerWithZeroAnglesIsTheFullProductBitForBit) {
    const auto full = [](Vec3 d) {
        return Quaternion::AngleAxis(d.y, {0, 1, 0}) * Quaternion::AngleAxis(d.x, {1, 0, 0}) *
               Quaternion::AngleAxis(d.z, {0, 0, 1});
    };
    const Vec3 cases[] = {{0, 0, 0},      {0, 37.5f, 0},  {0, -123.25f, 0},     {0, 271, 0},
                          {-0.0f, 90, 0}, {0, 90, -0.0f}, {12, 0, 0},           {0, 0, -45},
                          {10, 0, 30},    {0, -0.0f, 0},  {-0.0f, -0.0f, -0.0f}};
    for (const Vec3& d : cases) {
        const Quaternion a = Quaternion::Euler(d), b = full(d);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << d.x << " " << d.y << " " << d.z;
    }
}

TEST_F(TransformTest, EulerOrderIsZThenXThenY) {
    // z roll first, then x pitch, then y yaw: yaw(90) * pitch(90) applied to +x after roll(90).
    Quaternion q = Quaternion::Euler(90, 90, 90);
    Quaternion composed =
        Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 0, 90);
    ExpectNear(q * Vec3{1, 0, 0}, composed * Vec3{1, 0, 0});
    ExpectNear(q * Vec3{0, 0, 1}, composed * Vec3{0, 0, 1});
}

TEST_F(TransformTest, RotatedScaledParentConvertsPointsBothWays) {
    GameObject* parent = GameObject::Create("parent");
    Transform& p = parent->GetTransform();
    p.SetPosition({10, 0, 5});
    p.SetLocalEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", p);
    Transform& c = child->GetTransform();
    c.SetLocalPosition({0, 0, 1});
    // Local +z of a parent facing +x, scaled 2: two metres along +x.
    ExpectNear(c.Position(), {12, 0, 5});
    ExpectNear(p.TransformPoint({1, 0, 0}), {10, 0, 3});
    ExpectNear(p.InverseTransformPoint({12, 0, 5}), {0, 0, 1});
    ExpectNear(c.Forward(), {1, 0, 0});
    ExpectNear(c.LossyScale(), {2, 2, 2});

    // World pose survives reparenting to the root.
    c.SetParent(nullptr);
    ExpectNear(c.Position(), {12, 0, 5});
    ExpectNear(c.LocalScale(), {2, 2, 2});
    ExpectNear(c.Forward(), {1, 0, 0});
}

TEST_F(TransformTest, WorldVersionGrowsWhenAnAncestorMoves) {
    Transform& p = GameObject::Create("p")->GetTransform();
    Transform& c = GameObject::Create("c", p)->GetTransform();
    uint64_t before = c.WorldVersion();
    p.SetPosition({1, 0, 0});
    EXPECT_GT(c.WorldVersion(), before);
    ExpectNear(c.Position(), {1, 0, 0});
}

TEST_F(TransformTest, SiblingIndexOrdersChildrenAndRoots) {
    Transform& p = GameObject::Create("p")->GetTransform();
    Transform& a = GameObject::Create("a", p)->GetTransform();
    Transform& b = GameObject::Create("b", p)->GetTransform();
    Transform& c = GameObject::Create("c", p)->GetTransform();
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    c.SetSiblingIndex(0);
    EXPECT_EQ(p.GetChild(0), &c);
    EXPECT_EQ(p.GetChild(1), &a);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_EQ(p.Find("b"), &b);
    EXPECT_EQ(p.Find("missing"), nullptr);
    EXPECT_EQ(p.GetSiblingIndex(), 0);
    // A pool asks every time it hands an instance out.
    const TestSupport::AllocationScope scope;
    EXPECT_EQ(c.GetSiblingIndex() + p.GetSiblingIndex(), 0);
    EXPECT_EQ(scope.Count(), 0u) << "reading a sibling index copies no list";
}

// A move keeps the world axes (only a turn or a scale changes them) and lands a child
// exactly where the parent's matrix times the child's own puts it.
TEST_F(TransformTest, MovesKeepTheAxesAndPlaceChildrenExactly) {
    Transform& p = GameObject::Create("p")->GetTransform();
    Transform& c = GameObject::Create("c", p)->GetTransform();
    p.SetLocalEulerAngles({10, 30, 0});
    p.SetLocalScale({2, 1, 3});
    c.SetLocalPosition({1, 2, 3});
    c.SetLocalEulerAngles({0, 45, 20});
    const auto expectComposed = [&] {
        const Vec3 position = c.Position();  // read first: before the axes are made
        const Matrix4x4 expected =
            p.LocalToWorld() * Matrix4x4::TRS(c.LocalPosition(), c.LocalRotation(), c.LocalScale());
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_EQ(c.LocalToWorld().m[col][row], expected.m[col][row]) << col << row;
        EXPECT_EQ(position, (Vec3{expected.m[3][0], expected.m[3][1], expected.m[3][2]}));
    };
    expectComposed();
    const uint64_t parentBasis = p.BasisVersion(), childBasis = c.BasisVersion();
    for (Vec3 at : {Vec3{5, 0, 1}, Vec3{-2, 7, 0.5f}}) {
        p.SetPosition(at);
        c.SetLocalPosition(at * 0.5f);
        expectComposed();
    }
    EXPECT_EQ(p.BasisVersion(), parentBasis);
    EXPECT_EQ(c.BasisVersion(), childBasis);
    p.SetLocalScale({1, 1, 1});
    EXPECT_GT(c.BasisVersion(), childBasis);
    expectComposed();
    // A turn of its own leaves the position; the parent's turn carries it round.
    c.SetLocalEulerAngles({30, 0, 0});
    expectComposed();
    p.SetLocalEulerAngles({0, 90, 0});
    expectComposed();
    // Out from under a group that leaves the world as it is, and back.
    Transform& group = GameObject::Create("group")->GetTransform();
    p.SetParent(&group);
    group.SetPosition({1, 0, 0});
    ExpectNear(p.Position(), {-1, 7, 0.5f});
    group.SetPosition({0, 0, 0});
    ExpectNear(p.Position(), {-2, 7, 0.5f});
    expectComposed();
}

// A parent that leaves the world as it is, moved and asked only its position, no longer
// leaves it so: its children are placed by it and moved through its inverse.
TEST_F(TransformTest, AParentMovedFromTheOriginPlacesItsChildrenAfterAPositionRead) {
    Transform& p = GameObject::Create("p")->GetTransform();
    Transform& c = GameObject::Create("c", p)->GetTransform();
    c.SetLocalPosition({1, 0, 0});
    ExpectNear(c.Position(), {1, 0, 0});  // under a parent with the identity matrix
    p.SetPosition({5, 0, 2});
    ExpectNear(p.Position(), {5, 0, 2});
    ExpectNear(c.Position(), {6, 0, 2});
    c.SetPosition({0, 0, 0});
    ExpectNear(c.LocalPosition(), {-5, 0, -2});
    ExpectNear(c.Position(), {0, 0, 0});
}

// A move under a grouping parent at the identity (a unit under its level's units) is written
// at once; its children follow it, and it follows the group once the group moves.
TEST_F(TransformTest, AMoveUnderAGroupAtTheIdentityCarriesChildrenAndFollowsTheGroup) {
    Transform& group = GameObject::Create("group")->GetTransform();
    Transform& unit = GameObject::Create("unit", group)->GetTransform();
    Transform& model = GameObject::Create("model", unit)->GetTransform();
    model.SetLocalPosition({0, 1, 0});
    const auto expectPlaced = [](const Transform& t) {
        const Matrix4x4 parent =
            t.Parent() ? t.Parent()->LocalToWorld() : Matrix4x4::TRS({}, {}, {1, 1, 1});
        const Matrix4x4 expected =
            parent * Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(t.LocalToWorld().m[3][row], expected.m[3][row]) << t.Name() << row;
    };
    ExpectNear(model.Position(), {0, 1, 0});
    uint64_t seen = model.WorldVersion();
    for (Vec3 at : {Vec3{3, 0, 4}, Vec3{3.5f, 0, 4.25f}}) {
        unit.SetPosition(at);
        EXPECT_GT(model.WorldVersion(), seen);
        seen = model.WorldVersion();
        EXPECT_EQ(unit.Position(), at);
        ExpectNear(model.Position(), at + Vec3{0, 1, 0});
    }
    group.SetPosition({10, 0, 0});
    ExpectNear(unit.Position(), {13.5f, 0, 4.25f});
    ExpectNear(model.Position(), {13.5f, 1, 4.25f});
    // Under a group away from the origin, a world position goes through the group's inverse.
    unit.SetPosition({1, 0, 1});
    ExpectNear(unit.LocalPosition(), {-9, 0, 1});
    ExpectNear(model.Position(), {1, 1, 1});
    group.SetLocalEulerAngles({0, 90, 0});
    for (const Transform* t : {&group, &unit, &model})
        expectPlaced(*t);
}

// A child with no turn or scale of its own takes its parent's matrix by a shorter road; it
// must land on the full product's bits, signs of zero included.
TEST_F(TransformTest, AChildThatOnlyMovesHasTheFullProductsBits) {
    struct Case {
        Vec3 parentAt;
        Quaternion parentTurn;
        Vec3 parentScale, childAt;
    };
    const Case cases[] = {
        {{1, 2, 3}, Quaternion::Euler(0, 180, 0), {1, 1, 1}, {0, 0, 0}},
        {{-4, 0, 0.5f}, Quaternion::Euler(90, 0, 0), {2, 1, 3}, {-0.0f, 1, -0.0f}},
        {{0, 0, 0}, Quaternion::Euler(10, 30, 45), {-1, 2, 0.5f}, {0.25f, -7, 3}},
        {{1e6f, -3, 2}, Quaternion::Euler(0, -90, 180), {1, 1, 1}, {1e-7f, 0, -2}},
        {{0, 0, 0}, {}, {0, 1, 1}, {3, 0, 0}},  // a collapsed axis
        // Zeros of either sign in the parent's matrix and in the child's position.
        {{0, 1, 0}, {-0.0f, 0, 0, 1}, {1, 1, 1}, {2, 0, 0}},
        {{-0.0f, 5, -0.0f}, {}, {1, 1, 1}, {-0.0f, -0.0f, -0.0f}},
    };
    for (const Case& k : cases) {
        Transform& p = GameObject::Create("p")->GetTransform();
        Transform& c = GameObject::Create("c", p)->GetTransform();
        p.SetPosition(k.parentAt);
        p.SetLocalRotation(k.parentTurn);
        p.SetLocalScale(k.parentScale);
        c.SetLocalPosition(k.childAt);
        const Matrix4x4 expected = p.LocalToWorld() * Matrix4x4::TRS(k.childAt, {}, {1, 1, 1});
        EXPECT_EQ(std::memcmp(&c.LocalToWorld(), &expected, sizeof expected), 0) << &k - cases;
    }
}

// Repeated turns are only counted until something reads the rotation: whatever reads it, and
// whenever, it finds the products made one turn at a time, to the bit.
TEST_F(TransformTest, CountedSpinsLandOnTheTurnsMadeOneByOne) {
    const auto same = [](const auto& a, const auto& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    const Quaternion start = Quaternion::Euler(3, 40, -7);
    const Vec3 a{1, 1, 1}, b{0, -2.5f, 0.75f};
    // Runs of Rotate by one set of angles, each run followed by a read of the given kind.
    enum Read { kLocal, kWorld, kMatrix, kChildWorld, kNone };
    struct Run {
        Vec3 turn;
        int times;
        Read read;
    };
    const std::vector<std::vector<Run>> cases = {
        {{a, 5, kLocal}},
        {{a, 3, kMatrix}, {a, 2, kWorld}},
        {{a, 4, kChildWorld}, {a, 1, kLocal}},
        {{a, 3, kNone}, {b, 2, kLocal}},  // new angles take the counted turns first
        {{a, 2, kWorld}, {b, 3, kNone}, {a, 1, kMatrix}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Transform& p = GameObject::Create("p")->GetTransform();
        p.SetPosition({2, 0, -1});
        Transform& t = GameObject::Create("t", p)->GetTransform();
        Transform& c = GameObject::Create("c", t)->GetTransform();
        t.SetLocalRotation(start);
        c.SetLocalPosition({0, 1, 0.5f});
        Quaternion expected = t.LocalRotation();
        for (const Run& run : cases[i]) {
            const Quaternion turn = Quaternion::Euler(run.turn);
            for (int k = 0; k < run.times; ++k) {
                const uint64_t world = c.WorldVersion(), basis = t.BasisVersion();
                t.Rotate(run.turn);
                expected = (expected * turn).Normalized();
                EXPECT_GT(c.WorldVersion(), world);
                EXPECT_GT(t.BasisVersion(), basis);
            }
            const Quaternion world = (p.Rotation() * expected).Normalized();
            switch (run.read) {
                case kLocal:
                    EXPECT_TRUE(same(t.LocalRotation(), expected)) << i;
                    break;
                case kWorld:
                    EXPECT_TRUE(same(t.Rotation(), world)) << i;
                    break;
                case kMatrix: {
                    const Matrix4x4 m = p.LocalToWorld() * Matrix4x4::TRS({}, expected, {1, 1, 1});
                    EXPECT_TRUE(same(t.LocalToWorld(), m)) << i;
                    break;
                }
                case kChildWorld:
                    EXPECT_TRUE(same(c.Rotation(), (world * Quaternion{}).Normalized())) << i;
                    break;
                case kNone:
                    break;
            }
        }
        EXPECT_TRUE(same(t.LocalRotation(), expected)) << i;
    }
}

// A rotation set, or a new parent taken, after counted turns: the set rotation stands alone,
// and the new parent keeps the world rotation the turns made.
TEST_F(TransformTest, CountedSpinsGiveWayToASetRotationAndSurviveANewParent) {
    Transform& t = GameObject::Create("t")->GetTransform();
    for (int k = 0; k < 3; ++k)
        t.Rotate({0, 10, 0});
    const Quaternion set = Quaternion::Euler(0, 5, 0);
    t.SetLocalRotation(set);
    const Quaternion read = t.LocalRotation();
    EXPECT_EQ(std::memcmp(&read, &set, sizeof set), 0);
    for (int k = 0; k < 9; ++k)
        t.Rotate({0, 10, 0});
    Transform& p = GameObject::Create("p")->GetTransform();
    p.SetLocalEulerAngles({0, 90, 0});
    t.SetParent(&p);
    EXPECT_NEAR(t.EulerAngles().y, 95, 1e-3f);
    EXPECT_NEAR(t.LocalEulerAngles().y, 5, 1e-3f);
}

// A mark already made and not yet looked at is not made again: whatever looked between two
// changes of a parent (a version, a pose, a take from the changed list, a child added), the
// second change reaches it too.
TEST_F(TransformTest, ASecondChangeReachesWhatLookedAfterTheFirst) {
    enum Look { kVersion, kPosition, kRotation, kInverse, kTake, kNewChild };
    for (Look look : {kVersion, kPosition, kRotation, kInverse, kTake, kNewChild}) {
        for (bool turn : {false, true}) {
            SCOPED_TRACE(testing::Message() << "look " << int(look) << (turn ? " turn" : " move"));
            Transform& p = GameObject::Create("p")->GetTransform();
            Transform& c = GameObject::Create("c", p)->GetTransform();
            Transform& g = GameObject::Create("g", c)->GetTransform();
            c.SetLocalPosition({0, 0, 1});
            g.SetLocalPosition({0, 1, 0});
            ChangedTransforms::Watch(g);
            ChangedTransforms::Take([](Transform&) {});
            p.SetPosition({1, 0, 0});
            p.SetPosition({1, 0, 0});  // the walk down passes over marks not yet looked at
            Transform* target = &g;
            uint64_t version = 0;
            switch (look) {
                case kVersion:
                    version = g.WorldVersion();
                    break;
                case kPosition:
                    g.Position();
                    break;
                case kRotation:
                    g.Rotation();
                    break;
                case kInverse:
                    g.WorldToLocal();
                    break;
                case kTake:
                    ChangedTransforms::Take([](Transform&) {});
                    break;
                case kNewChild:
                    target = &GameObject::Create("n", c)->GetTransform();
                    target->Position();
                    break;
            }
            if (turn)
                p.SetLocalEulerAngles({0, 90, 0});
            else
                p.SetPosition({3, 0, 0});
            const Vec3 up{0, target == &g ? 1.0f : 0.0f, 0};
            ExpectNear(target->Position(), (turn ? Vec3{2, 0, 0} : Vec3{3, 0, 1}) + up);
            ExpectNear(target->Forward(), turn ? Vec3{1, 0, 0} : Vec3{0, 0, 1});
            if (look == kVersion) EXPECT_GT(g.WorldVersion(), version);
            if (look == kTake) {
                bool listed = false;
                ChangedTransforms::Take([&](Transform& t) { listed = listed || &t == &g; });
                EXPECT_TRUE(listed);
            }
            ChangedTransforms::Unwatch(g);
            GameObject::DestroyImmediate(&p.GetGameObject());
        }
    }
}
