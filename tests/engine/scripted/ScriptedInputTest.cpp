/*
 * Feeds short input scripts to ScriptedInput and checks what the engine then reports. Parse turns
 * the text into events or throws with the file and line, Play queues them, and each Runtime::Step
 * delivers the ones that have come due to Input, the click handler or AppEvents. Scripts name
 * absolute frames, so every test begins from a reset runtime, where the first step is frame 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/AppEvents.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/ScriptedInput.h"
#include "engine/Time.h"

using namespace Engine;

namespace {
class ScriptedInputTest : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(ScriptedInputTest, KeysAxesAndTouchesArriveInTheirFrame) {
    ScriptedInput::Play(ScriptedInput::Parse(R"(
        # frame events come in that frame; timed ones once game time reaches them
        f2 key down u
        f3 key up u
        f3 axis Horizontal 1
        f4 touch begin 1 10 20
        f5 touch move 1 15 20
        0.1 axis Horizontal none
    )",
                                             "t.input"));
    Runtime::Step();  // frame 1
    EXPECT_FALSE(Input::GetKey(KeyCode::U));
    Runtime::Step();  // frame 2
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::U));
    Runtime::Step();  // frame 3
    // "Down" and "up" hold only for the frame of the change: the press from frame 2 is no longer
    // reported as new in frame 3, where the release arrives.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::U));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::U));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    Runtime::Step();  // frame 4
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Runtime::Step();  // frame 5
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{15, 20}));
    // Runs frames 6 to 8. No key is held by then, so the axis reads 0, and with the last event
    // delivered nothing is pending.
    Runtime::Run(3);  // past 0.1 s: the axis falls back to the keys
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(ScriptedInput::Pending(), 0u);
}

TEST_F(ScriptedInputTest, ClicksGoToTheHandlerByPath) {
    std::string clicked;
    ScriptedInput::SetClickHandler([&](std::string_view path) {
        // The path arrives as a view, so it is copied into a string that can still be read after
        // the handler returns.
        clicked = std::string(path);
        return true;
    });
    ScriptedInput::Play(ScriptedInput::Parse("f1 click Canvas/MenuHud/BtnHide\n", "t.input"));
    Runtime::Step();
    EXPECT_EQ(clicked, "Canvas/MenuHud/BtnHide");
}

// The app leaving and regaining the foreground reaches the same notification a window's
// focus and minimise raise, in the frame the script names.
TEST_F(ScriptedInputTest, AppEventsRaiseThePauseNotification) {
    // Pairs of frame number and paused flag, so a single comparison checks the order, the timing
    // and the absence of extra notifications.
    std::vector<std::pair<int, bool>> heard;
    const uint64_t token = AppEvents::AddPauseListener(
        [&](bool paused) { heard.emplace_back(Time::frameCount(), paused); });
    ScriptedInput::Play(ScriptedInput::Parse("f2 app background\nf4 app foreground\n", "t.input"));
    Runtime::Run(5);
    // The listener holds a reference to the local vector, so it has to be removed before the test
    // returns.
    AppEvents::Remove(token);
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{2, true}, {4, false}}));
    EXPECT_FALSE(AppEvents::IsPaused());
}

TEST_F(ScriptedInputTest, MalformedLinesNameFileLineAndExpectation) {
    struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"1.0 key sideways a", "t.input: line 1: expected \"down\" or \"up\""},
        {"\n\nx key down a", "t.input: line 3: expected a time"},
        {"1 key down ?", "expected a key name"},
        {"1 axis Horizontal 3", "expected an axis value"},
        {"1 touch begin 0 1", "expected \"touch begin|move|end ID X Y\""},
        {"2 key down a\n1 key up a", "line 2: expected times in increasing order"},
        {"1 jump", "expected an event key, axis, touch, mouse, click or app"},
        {"1 app asleep", "expected \"background\" or \"foreground\""},
        {"1 app", "expected \"app background|foreground\""},
    };
    for (auto& c : cases) {
        try {
            ScriptedInput::Parse(c.text, "t.input");
            // Reached only when Parse accepts a bad line. It records a failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// Editors on some systems start a saved text file with a UTF-8 byte-order mark.
TEST_F(ScriptedInputTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows; joined up, the "f2" would become part of the last escape.
    auto events = ScriptedInput::Parse(
        "\xEF\xBB\xBF"
        "f2 key down u\nf3 key up u\n",
        "bom.input");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].frame, 2);
    EXPECT_EQ(events[0].line, 1);
    // Only at the very start: elsewhere it is a strange token like any other.
    EXPECT_THROW(ScriptedInput::Parse("f2 key down u\n\xEF\xBB\xBF"
                                      "f3 key up u\n",
                                      "bom.input"),
                 std::runtime_error);
}
