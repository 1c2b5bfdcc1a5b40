#pragma once
// One advertisement of the service, held by the game through a shared_ptr. Loads finish
// on the service's worker thread; their results and every event reach the handlers on the
// main thread, in a later frame, through the service's one callback queue. A pending
// result keeps its advertisement alive until it has been delivered.
//
// The service keeps a few advertisements of each kind ready, so that making one in a
// running game touches no heap: an advertisement whose last owner lets go is emptied (its
// handlers and completion dropped, as its destruction would) and made again later as a new
// one, with a new shared_ptr. Weak pointers to it expire as they would.

#include <memory>
#include <string>
#include <string_view>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdTypes.h"

namespace Engine::Ads {

class Ad {
  public:
    virtual ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    Kind GetKind() const { return kind_; }
    const std::string& UnitId() const { return unitId_; }
    // Loaded and not shown yet (a banner: loaded and not destroyed).
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool IsLoading() const { return state_ == State::Loading; }
    bool IsDestroyed() const { return state_ == State::Destroyed; }

    // Asks the network for an advertisement: onLoaded or onLoadFailed follows. Ignored
    // while a load is under way and after Destroy. A shown advertisement may load again.
    void Load();
    // Takes the advertisement away: no event follows, and a banner leaves the screen.
    void Destroy();

    Event<> onLoaded;
    Event<Error> onLoadFailed;
    Event<> onImpression;
    Event<PaidValue> onPaid;

  protected:
    Ad(Kind kind, std::string_view unitId);
    // What the last owner's letting go drops: the handlers (and in each kind, its own).
    virtual void Forget();

  private:
    friend struct AdAccess;
    enum class State { Idle, Loading, Loaded, Shown, Destroyed };

    // A load-with-completion call's completion, kept by the kinds that have one (they know
    // its type): called once with the advertisement, or with the error.
    virtual void Complete(const std::shared_ptr<Ad>&, const Error*) {}
    virtual void DropCompletion() {}

    Kind kind_;
    std::string unitId_;
    State state_ = State::Idle;
    uint64_t loadOrder_ = 0;  // the load under way
    // What the network decided for the advertisement it filled.
    int64_t valueMicros_ = 0;
    bool failsToPresent_ = false;
    std::weak_ptr<Ad> self_;  // its owner, set as it is handed out
};

}  // namespace Engine::Ads
