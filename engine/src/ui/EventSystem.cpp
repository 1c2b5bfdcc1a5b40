/*
 * Turns touches and mouse button 0 into button presses and clicks. OnInput passes each pointer
 * through Press, Hold and Release, which remember the button the press began on; a click needs the
 * release to land on that same button. Hit tests go through Canvas::CollectGraphics, which also
 * refreshes the layout. The query methods let other code ask whether the UI lies under a pointer
 * or took its press.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine::ui {
namespace {
struct Pointer {
    int id = 0;
    bool down = false;
    bool endedThisFrame = false;
    bool consumed = false;  // the press began on a raycast target
    Ref<Button> button;     // the button the press began on, if it could be clicked
};

// The nearest enabled button on the graphic's object or above it, if it can be clicked.
Button* ButtonFor(const Graphic& g) {
    // Disabled buttons are passed over, but the first enabled one decides: if it is not
    // interactable the result is null, and a button further up does not get the click.
    for (const Transform* t = &g.GetTransform(); t; t = t->Parent())
        if (auto* b = t->GetGameObject().GetComponent<Button>(); b && b->IsActiveAndEnabled())
            return b->CanClick() ? b : nullptr;
    return nullptr;
}
}  // namespace

struct EventSystem::State {
    std::vector<Pointer> pointers;
    std::vector<Graphic*> graphics;  // scratch for hit tests
    int overFrame = -1;
    bool overAny = false;

    State() {
        pointers.reserve(16);
        graphics.reserve(64);
    }

    Pointer* Find(int id) {
        for (Pointer& p : pointers)
            if (p.id == id) return &p;
        return nullptr;
    }

    void Press(int id, Vec2 at) {
        Pointer* p = Find(id);
        if (!p) p = &pointers.emplace_back();
        // A pointer pressed again without a release would otherwise leave its former button
        // looking pressed.
        if (Button* old = p->button.Get()) old->pressed_ = false;
        Graphic* hit = EventSystem::RaycastAt(at);
        p->id = id;
        p->down = true;
        p->endedThisFrame = false;
        // A raycast target counts even without a button, so a plain panel also consumes the press.
        p->consumed = hit != nullptr;
        Button* b = hit ? ButtonFor(*hit) : nullptr;
        p->button = b;
        if (b) b->pressed_ = true;
    }

    void Hold(int id, Vec2 at) {
        Pointer* p = Find(id);
        if (!p || !p->down) return;
        // Sliding off the button clears its pressed look and sliding back restores it, as the
        // pointer keeps its button until release.
        if (Button* b = p->button.Get())
            b->pressed_ = b->CanClick() && EventSystem::ButtonAt(at) == b;
    }

    void Release(int id, Vec2 at, bool click) {
        Pointer* p = Find(id);
        if (!p || !p->down) return;
        p->down = false;
        // The record outlives the release until the next OnInput, so IsPressConsumed still answers
        // for the frame in which the pointer went up.
        p->endedThisFrame = true;
        Button* b = p->button.Get();
        p->button.Reset();
        if (!b) return;
        b->pressed_ = false;
        // The click comes last, with the pointer's state already settled, because listeners may
        // run any code, including code that changes the UI.
        if (click && b->CanClick() && EventSystem::ButtonAt(at) == b)
            Runtime::Guard([b] { b->Click(); });
    }
};

EventSystem::EventSystem() : state_(std::make_unique<State>()) {}
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Current() {
    return Runtime::Get<EventSystem>();
}

Graphic* EventSystem::RaycastAt(Vec2 screen) {
    std::vector<Graphic*>& graphics = Current().state_->graphics;
    Canvas::CollectGraphics(graphics);
    Graphic* hit = nullptr;
    // Graphics collected later lie on top, so the search runs from the back and stops at the first
    // hit.
    for (auto it = graphics.rbegin(); it != graphics.rend() && !hit; ++it)
        if ((*it)->RaycastTarget() && (*it)->Raycast(screen)) hit = *it;
    graphics.clear();
    return hit;
}

Button* EventSystem::ButtonAt(Vec2 screen) {
    Graphic* hit = RaycastAt(screen);
    return hit ? ButtonFor(*hit) : nullptr;
}

bool EventSystem::IsPointerOverUI() {
    State& s = *Current().state_;
    // The hit test runs once per frame; later calls in that frame repeat the first answer even if
    // the UI has changed since.
    if (s.overFrame == Time::frameCount()) return s.overAny;
    bool over = false;
    // While there are touches, only they are tested and the mouse position is left out.
    if (Input::TouchCount() > 0) {
        for (int i = 0; i < Input::TouchCount() && !over; ++i)
            over = RaycastAt(Input::GetTouch(i).position) != nullptr;
    } else if (Input::MousePresent()) {
        over = RaycastAt(Input::MousePosition()) != nullptr;
    }
    s.overFrame = Time::frameCount();
    s.overAny = over;
    return over;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    if (pointerId == kMousePointer)
        return Input::MousePresent() && RaycastAt(Input::MousePosition()) != nullptr;
    for (int i = 0; i < Input::TouchCount(); ++i)
        if (const Touch& t = Input::GetTouch(i); t.fingerId == pointerId)
            return RaycastAt(t.position) != nullptr;
    return false;
}

bool EventSystem::IsPressConsumed(int pointerId) {
    Pointer* p = Current().state_->Find(pointerId);
    return p && (p->down || p->endedThisFrame) && p->consumed;
}

void EventSystem::OnInput() {
    State& s = *state_;
    // Pointers that ended in the previous frame go now, before new input is read, so a reused
    // finger id starts with a fresh record.
    s.pointers.erase(std::remove_if(s.pointers.begin(), s.pointers.end(),
                                    [](const Pointer& p) { return !p.down; }),
                     s.pointers.end());
    bool fingers = Input::TouchCount() > 0;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        switch (t.phase) {
            case TouchPhase::Began:
                s.Press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                s.Hold(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                // A finger that came and went within one frame is a tap.
                if (!s.Find(t.fingerId)) s.Press(t.fingerId, t.position);
                s.Release(t.fingerId, t.position, true);
                break;
            case TouchPhase::Canceled:
                s.Release(t.fingerId, t.position, false);
                break;
        }
    }
    // A finger still on record blocks the mouse even in a frame that reports no touches.
    for (const Pointer& p : s.pointers)
        if (p.id != kMousePointer) fingers = true;
    if (fingers) return;  // platforms echo touches as mouse events
    Vec2 mouse = Input::MousePosition();
    // Press is checked on its own, ahead of the rest: a mouse button that goes down and up within
    // one frame gets its Press here and its click from the Release below.
    if (Input::GetMouseButtonDown(0)) s.Press(kMousePointer, mouse);
    if (Input::GetMouseButton(0))
        s.Hold(kMousePointer, mouse);
    else if (Input::GetMouseButtonUp(0))
        s.Release(kMousePointer, mouse, true);
}

}  // namespace Engine::ui
