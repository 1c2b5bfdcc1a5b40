/*
 * Checks the screen rectangles that UI layouts produce, first for single elements and then as the
 * parent, the screen size, the canvas scale or the transform changes. A layout lists the lower
 * anchor, upper anchor, pivot, anchored position and size delta. The size is the anchored share of
 * the parent plus the delta, and the pivot is placed at the anchor point plus the position.
 * Rectangles are x, y, width and height from the lower-left corner, with y growing upwards.
 */
#include <string>

#include "UiFixture.h"
#include "engine/Time.h"

using namespace UiTest;

struct RectCase {
    std::string name;
    Layout layout;
    Rect expected;  // screen pixels at 540 × 960
};
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.name;
}

// TEST_P needs a fixture that carries a parameter; the other tests here use UiFixture directly.
class UIRectScreenRects : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(UIRectScreenRects, FollowAnchorsAndPivots) {
    GameObject* go = Element("E", GetParam().layout);
    ExpectRect(R(go).ScreenRect(), GetParam().expected, "screen rect");
}

// In StretchWithMargins the width is 540 - 40 = 500 and the height 960 - 100 = 860, which leaves
// margins of 20 and 50. In TopBar the pivot is on the top edge at 960 - 10 = 950, so a height of
// 120 puts the bottom at 830.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIRectScreenRects,
    ::testing::Values(
        RectCase{"CentredPoint", {}, {220, 430, 100, 100}},
        RectCase{"PivotLowerLeftAtCentre",
                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {}, {100, 50}},
                 {270, 480, 100, 50}},
        RectCase{
            "TopRightCorner", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {80, 40}}, {450, 900, 80, 40}},
        RectCase{
            "BottomLeftOffset", {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {60, 60}}, {30, 40, 60, 60}},
        RectCase{"StretchWithMargins",
                 {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -100}},
                 {20, 50, 500, 860}},
        RectCase{"TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 120}}, {0, 830, 540, 120}}),
    [](const auto& info) { return info.param.name; });

TEST_F(UiFixture, ChildrenLayOutInsideTheirParentRect) {
    GameObject* panel = Element("Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 400}});
    GameObject* button =
        Element("Button", panel->GetTransform(), {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {80, 40}});
    GameObject* fill =
        Element("Fill", panel->GetTransform(), {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    // The panel covers x 100..400, so the button's right edge is at 400 - 10 = 390 and its left
    // edge at 310. The fill takes half of 300, which is 150.
    ExpectRect(R(button).ScreenRect(), {310, 210, 80, 40}, "button");
    ExpectRect(R(fill).ScreenRect(), {100, 200, 150, 400}, "left half");
    // Growing the parent moves the right-anchored child and widens the stretched one.
    R(panel).SetSizeDelta({400, 400});
    // No frame or layout pass runs after the resize, so ScreenRect has to reflect the new parent
    // size at once.
    ExpectRect(R(button).ScreenRect(), {410, 210, 80, 40}, "button after resize");
    ExpectRect(R(fill).ScreenRect(), {100, 200, 200, 400}, "fill after resize");
}

TEST_F(UiFixture, CanvasScalesWithTheScreenAndAnchorsFollowIt) {
    GameObject* corner = Element("Corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}});
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    EXPECT_FLOAT_EQ(canvas->Size().x, 540);
    ExpectRect(R(corner).ScreenRect(), {860, 1800, 200, 100}, "doubled");

    // A wider window: match 0.5 blends width (x2) and height (x1) to sqrt(2).
    Screen::SetSize(1080, 960);
    // The blend multiplies powers of the two ratios, 2^0.5 × 1^0.5; a plain average would give
    // 1.5. In canvas units the element starts 10 + 100 from the right edge and 10 + 50 from the
    // top, hence the 110 and 60 below.
    float s = std::sqrt(2.0f);
    EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-5f);
    ExpectRect(R(corner).ScreenRect(), {1080 - 110 * s, 960 - 60 * s, 100 * s, 50 * s},
               "still in the corner");

    // At match 1 only the height counts, and 960 / 960 gives 1.
    canvas->SetMatchWidthOrHeight(1);
    EXPECT_NEAR(canvas->ScaleFactor(), 1, 1e-6f);
    canvas->SetScaleMode(ScaleMode::ConstantPixelSize);
    // In this mode the factor is the number set here, whatever the screen size.
    canvas->SetConstantScale(3);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 3);
}

TEST_F(UiFixture, WorldPositionIsTheScreenPointAndTransformMovesAreKept) {
    GameObject* dot = Element("Dot", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 50}, {20, 20}});
    Screen::SetSize(1080, 1920);
    canvas->UpdateLayout();
    Vec3 p = dot->GetTransform().Position();
    // The canvas is scaled by 2, so the anchored position of 50 lands on pixel 100.
    EXPECT_NEAR(p.x, 100, 1e-3f);
    EXPECT_NEAR(p.y, 100, 1e-3f);

    // A joystick puts its knob at a touch point through the transform.
    dot->GetTransform().SetPosition({300, 400, 0});
    // A move through the transform is converted back into canvas units: 300 / 2 = 150 and 400 / 2
    // = 200. Without that, the next layout pass would put the element back at its old place.
    EXPECT_NEAR(R(dot).AnchoredPosition().x, 150, 1e-3f);
    EXPECT_NEAR(R(dot).AnchoredPosition().y, 200, 1e-3f);
    ExpectRect(R(dot).ScreenRect(), {280, 380, 40, 40}, "around the touch point");
    // The layout pass keeps it there.
    canvas->UpdateLayout();
    EXPECT_NEAR(dot->GetTransform().Position().x, 300, 1e-3f);
}

TEST_F(UiFixture, ScaleAndRotationComeFromTheTransform) {
    GameObject* icon = Element("Icon", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {40, 20}});
    icon->GetTransform().SetLocalScale({2, 2, 1});
    ExpectRect(R(icon).ScreenRect(), {60, 80, 80, 40}, "scaled about the pivot");
    icon->GetTransform().SetLocalScale({1, 1, 1});
    icon->GetTransform().SetLocalEulerAngles({0, 0, 90});
    // After the turn the rectangle is the upright box around the corners, so width and height
    // swap: 40 × 20 becomes 20 × 40 around (100, 100).
    ExpectRect(R(icon).ScreenRect(), {90, 80, 20, 40}, "turned a quarter");
    Vec3 c[4];
    R(icon).GetWorldCorners(c);
    // Lower-left of the element (-20, -10) turns to (10, -20) around (100, 100).
    EXPECT_NEAR(c[0].x, 110, 1e-3f);
    EXPECT_NEAR(c[0].y, 80, 1e-3f);
    // The long side now runs upwards, reaching 20 from the centre, so 18 above is inside. Sideways
    // it reaches only 10, so 18 to the right is outside.
    EXPECT_TRUE(R(icon).ContainsScreenPoint({100, 118}));
    EXPECT_FALSE(R(icon).ContainsScreenPoint({118, 100})) << "outside once turned";
    // A scale of zero cannot be undone to map the point back into the element, so this case must
    // answer false even at the pivot.
    icon->GetTransform().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(R(icon).ContainsScreenPoint({100, 100})) << "scaled to nothing";
}

TEST_F(UiFixture, ChangingAnchorsKeepsTheAnchoredPosition) {
    GameObject* go = Element("E", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}});
    // The anchor moves from the lower-left to the upper-right corner of the screen while the
    // offset stays (10, 10): 540 + 10 = 550 and 960 + 10 = 970.
    R(go).SetAnchors({1, 1}, {1, 1});
    EXPECT_EQ(R(go).AnchoredPosition(), (Vec2{10, 10}));
    ExpectRect(R(go).ScreenRect(), {550, 970, 50, 50}, "moved with its anchor");
    R(go).SetSize({70, 30});
    EXPECT_EQ(R(go).Size(), (Vec2{70, 30}));
}

TEST_F(UiFixture, CloningKeepsTheLayout) {
    GameObject* row = Element("Row", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 100}});
    GameObject* copy = GameObject::Instantiate(*row, &canvasObject->GetTransform());
    ExpectRect(R(copy).ScreenRect(), R(row).ScreenRect(), "same place");
    // The anchors are compared as well, because other anchors with a fitting size could give the
    // same rectangle at this screen size.
    EXPECT_EQ(R(copy).AnchorMax(), (Vec2{1, 1}));
}
