/*
 * Keeps named calls that are due at a later game time and runs them when the subsystem's
 * OnDelayedCalls hook fires. Invoke stores an entry under the component's id; cancelling and
 * querying search by that id, with or without a name. Two lists make it possible to add or cancel
 * from inside a running call: new entries wait in pending_ while calls_ is walked, and cancelled
 * ones are marked dead and erased later.
 */
#include "engine/DelayedCalls.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace Engine {
namespace {
// Float game time drifts by a few ulps over a run: a call due "now" must not slip a frame.
constexpr double kDueTolerance = 1e-5;

// An entry with live false is finished or cancelled. It may stay in its list until the next sweep,
// so searches and counts have to skip it.
struct DelayedCall {
    ObjectId component;
    std::string name;
    double due = 0;
    std::function<void()> call;
    bool live = true;
};

class DelayedCallSystem final : public Subsystem {
  public:
    void Add(DelayedCall entry) {
        // Sorted by due time; equal times keep their request order.
        auto& list = running_ ? pending_ : calls_;
        auto at = std::upper_bound(list.begin(), list.end(), entry.due,
                                   [](double due, const DelayedCall& c) { return due < c.due; });
        list.insert(at, std::move(entry));
    }

    // Visits live entries in both lists, so a call requested during the current walk can be found
    // or cancelled too. fn must not add entries, as that could invalidate the iteration.
    template <class Fn>
    void ForMatching(ObjectId component, std::string_view name, bool anyName, Fn fn) {
        for (auto* list : {&calls_, &pending_})
            for (DelayedCall& c : *list)
                if (c.live && c.component == component && (anyName || c.name == name)) fn(c);
    }

    int Pending() const {
        int n = 0;
        for (auto* list : {&calls_, &pending_})
            for (const DelayedCall& c : *list)
                n += c.live ? 1 : 0;
        return n;
    }

    void OnDelayedCalls() override {
        const double now = Time::time();
        running_ = true;
        for (DelayedCall& c : calls_) {
            // The list is sorted, so nothing after the first entry that is not yet due can be due
            // either. At now = 2, a due time of 2.000005 still runs and 2.00002 waits.
            if (c.due > now + kDueTolerance) break;
            if (!c.live) continue;
            // Cleared before the call runs, so IsInvoking from inside the call does not report the
            // call itself.
            c.live = false;
            // A call that comes due while its component is gone or its object inactive is dropped,
            // not postponed.
            if (!Receives(c.component)) continue;
            // Moved out: the call may cancel or add calls while it runs.
            std::function<void()> call = std::move(c.call);
            c.call = nullptr;
            if (call) Runtime::Guard([&call] { call(); });
        }
        // Must be reset before the merge below, or Add would insert into pending_ while it is
        // being iterated.
        running_ = false;
        calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                    [](const DelayedCall& c) { return !c.live; }),
                     calls_.end());
        // Add puts each entry at its sorted place in calls_. Even one with zero delay therefore
        // waits for the next OnDelayedCalls.
        for (DelayedCall& c : pending_)
            if (c.live) Add(std::move(c));
        pending_.clear();
    }

  private:
    // Looks the component up by id at the moment of the call, so no pointer is held between
    // request and due time.
    static bool Receives(ObjectId id) {
        auto* component = dynamic_cast<Component*>(Object::Find(id));
        if (!component || component->IsDestroying()) return false;
        const GameObject& go = component->GetGameObject();
        return !go.IsDestroying() && go.ActiveInHierarchy();
    }

    std::vector<DelayedCall> calls_;
    std::vector<DelayedCall> pending_;  // asked for while calls_ is being walked
    bool running_ = false;
};

DelayedCallSystem* Find() {
    return Runtime::TryGet<DelayedCallSystem>();
}
}  // namespace

void DelayedCalls::Invoke(Component& component, std::string_view methodName, float delaySeconds,
                          std::function<void()> call) {
    DelayedCall entry;
    entry.component = component.Id();
    entry.name = std::string(methodName);
    // A negative or NaN delay counts as zero, since std::max returns its first argument unless the
    // second is greater.
    entry.due = double(Time::time()) + std::max(0.0f, delaySeconds);
    entry.call = std::move(call);
    Runtime::Get<DelayedCallSystem>().Add(std::move(entry));
}

// Cancels all live calls of this name on the component, not just the earliest. Dropping the
// function also releases whatever it captured.
void DelayedCalls::CancelInvoke(Component& component, std::string_view methodName) {
    if (auto* sys = Find())
        sys->ForMatching(component.Id(), methodName, false, [](DelayedCall& c) {
            c.live = false;
            c.call = nullptr;
        });
}

void DelayedCalls::CancelInvoke(Component& component) {
    if (auto* sys = Find())
        sys->ForMatching(component.Id(), {}, true, [](DelayedCall& c) {
            c.live = false;
            c.call = nullptr;
        });
}

bool DelayedCalls::IsInvoking(const Component& component, std::string_view methodName) {
    bool found = false;
    if (auto* sys = Find())
        sys->ForMatching(component.Id(), methodName, false, [&](DelayedCall&) { found = true; });
    return found;
}

bool DelayedCalls::IsInvoking(const Component& component) {
    bool found = false;
    if (auto* sys = Find())
        sys->ForMatching(component.Id(), {}, true, [&](DelayedCall&) { found = true; });
    return found;
}

int DelayedCalls::PendingCount() {
    auto* sys = Find();
    return sys ? sys->Pending() : 0;
}

}  // namespace Engine
