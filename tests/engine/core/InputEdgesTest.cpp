/*
 * Checks that button presses and releases become one-frame edges. Events are fed between frames,
 * the next Step makes them visible, and the queries then describe that frame until the following
 * Step. Keys and mouse buttons go through the same sequence by way of a small table of functions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Runtime.h"

using namespace Engine;

namespace {
class InputEdgesTest : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};

// Puts one input source behind common functions, so a single test body can drive it. A new source
// needs only an entry in Buttons.
struct Button {
    std::string name;
    std::function<void(bool)> feed;  // pressed or released
    std::function<bool()> held, down, up;
};

std::vector<Button> Buttons() {
    return {
        {"key",
         [](bool d) { d ? InputFeed::KeyDown(KeyCode::Space) : InputFeed::KeyUp(KeyCode::Space); },
         [] { return Input::GetKey(KeyCode::Space); },
         [] { return Input::GetKeyDown(KeyCode::Space); },
         [] { return Input::GetKeyUp(KeyCode::Space); }},
        {"mouse", [](bool d) { InputFeed::MouseButton(1, d); },
         [] { return Input::GetMouseButton(1); }, [] { return Input::GetMouseButtonDown(1); },
         [] { return Input::GetMouseButtonUp(1); }},
    };
}
}  // namespace

// A press and a release each show for exactly the frame they arrive in, with quiet frames
// around them or both in one frame.
TEST_F(InputEdgesTest, DownAndUpLastOneFrame) {
    // The runtime is not reset between entries, so the sequence has to leave each button released.
    for (const Button& b : Buttons()) {
        SCOPED_TRACE(b.name);
        Runtime::Run(2);  // quiet frames first
        b.feed(true);
        Runtime::Step();
        EXPECT_TRUE(b.down());
        EXPECT_TRUE(b.held());
        EXPECT_FALSE(b.up());
        Runtime::Step();
        EXPECT_FALSE(b.down());
        EXPECT_TRUE(b.held());
        // The down edge comes from the change of state, not from the event, so a repeated press
        // must be ignored.
        b.feed(true);  // again while held: no second down
        Runtime::Step();
        EXPECT_FALSE(b.down());
        Runtime::Run(2);
        b.feed(false);
        Runtime::Step();
        EXPECT_TRUE(b.up());
        EXPECT_FALSE(b.held());
        Runtime::Step();
        EXPECT_FALSE(b.up());
        b.feed(true);
        // Both events arrive before one Step. Comparing only the state before and after the frame
        // would find no change and lose the click, so each edge must be recorded as it arrives.
        b.feed(false);
        Runtime::Step();
        EXPECT_TRUE(b.down());
        EXPECT_TRUE(b.up());
        EXPECT_FALSE(b.held());
        Runtime::Step();
        EXPECT_FALSE(b.down());
        EXPECT_FALSE(b.up());
    }
}
