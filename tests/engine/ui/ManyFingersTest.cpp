// More fingers than a screen tracks: the first ones play as usual, the rest are ignored
// until a tracked finger lifts, so the work of a frame stays bounded however many come.

#include "UiFixture.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

using namespace UiTest;

namespace {

class ManyFingers : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A 200 × 100 button centred at (270, 480).
        GameObject* go = Element("Btn", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}});
        go->AddComponent<Image>();
        button = go->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        Runtime::Step();
    }
    static bool Tracked(int fingerId) {
        for (int i = 0; i < Input::TouchCount(); ++i)
            if (Input::GetTouch(i).fingerId == fingerId) return true;
        return false;
    }

    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ManyFingers, OnlyTheFirstTrackedFingersCount) {
    constexpr int kFingers = 16000;
    const int cap = Input::kMaxTouches;
    ASSERT_GE(cap, 5);
    // Fingers 0 .. cap-1 rest off the button; every later one lands on it.
    for (int id = 0; id < kFingers; ++id)
        InputFeed::TouchBegin(id, id < cap ? Vec2{20, 20} : Vec2{270, 480});
    InputFeed::TouchBegin(0, {30, 30});  // a second begin of a held finger is no new finger
    Runtime::Step();
    EXPECT_EQ(Input::TouchCount(), cap);
    EXPECT_TRUE(Tracked(cap - 1));
    EXPECT_FALSE(Tracked(cap));
    EXPECT_FALSE(button->IsPressed());

    // An ignored finger lifting on the button clicks nothing; once a tracked finger lifts,
    // the next new finger is tracked and plays as any other.
    for (int id = cap; id < kFingers; ++id)
        InputFeed::TouchEnd(id, {270, 480});
    InputFeed::TouchEnd(1, {20, 20});
    Runtime::Step();
    EXPECT_EQ(clicks, 0);
    InputFeed::TouchBegin(kFingers, {270, 480});
    Runtime::Step();
    EXPECT_EQ(Input::TouchCount(), cap);
    EXPECT_TRUE(Tracked(kFingers));
    EXPECT_TRUE(button->IsPressed());
    InputFeed::TouchEnd(kFingers, {270, 480});
    Runtime::Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
