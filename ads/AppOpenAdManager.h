#pragma once
// The app-open advertisement: at most one held, shown when asked and allowed, and the next
// one loaded after each presentation. After its first presentation an advertisement is
// shown only when it finished loading more than a minute ago. One for the app's life (the
// engine runtime's), made on first use.

#include <chrono>
#include <memory>

#include "engine/Runtime.h"

namespace Engine::Ads {
class AppOpen;
}

namespace Game {

class AppOpenAdManager final : public Engine::Subsystem {
  public:
    static AppOpenAdManager& Instance();

    // Asks for an advertisement with the controller's app-open unit; a failed load is
    // logged and not tried again.
    void LoadAd();
    void ShowAdIfAvailable();
    // More than a minute since the held advertisement finished loading.
    bool IsTimehasPassed() const;
    bool IsAvailable() const { return _ad != nullptr; }
    // True until an app-open advertisement has been presented once.
    bool IsFirst() const { return _isFirst; }

    // The first app-open chance has passed: one was shown, or the controller gave up.
    bool isFirstShow = false;

  private:
    void Subscribe(Engine::Ads::AppOpen& ad);

    std::chrono::system_clock::time_point _loadTime;
    std::shared_ptr<Engine::Ads::AppOpen> _ad;
    // The advertisement that has this manager's handlers already.
    std::weak_ptr<Engine::Ads::AppOpen> _subscribed;
    bool _isFirst = true;
};

}  // namespace Game
