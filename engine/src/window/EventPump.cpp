/*
 * Turns SDL events into engine calls, one event per Handle. Mouse and touch positions are
 * converted with the sizes from SetSizes, so these must be set before input arrives and again
 * after a resize; Handle itself only raises a flag for that, which TakeResized reads and clears.
 * SDL's finger ids are mapped to small slots held from finger down to finger up. Focus and
 * minimise changes meet in UpdatePause, which reports only a change of the combined state.
 */
#include "window/EventPump.h"

#include <SDL.h>

#include "engine/AppEvents.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "window/KeyMap.h"

namespace Engine::Desktop {

void EventPump::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
    // At least 1, because FromWindowPoint divides by the window size.
    windowW_ = windowW > 0 ? windowW : 1;
    windowH_ = windowH > 0 ? windowH : 1;
    pixelW_ = pixelW > 0 ? pixelW : 1;
    pixelH_ = pixelH > 0 ? pixelH : 1;
}

// Scales points to pixels and flips y. With an 800 x 600 window and 1600 x 1200 pixels, (100, 50)
// becomes (200, 1100).
Vec2 EventPump::FromWindowPoint(float x, float y) const {
    const float sx = float(pixelW_) / windowW_, sy = float(pixelH_) / windowH_;
    return {x * sx, float(pixelH_) - y * sy};
}

Vec2 EventPump::FromNormalized(float x, float y) const {
    // Needs no window size, since the input is already a fraction: (0.5, 0.25) at 1600 x 1200
    // gives (800, 900).
    return {x * pixelW_, (1.0f - y) * pixelH_};
}

bool EventPump::TakeResized() {
    const bool r = resized_;
    resized_ = false;
    return r;
}

// Searches for the id before taking a free slot, so a finger already known keeps its number.
// Returns -1 when the id is unknown and may not be added, or when all slots are taken.
int EventPump::Slot(int64_t id, bool allocate) {
    for (int i = 0; i < kFingers; ++i)
        if (fingerUsed_[i] && fingers_[i] == id) return i;
    if (!allocate) return -1;
    for (int i = 0; i < kFingers; ++i)
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = id;
            return i;
        }
    return -1;  // more fingers than a phone tracks: ignored
}

void EventPump::Release(int64_t id) {
    const int slot = Slot(id, false);
    if (slot >= 0) fingerUsed_[slot] = false;
}

void EventPump::UpdatePause() {
    const bool paused = Paused();
    // Losing focus and then being minimised is one pause, and the resume comes only when both have
    // ended.
    if (paused == pausedNotified_) return;
    pausedNotified_ = paused;
    AppEvents::NotifyPause(paused);
}

void EventPump::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys make SDL repeat the key-down; only the first press is passed on.
            if (e.key.repeat) break;
            const KeyCode key = KeyFromSdl(e.key.keysym.sym);
            if (key == KeyCode::None) break;
            if (e.type == SDL_KEYDOWN)
                InputFeed::KeyDown(key);
            else
                InputFeed::KeyUp(key);
            break;
        }
        case SDL_MOUSEMOTION:
            InputFeed::MouseMove(FromWindowPoint(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Engine numbering: 0 left, 1 right, 2 middle.
            int button = -1;
            if (e.button.button == SDL_BUTTON_LEFT) button = 0;
            if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
            if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
            if (button < 0) break;
            // The position goes first, so that the button change is registered where the click
            // happened even without a motion event before it.
            InputFeed::MouseMove(FromWindowPoint(float(e.button.x), float(e.button.y)));
            InputFeed::MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_FINGERDOWN: {
            const int slot = Slot(e.tfinger.fingerId, true);
            if (slot >= 0) InputFeed::TouchBegin(slot, FromNormalized(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            const int slot = Slot(e.tfinger.fingerId, false);
            // A finger that found no free slot when it went down is not given one later; its moves
            // and its release are dropped too.
            if (slot >= 0) InputFeed::TouchMove(slot, FromNormalized(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            const int slot = Slot(e.tfinger.fingerId, false);
            if (slot >= 0) InputFeed::TouchEnd(slot, FromNormalized(e.tfinger.x, e.tfinger.y));
            // Freed only after TouchEnd has used the slot; the next finger down may then get the
            // same number.
            Release(e.tfinger.fingerId);
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            // Shares the flag with minimising, so Paused and Minimized treat an app sent to the
            // background alike.
            minimized_ = true;
            UpdatePause();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimized_ = false;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    // SDL can send both events for one resize; the flag merges them until it is
                    // read.
                    resized_ = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit();
                    break;
                default:
                    break;
            }
            // Runs after every window event, which is harmless for those that changed neither
            // flag.
            UpdatePause();
            break;
        default:
            break;
    }
}

}  // namespace Engine::Desktop
