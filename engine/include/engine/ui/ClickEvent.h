#pragma once
// A button's click listeners. Invoke calls the listeners that were added when the call
// began, in the order they were added: listeners added or removed by a listener take
// effect from the next Invoke. An exception from a listener propagates out of Invoke (the
// event system logs it); the remaining listeners of that call do not run.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine::ui {

class ClickEvent {
  public:
    using Listener = std::function<void()>;

    ClickEvent() = default;
    ClickEvent(const ClickEvent&) = delete;
    ClickEvent& operator=(const ClickEvent&) = delete;

    // Returns a token for RemoveListener. An empty function is ignored (token 0).
    uint64_t AddListener(Listener listener);
    void RemoveListener(uint64_t token);
    void RemoveAllListeners();
    void Invoke();
    size_t ListenerCount() const { return listeners_.size(); }

  private:
    struct Entry {
        uint64_t token;
        std::shared_ptr<const Listener> fn;
    };
    std::vector<Entry> listeners_;
    // Reused between calls so that a click allocates nothing once warmed up.
    std::vector<std::shared_ptr<const Listener>> calling_;
    int depth_ = 0;
    uint64_t nextToken_ = 1;
};

}  // namespace Engine::ui
