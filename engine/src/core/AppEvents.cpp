#include "engine/AppEvents.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Runtime.h"

namespace Engine {
namespace {

struct Entry {
    uint64_t token;
    AppEvents::PauseListener listener;
};

struct PauseState {
    std::vector<Entry> listeners;
    uint64_t nextToken = 1;
    int delivering = 0;  // >0 while NotifyPause walks the list
    bool removedDuringDelivery = false;
    bool paused = false;
};

PauseState& S() {
    static PauseState state;
    return state;
}

}  // namespace

uint64_t AppEvents::AddPauseListener(PauseListener listener) {
    auto& s = S();
    const uint64_t token = s.nextToken++;
    s.listeners.push_back({token, std::move(listener)});
    return token;
}

void AppEvents::Remove(uint64_t token) {
    auto& s = S();
    auto it = std::find_if(s.listeners.begin(), s.listeners.end(),
                           [&](const Entry& e) { return e.token == token; });
    if (it == s.listeners.end()) return;
    if (s.delivering > 0) {
        // The walk in progress holds indices into the list: blank the entry, compact later.
        it->token = 0;
        it->listener = nullptr;
        s.removedDuringDelivery = true;
        return;
    }
    s.listeners.erase(it);
}

void AppEvents::NotifyPause(bool paused) {
    auto& s = S();
    s.paused = paused;
    ++s.delivering;
    // Listeners added by a listener wait for the next notification.
    const size_t count = s.listeners.size();
    for (size_t i = 0; i < count; ++i) {
        if (s.listeners[i].token == 0) continue;
        auto listener = s.listeners[i].listener;  // survives its own removal
        // One failing listener must not keep the others from hearing about it.
        Runtime::Guard([&] { listener(paused); });
    }
    if (--s.delivering == 0 && s.removedDuringDelivery) {
        std::erase_if(s.listeners, [](const Entry& e) { return e.token == 0; });
        s.removedDuringDelivery = false;
    }
}

bool AppEvents::IsPaused() {
    return S().paused;
}

void AppEvents::Clear() {
    auto& s = S();
    if (s.delivering > 0) {
        for (auto& e : s.listeners) {
            e.token = 0;
            e.listener = nullptr;
        }
        s.removedDuringDelivery = true;
        return;
    }
    s.listeners.clear();
}

}  // namespace Engine
