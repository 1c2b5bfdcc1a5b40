/*
 * Feeds made-up touch and mouse input to a button and checks when a press becomes a click, how the
 * pressed look follows the pointer, and which graphic takes a press. Input goes in through
 * InputFeed and is acted on by the next Runtime::Step, so the placing of the steps decides what
 * shares a frame. The fixture's listener adds to `clicks`, which is not reset within a test, so
 * later checks compare running totals. The ClickEvent tests need no scene and check listener lists
 * that change while they are being called.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/AllocationCounter.h"

using namespace UiTest;

class ButtonFixture : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        LogConsole::SetEchoToStderr(false);
        LogConsole::Clear();
        // A 200 × 100 button centred at (270, 480): x 170..370, y 430..530.
        buttonObject =
            Element("BtnHide", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}});
        // The image is the graphic that a press on the button hits; the hit test works on
        // graphics.
        image = buttonObject->AddComponent<Image>();
        button = buttonObject->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        Runtime::Step();
    }
    // Press, move and release each get a frame of their own, so the button passes through its held
    // state before the finger lifts.
    void Tap(Vec2 down, Vec2 up) {
        InputFeed::TouchBegin(0, down);
        Runtime::Step();
        InputFeed::TouchMove(0, up);
        Runtime::Step();
        InputFeed::TouchEnd(0, up);
        Runtime::Step();
    }
    // The move and the release share a frame here, so the release has to be judged at `up`, not at
    // the point of the press.
    void Click(Vec2 down, Vec2 up) {
        InputFeed::MouseMove(down);
        InputFeed::MouseButton(0, true);
        Runtime::Step();
        InputFeed::MouseMove(up);
        InputFeed::MouseButton(0, false);
        Runtime::Step();
    }

    GameObject* buttonObject = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonFixture, PressAndReleaseInsideClicksOnce) {
    Tap({270, 480}, {300, 500});
    EXPECT_EQ(clicks, 1);
    // Both points lie just inside opposite corners of the 170..370 by 430..530 area: a click needs
    // press and release on the button, not at the same spot.
    Click({180, 440}, {360, 520});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFixture, ReleaseOutsideOrStartOutsideGivesNoClick) {
    Tap({270, 480}, {100, 100});
    // x = 400 lies beyond the right edge at 370, while the height still matches the button.
    Click({270, 480}, {400, 480});
    Tap({100, 100}, {270, 480});
    EXPECT_EQ(clicks, 0);
}

// Each way of switching the button off is tried alone, with the one before undone first. The last
// tap shows that the button works again, so the zero was not caused by something left switched
// off.
TEST_F(ButtonFixture, NotInteractableDisabledOrInactiveGivesNoClick) {
    button->SetInteractable(false);
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(button->CurrentTint(), button->Colors().disabled);
    button->SetInteractable(true);
    button->SetEnabled(false);
    Tap({270, 480}, {270, 480});
    button->SetEnabled(true);
    buttonObject->SetActive(false);
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 0);
    buttonObject->SetActive(true);
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1);
}

// The release lands where the press began, which would normally click. Losing interactability
// during the hold must cancel the press.
TEST_F(ButtonFixture, TurnedOffWhileHeldGivesNoClick) {
    InputFeed::TouchBegin(0, {270, 480});
    Runtime::Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->CurrentTint(), button->Colors().pressed);
    button->SetInteractable(false);
    InputFeed::TouchEnd(0, {270, 480});
    Runtime::Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonFixture, RemoveAllListenersSilencesTheButton) {
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 0);
}

namespace {
// Kept outside the fixture because the observer below captures nothing and so cannot reach a
// member.
int observed = 0;
}

// Of the three taps only the first counts: the second meets a button that is not interactable, and
// the third comes after the observer was removed.
TEST_F(ButtonFixture, TheClickObserverSeesEveryClickEvenWithoutListeners) {
    Button::SetClickObserver([](Button&) { ++observed; });
    observed = 0;
    button->onClick.RemoveAllListeners();
    Tap({270, 480}, {270, 480});
    button->SetInteractable(false);
    Tap({270, 480}, {270, 480});
    // The observer is set on the class, not on one button, so it would stay in place for later
    // tests if it were not cleared.
    Button::SetClickObserver(nullptr);
    button->SetInteractable(true);
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(observed, 1);
}

// Dragging off drops the pressed look but not the press itself: coming back restores the look, and
// releasing there still gives the one click.
TEST_F(ButtonFixture, PressedLookFollowsThePointer) {
    InputFeed::MouseMove({270, 480});
    InputFeed::MouseButton(0, true);
    Runtime::Step();
    EXPECT_TRUE(button->IsPressed());
    InputFeed::MouseMove({20, 20});
    Runtime::Step();
    EXPECT_FALSE(button->IsPressed()) << "dragged off";
    EXPECT_EQ(button->CurrentTint(), button->Colors().normal);
    InputFeed::MouseMove({271, 481});
    Runtime::Step();
    EXPECT_TRUE(button->IsPressed()) << "dragged back";
    InputFeed::MouseButton(0, false);
    Runtime::Step();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, TopMostGraphicTakesThePress) {
    // A later sibling is drawn over the button and blocks it where they overlap.
    GameObject* cover = Element("Cover", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {}, {200, 100}});
    // With its pivot at the left edge, the cover spans x 270..470 and hides the right half of the
    // button. The point at x = 300 is covered, the one at x = 200 is not.
    cover->AddComponent<Image>();
    Runtime::Step();
    Tap({300, 480}, {300, 480});
    EXPECT_EQ(clicks, 0) << "covered half";
    Tap({200, 480}, {200, 480});
    EXPECT_EQ(clicks, 1) << "uncovered half";
    // A cover that is not a raycast target lets presses through.
    cover->GetComponent<Image>()->SetRaycastTarget(false);
    Tap({300, 480}, {300, 480});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFixture, PressesOnChildrenReachTheButton) {
    GameObject* label =
        Element("Label", buttonObject->GetTransform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
    label->AddComponent<Text>()->SetText("Hide");
    GameObject* icon =
        Element("Icon", buttonObject->GetTransform(), {{0, 0}, {0, 0}, {0, 0}, {}, {50, 50}});
    // The icon sits in the button's lower-left corner, at x 170..220 and y 430..480, so the tap at
    // (190, 450) hits it first and has to be passed up to the button.
    icon->AddComponent<Image>()->SetSprite(SpriteKind::Person);
    Runtime::Step();
    Tap({270, 480}, {270, 480});  // on the label, which is not a raycast target
    Tap({190, 450}, {190, 450});  // on the icon image, a raycast target below the button
    EXPECT_EQ(clicks, 2);
}

// Press and release both arrive before the frame runs. Looking only at what is held when the frame
// starts would miss them, so the press itself has to be remembered. Finger 3 shows that the id
// need not be 0.
TEST_F(ButtonFixture, TapWithinOneFrameClicks) {
    InputFeed::TouchBegin(3, {270, 480});
    InputFeed::TouchEnd(3, {270, 480});
    Runtime::Step();
    InputFeed::MouseMove({270, 480});
    InputFeed::MouseButton(0, true);
    InputFeed::MouseButton(0, false);
    Runtime::Step();
    EXPECT_EQ(clicks, 2);
}

// The finger rests off the button and stays down throughout, so a click could come only from the
// mouse.
TEST_F(ButtonFixture, MouseIsIgnoredWhileAFingerTouches) {
    InputFeed::TouchBegin(0, {10, 10});
    InputFeed::MouseMove({270, 480});
    InputFeed::MouseButton(0, true);
    Runtime::Step();
    InputFeed::MouseButton(0, false);
    Runtime::Step();
    EXPECT_EQ(clicks, 0);
}

// Finger 0 is on the button and finger 1 on empty screen, so the answers must be kept per finger.
// The call without an id is true although only one of them is over the UI.
TEST_F(ButtonFixture, PressOnUiIsFlaggedConsumed) {
    InputFeed::TouchBegin(0, {270, 480});
    InputFeed::TouchBegin(1, {50, 50});
    Runtime::Step();
    EXPECT_TRUE(EventSystem::IsPressConsumed(0));
    EXPECT_FALSE(EventSystem::IsPressConsumed(1));
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    InputFeed::TouchEnd(0, {270, 480});
    Runtime::Step();
    EXPECT_TRUE(EventSystem::IsPressConsumed(0)) << "still consumed in the frame it ends";
    Runtime::Step();
    EXPECT_FALSE(EventSystem::IsPressConsumed(0));
}

// The exception has to be caught below Runtime::Step, or it would leave Tap and end the test
// before the checks.
TEST_F(ButtonFixture, AThrowingListenerIsLoggedAndTheFrameGoesOn) {
    button->onClick.AddListener([] { throw std::runtime_error("handler failed"); });
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1);
    bool logged = false;
    for (const LogEntry& e : LogConsole::Entries())
        logged = logged || (e.level == LogLevel::Exception &&
                            e.text.find("handler failed") != std::string::npos);
    EXPECT_TRUE(logged);
}

// The first Invoke still calls "b" although "a" has just removed it, and does not call the newly
// added "c". The second Invoke finds only "c".
TEST(ClickEventTest, ChangesDuringInvokeApplyFromTheNextCall) {
    ClickEvent event;
    std::vector<std::string> calls;
    event.AddListener([&] {
        calls.push_back("a");
        // A handler that leaves a screen: remove everything, add its own follow-up.
        event.RemoveAllListeners();
        // This listener uses its captures after removing itself, so Invoke has to keep it alive
        // until it returns.
        event.AddListener([&] { calls.push_back("c"); });
    });
    event.AddListener([&] { calls.push_back("b"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(ClickEventTest, RemoveListenerByTokenAndNestedInvoke) {
    ClickEvent event;
    int outer = 0, inner = 0;
    // The condition stops the recursion after one level. The outer call sets `outer` to 1 and
    // invokes again, which brings `outer` to 2 and `inner` to 1; the outer call then goes on and
    // brings `inner` to 2.
    uint64_t token = event.AddListener([&] {
        if (++outer == 1) event.Invoke();
    });
    event.AddListener([&] { ++inner; });
    // An empty function is not added and gets token 0.
    EXPECT_EQ(event.AddListener({}), 0u);
    event.Invoke();
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 2);
    event.RemoveListener(token);
    event.Invoke();
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 3);
}

TEST_F(ButtonFixture, RoutingAHeldPointerAllocatesNothing) {
    // The rows are 108 wide along the left edge and start 60 apart, so they add work to the hit
    // test without covering the button. With the button's image they make the 11 graphics expected
    // below.
    for (int i = 0; i < 10; ++i)
        Element("Row", {{0, 0}, {0.2f, 0}, {0.5f, 0}, {0, 60.0f * float(i)}, {0, 50}})
            ->AddComponent<Image>();
    InputFeed::TouchBegin(0, {270, 480});
    Runtime::Step();
    InputFeed::TouchMove(0, {280, 490});
    Runtime::Step();  // warm-up: scratch lists reach their size
    std::vector<Graphic*> graphics;
    // Reserved before counting starts, so filling the list inside the loop needs no memory of its
    // own.
    graphics.reserve(64);
    size_t before = TestSupport::AllocationsOnThisThread();
    for (int i = 0; i < 30; ++i) {
        // Called directly instead of through Runtime::Step, so that only routing is measured and
        // not the rest of a frame.
        EventSystem::Current().OnInput();  // the held touch: hit test for the pressed look
        Canvas::CollectGraphics(graphics);
        (void)EventSystem::RaycastAt({270, 480});
    }
    EXPECT_EQ(TestSupport::AllocationsOnThisThread() - before, 0u);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(graphics.size(), 11u);
}

// The blocker fills the screen on a second canvas. At order -1 the button still gets the tap; at
// order 5 the blocker takes it and the total stays at 1.
TEST_F(ButtonFixture, CanvasSortingOrderDecidesWhichOverlayIsOnTop) {
    GameObject* overlayObject = GameObject::Create("Overlay", scene);
    auto* overlay = overlayObject->AddComponent<Canvas>();
    Element("Blocker", overlayObject->GetTransform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}})
        ->AddComponent<Image>();
    overlay->SetSortingOrder(-1);  // under the shell canvas
    Runtime::Step();
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1);
    overlay->SetSortingOrder(5);  // a full-screen placeholder over everything
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::RaycastAt({270, 480})->GetCanvas() == overlay);
}
