// Window events to the engine's input, its quit request and the pause notification.

#include "window/EventPump.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "SceneKit.h"
#include "engine/AppEvents.h"
#include "engine/Input.h"
#include "window/KeyMap.h"

namespace {

using namespace Engine;
using Engine::Desktop::EventPump;

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Only the key symbol and the repeat flag are filled in, so these tests rest on keysym.sym and not
// on a scancode.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}
SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
}

class Events : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        AppEvents::Clear();
        pump.SetSizes(540, 960, 1080, 1920);  // a high-DPI screen: two pixels per point
    }
    // Listeners added by a test point at its locals, so they are dropped before a later
    // notification could call them.
    void TearDown() override {
        AppEvents::Clear();
        Runtime::Reset();
    }
    EventPump pump;
};

// SDL's touch coordinates are 0..1 from the top-left; touches are pixels from the bottom-left.
TEST_F(Events, FingersBecomeTouchPhasesInPixelsFromTheBottomLeft) {
    // In pixels, x is 0.25 × 1080 = 270, and y is flipped before scaling: (1 - 0.25) × 1920 =
    // 1440.
    pump.Handle(Finger(SDL_FINGERDOWN, 12345, 0.25f, 0.25f));
    // Handle only feeds the event in; the tests read Input after the Step that turns it into that
    // frame's state.
    Runtime::Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{270, 1440}));
    const int id = Input::GetTouch(0).fingerId;
    // SDL's finger id can be any large number, so it is mapped to a small one from 0 to 9.
    EXPECT_GE(id, 0);
    EXPECT_LT(id, 10);

    pump.Handle(Finger(SDL_FINGERMOTION, 12345, 0.5f, 0.5f));
    Runtime::Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{540, 960}));

    pump.Handle(Finger(SDL_FINGERUP, 12345, 0.5f, 0.5f));
    Runtime::Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for one frame so that its Ended phase can be read, and the next
    // Step drops it.
    Runtime::Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(Events, TwoFingersGetDistinctSmallIdsThatAreReused) {
    pump.Handle(Finger(SDL_FINGERDOWN, 900001, 0.1f, 0.1f));
    pump.Handle(Finger(SDL_FINGERDOWN, 900002, 0.9f, 0.9f));
    Runtime::Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);
    const int first = Input::GetTouch(0).fingerId;
    pump.Handle(Finger(SDL_FINGERUP, 900001, 0.1f, 0.1f));
    // The first Step reports the finger as Ended and the second removes it, after which its small
    // id is free again.
    Runtime::Step();
    Runtime::Step();
    pump.Handle(Finger(SDL_FINGERDOWN, 900003, 0.5f, 0.5f));
    Runtime::Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    // The finger still held down now comes first in the list, so the new one is at index 1. It
    // takes the id released by the first finger, which shows that the index and the id are
    // separate things.
    EXPECT_EQ(Input::GetTouch(1).fingerId, first);
}

TEST_F(Events, MouseIsScaledToPixelsAndFlipped) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 10;
    pump.Handle(move);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 10;
    pump.Handle(down);
    Runtime::Step();
    // Mouse events arrive in window points from the top-left: x is 100 × 2 = 200 and y is (960 -
    // 10) × 2 = 1900.
    EXPECT_EQ(Input::MousePosition(), (Vec2{200, 1900}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Copying the press keeps the button and position the same, so only the event type differs.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    pump.Handle(up);
    Runtime::Step();
    // The release shows for this frame through GetMouseButtonUp, while the held state is already
    // false.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(Events, KeysArriveOnceAndRepeatsAreIgnored) {
    pump.Handle(Key(SDL_KEYDOWN, SDLK_u));
    Runtime::Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::U));
    // SDL sends further key-down events with the repeat flag while a key is held. They must not
    // count as a new press, yet the key still reads as held.
    pump.Handle(Key(SDL_KEYDOWN, SDLK_u, true));
    Runtime::Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::U));
    EXPECT_TRUE(Input::GetKey(KeyCode::U));
    pump.Handle(Key(SDL_KEYDOWN, SDLK_LEFT));
    Runtime::Step();
    // The left arrow also drives the horizontal axis to -1, while U is still held down.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    pump.Handle(Key(SDL_KEYUP, SDLK_u));
    Runtime::Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::U));
}

TEST(KeyMap, SdlKeysToEngineKeys) {
    using Engine::Desktop::KeyFromSdl;
    // Both Enter keys map to Return, and keys without an engine counterpart, such as F5 and right
    // Ctrl, map to None instead of failing.
    const std::pair<SDL_Keycode, KeyCode> cases[] = {{SDLK_a, KeyCode::A},
                                                     {SDLK_z, KeyCode::Z},
                                                     {SDLK_0, KeyCode::Alpha0},
                                                     {SDLK_9, KeyCode::Alpha9},
                                                     {SDLK_SPACE, KeyCode::Space},
                                                     {SDLK_RETURN, KeyCode::Return},
                                                     {SDLK_KP_ENTER, KeyCode::Return},
                                                     {SDLK_ESCAPE, KeyCode::Escape},
                                                     {SDLK_UP, KeyCode::UpArrow},
                                                     {SDLK_DOWN, KeyCode::DownArrow},
                                                     {SDLK_LEFT, KeyCode::LeftArrow},
                                                     {SDLK_RIGHT, KeyCode::RightArrow},
                                                     {SDLK_LSHIFT, KeyCode::LeftShift},
                                                     {SDLK_BACKSPACE, KeyCode::Backspace},
                                                     {SDLK_TAB, KeyCode::Tab},
                                                     {SDLK_F5, KeyCode::None},
                                                     {SDLK_RCTRL, KeyCode::None}};
    for (auto [sdl, engine] : cases)
        EXPECT_EQ(KeyFromSdl(sdl), engine) << SDL_GetKeyName(sdl);
}

// Focus and minimise make one pause notification per change of state, not per event.
TEST_F(Events, FocusAndMinimiseBecomeOnePauseNotificationPerChange) {
    std::vector<bool> heard;
    AppEvents::AddPauseListener([&](bool paused) { heard.push_back(paused); });
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));  // still in the background
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));   // no focus yet
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    // Losing focus gives true. The minimise and restore that follow change nothing, because focus
    // is still away, and regaining it gives false. The second minimise pauses although no focus
    // loss was reported, and its restore resumes. So the pump counts as paused while either
    // condition holds.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(pump.Paused());
}

TEST_F(Events, QuitAndWindowCloseAskTheApplicationToQuit) {
    for (SDL_Event e : {[] {
                            SDL_Event q{};
                            q.type = SDL_QUIT;
                            return q;
                        }(),
                        WindowEvent(SDL_WINDOWEVENT_CLOSE)}) {
        // The reset clears the request left by the previous event, so each event has to raise it
        // by itself.
        Runtime::Reset();
        ASSERT_FALSE(Application::QuitRequested());
        pump.Handle(e);
        EXPECT_TRUE(Application::QuitRequested());
    }
}

using WindowEvents = WindowTests::WindowTest;

// Through the real window: a pushed close event ends Window::Run, and the drawable size
// reaches Engine::Screen.
TEST_F(WindowEvents, ClosingTheWindowEndsTheRun) {
    AddCamera({0, 10, -10}, {45, 0, 0});
    // Without a quit request, Run draws the full number of frames asked for and returns how many
    // it ran.
    EXPECT_EQ(Window::Run(3), 3);
    EXPECT_EQ(Screen::width(), Window::Width());
    EXPECT_EQ(Screen::height(), Window::Height());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent copies the event into SDL's queue, where it waits until the window next takes
    // in events.
    SDL_PushEvent(&quit);
    // The waiting quit ends the run after its first frame. The limit of 100 only keeps the test
    // finite if the quit were missed.
    EXPECT_EQ(Window::Run(100), 1);
    EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace
