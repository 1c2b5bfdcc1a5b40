// The UI overlay, checked on pixels inside and around known rectangles.

#include <gtest/gtest.h>

#include <algorithm>

#include "SceneKit.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"

namespace WindowTests {
namespace {

class UiRender : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        AddCamera({0, 10, -10}, {45, 0, 0});  // no floor: the backdrop is the background
        canvas_ = &AddCanvas();
    }
    Transform& root() { return canvas_->GetTransform(); }
    ui::Image& AddImage(float x, float y, float w, float h, ui::SpriteKind sprite, Color color) {
        GameObject& go = AddUi(root(), "Image", x, y, w, h);
        auto* image = go.AddComponent<ui::Image>();
        image->SetSprite(sprite);
        image->SetColor(color);
        return *image;
    }
    ui::Text& AddLabel(Transform& parent, float x, float y, float w, float h, const char* text) {
        GameObject& go = AddUi(parent, "Label", x, y, w, h);
        auto* label = go.AddComponent<ui::Text>();
        label->SetText(text);
        label->SetFontSize(40);
        label->SetColor(Color::White());
        return *label;
    }
    // Pixels in a screen rectangle that differ from the background.
    static int Ink(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Distance(Window::ReadPixel(x, y), kBackground) > 0.15f;
        return n;
    }
    ui::Canvas* canvas_ = nullptr;
};

// The canvas' reference resolution equals the window here: reference pixels are pixels.
TEST_F(UiRender, ImageFillsItsRectWithItsColour) {
    AddImage(100, 200, 200, 100, ui::SpriteKind::Rect, Color{0, 1, 0, 1});
    Frames();
    EXPECT_LT(Distance(Window::ReadPixel(200, 250), {0, 1, 0, 1}), 0.02f);
    EXPECT_LT(Distance(Window::ReadPixel(103, 203), {0, 1, 0, 1}), 0.02f);
    EXPECT_LT(Distance(Window::ReadPixel(95, 250), kBackground), 0.02f);
    EXPECT_LT(Distance(Window::ReadPixel(200, 305), kBackground), 0.02f);
}

// A button shows its colour in its rect; pressed it is darker, disabled it is greyer and
// fainter, as its tint asks.
TEST_F(UiRender, ButtonLooksNormalPressedAndDisabled) {
    ui::Image& image =
        AddImage(120, 400, 300, 120, ui::SpriteKind::RoundedRect, Color::Hex(0x2e9cf0));
    auto* button = image.GetGameObject().AddComponent<ui::Button>();
    AddLabel(image.GetTransform(), 0, 0, 300, 120, "Play");
    Frames();
    const Color normal = Window::ReadPixel(150, 470);
    EXPECT_LT(Distance(normal, Color::Hex(0x2e9cf0)), 0.12f);
    EXPECT_GT(Ink(120, 400, 420, 520), 300 * 120 * 9 / 10);

    // Hold the left button down on it.
    ui::EventSystem::Current();
    InputFeed::MouseMove({270, 460});
    InputFeed::MouseButton(0, true);
    Frames();
    ASSERT_TRUE(button->IsPressed());
    const Color pressed = Window::ReadPixel(150, 470);
    EXPECT_LT(pressed.b, normal.b - 0.1f);
    InputFeed::MouseButton(0, false);
    Frames();

    button->SetInteractable(false);
    Frames();
    const Color disabled = Window::ReadPixel(150, 470);
    EXPECT_LT(Saturation(disabled), Saturation(normal) * 0.6f);
}

struct AlignCase {
    const char* name;
    ui::TextAnchor anchor;
    int expectLeft;  // -1 ink mostly in the left third, 0 centre, 1 right third
    int expectTop;   // -1 bottom half, 1 top half, 0 both
};
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.name;
}

class TextAlignment : public UiRender, public ::testing::WithParamInterface<AlignCase> {};

// A label puts ink inside its box, where its alignment says.
TEST_P(TextAlignment, InkLiesInsideTheBoxWhereAligned) {
    const AlignCase& c = GetParam();
    ui::Text& label = AddLabel(root(), 60, 300, 420, 200, "Level 1");
    label.SetAlignment(c.anchor);
    label.SetColor(Color{1, 1, 0.2f, 1});
    Frames();
    const int inside = Ink(60, 300, 480, 500);
    EXPECT_GT(inside, 400);
    EXPECT_EQ(Ink(0, 0, 540, 290) + Ink(0, 510, 540, 960), 0) << "no ink outside the box";
    const int left = Ink(60, 300, 200, 500), centre = Ink(200, 300, 340, 500),
              right = Ink(340, 300, 480, 500);
    const int thirds[3] = {left, centre, right};
    EXPECT_EQ(std::max_element(thirds, thirds + 3) - thirds, c.expectLeft + 1);
    const int top = Ink(60, 400, 480, 500), bottom = Ink(60, 300, 480, 400);
    if (c.expectTop > 0) {
        EXPECT_EQ(bottom, 0);
    } else if (c.expectTop < 0) {
        EXPECT_EQ(top, 0);
    } else {
        EXPECT_TRUE(top > 0 && bottom > 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, TextAlignment,
    ::testing::Values(AlignCase{"UpperLeft", ui::TextAnchor::UpperLeft, -1, 1},
                      AlignCase{"MiddleCenter", ui::TextAnchor::MiddleCenter, 0, 0},
                      AlignCase{"LowerRight", ui::TextAnchor::LowerRight, 1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRender, TextFollowsItsColourAlphaAndContent) {
    ui::Text& label = AddLabel(root(), 60, 300, 420, 200, "0:45");
    label.SetColor(Color{1, 0, 0, 1});
    Frames();
    int red = 0;
    for (int y = 300; y < 500; ++y)
        for (int x = 60; x < 480; ++x) {
            const Color c = Window::ReadPixel(x, y);
            red += c.r > 0.8f && c.g < 0.2f;
        }
    EXPECT_GT(red, 200);
    label.SetAlpha(0);
    Frames();
    EXPECT_EQ(Ink(60, 300, 480, 500), 0);
    label.SetAlpha(1);
    label.SetText("");
    Frames();
    EXPECT_EQ(Ink(60, 300, 480, 500), 0);
}

// A label that is not rewritten keeps its picture after the glyph atlas has filled up with
// other text and started over: its glyphs are looked up again in the new atlas.
TEST_F(UiRender, UnchangedTextSurvivesTheGlyphAtlasStartingOver) {
    AddLabel(root(), 40, 820, 300, 100, "Level 7");
    Frames();
    auto picture = [] {
        std::vector<Color> pixels;
        for (int y = 820; y < 920; ++y)
            for (int x = 40; x < 340; ++x)
                pixels.push_back(Window::ReadPixel(x, y));
        return pixels;
    };
    const std::vector<Color> before = picture();
    // Big glyphs in ever new sizes: far more than one atlas holds.
    ui::Text& filler = AddLabel(root(), 0, 0, 540, 800, "");
    filler.SetWrapLines(true);
    for (int size = 90; size <= 200; size += 10) {
        filler.SetFontSize(size);
        filler.SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789");
        Frames();
    }
    filler.GetGameObject().SetActive(false);
    Frames();
    const std::vector<Color> after = picture();
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += Distance(before[i], after[i]) > 0.1f;
    EXPECT_GT(Ink(40, 820, 340, 920), 300);
    EXPECT_EQ(changed, 0);
}

// Long text wraps inside a narrow box instead of running out of it.
TEST_F(UiRender, WrappedTextStaysInsideANarrowBox) {
    ui::Text& label = AddLabel(root(), 170, 200, 200, 500, "Only one hider left to find");
    label.SetWrapLines(true);
    Frames();
    EXPECT_GT(Ink(170, 200, 370, 700), 500);
    EXPECT_EQ(Ink(0, 200, 165, 700) + Ink(375, 200, 540, 700), 0);
}

struct FillCase {
    const char* name;
    ui::FillMethod method;
    int origin;
    // Probe points (fractions of the rect) that must be filled and empty at amount 0.5.
    Vec2 filled, empty;
};
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageFill : public UiRender, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, HalfAmountDrawsHalfFromTheOrigin) {
    const FillCase& c = GetParam();
    ui::Image& image = AddImage(70, 280, 400, 400, ui::SpriteKind::Rect, Color{1, 0.5f, 0, 1});
    image.SetType(ui::ImageType::Filled);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillAmount(0.5f);
    Frames();
    auto at = [](Vec2 f) { return Window::ReadPixel(int(70 + 400 * f.x), int(280 + 400 * f.y)); };
    EXPECT_LT(Distance(at(c.filled), {1, 0.5f, 0, 1}), 0.05f);
    EXPECT_LT(Distance(at(c.empty), kBackground), 0.05f);
    image.SetFillAmount(0);
    Frames();
    EXPECT_LT(Distance(at(c.filled), kBackground), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFill,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", ui::FillMethod::Horizontal, 0, {0.2f, 0.5f}, {0.8f, 0.5f}},
        FillCase{"HorizontalFromRight", ui::FillMethod::Horizontal, 1, {0.8f, 0.5f}, {0.2f, 0.5f}},
        FillCase{"VerticalFromBottom", ui::FillMethod::Vertical, 0, {0.5f, 0.2f}, {0.5f, 0.8f}},
        // From the top, clockwise: the right half is drawn first.
        FillCase{"RadialFromTop", ui::FillMethod::Radial360, 2, {0.8f, 0.5f}, {0.2f, 0.5f}},
        FillCase{"RadialFromBottom", ui::FillMethod::Radial360, 0, {0.2f, 0.5f}, {0.8f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The canvas scales its reference pixels with the window: a twice larger window draws the
// same element twice as large.
TEST_F(UiRender, OverlayScalesWithTheWindow) {
    AddImage(100, 200, 100, 100, ui::SpriteKind::Rect, Color{0, 1, 0, 1});
    Window::SetSize(1080, 1920);
    Frames();
    ASSERT_EQ(Window::Width(), 1080);
    ASSERT_EQ(Screen::width(), 1080);
    EXPECT_LT(Distance(Window::ReadPixel(390, 590), {0, 1, 0, 1}), 0.02f);
    EXPECT_LT(Distance(Window::ReadPixel(210, 410), {0, 1, 0, 1}), 0.02f);
    EXPECT_LT(Distance(Window::ReadPixel(410, 590), kBackground), 0.02f);
    Window::SetSize(540, 960);
}

// Every procedural sprite draws something of its colour inside its rect and nothing
// around it.
TEST_F(UiRender, EverySpriteDrawsInsideItsRect) {
    const ui::SpriteKind kinds[] = {
        ui::SpriteKind::Rect, ui::SpriteKind::RoundedRect, ui::SpriteKind::Circle,
        ui::SpriteKind::Ring, ui::SpriteKind::Arrow,       ui::SpriteKind::Coin,
        ui::SpriteKind::Lock, ui::SpriteKind::Cage,        ui::SpriteKind::Person,
        ui::SpriteKind::Star, ui::SpriteKind::Home,        ui::SpriteKind::Restart,
        ui::SpriteKind::Clock};
    int i = 0;
    for (ui::SpriteKind kind : kinds) {
        const float x = 20 + (i % 4) * 130.0f, y = 100 + (i / 4) * 200.0f;
        AddImage(x, y, 100, 100, kind, Color{1, 1, 1, 1});
        ++i;
    }
    Frames();
    for (int k = 0; k < i; ++k) {
        const int x = 20 + (k % 4) * 130, y = 100 + (k / 4) * 200;
        EXPECT_GT(Ink(x, y, x + 100, y + 100), 600) << "sprite " << k;
        EXPECT_EQ(Ink(x, y + 115, x + 100, y + 180), 0) << "sprite " << k << " spills";
    }
}

}  // namespace
}  // namespace WindowTests
