/*
 * Runs one full-screen advertisement from opening to close. Begin takes the advertisement and its
 * times, puts up the cover and posts the opening events; Tick, called with the current time, posts
 * the reward once, refreshes the cover and may end the showing; Close takes the cover down and
 * posts the closing events. A held ad_ is what marks a showing as running, and Tick and Close do
 * nothing without it.
 */
#include "ads/Presenter.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace Engine::Ads {
namespace {
constexpr double kSlack = 1e-4;  // as the queue's: a stepped clock may read a hair short

// Rounds up, so 4.2 s left reads 5 and 0 appears at the very end. The slack keeps 3.00005 s from
// reading 4.
int WholeSecondsLeft(double left) {
    return std::max(0, int(std::ceil(left - kSlack)));
}

// An event of `ad` for the queue; a destroyed advertisement raises nothing.
template <class Raise>
std::function<void()> EventOf(std::shared_ptr<FullScreenAd> ad, Raise raise) {
    // The check runs at delivery, not when the event is posted, so destroying the advertisement in
    // between silences it.
    return [ad = std::move(ad), raise = std::move(raise)] {
        if (!ad->IsDestroyed()) raise(*ad);
    };
}
// The same for an event without a value of its own (or onPaid's), held in place.
AdCall Raising(std::shared_ptr<FullScreenAd> ad, void (*raise)(Ad&, const PaidValue&),
               PaidValue paid = {}) {
    return AdCall{std::move(ad), raise, std::move(paid)};
}
FullScreenAd& Full(Ad& ad) {
    return static_cast<FullScreenAd&>(ad);
}
}  // namespace

void Presenter::Begin(std::shared_ptr<FullScreenAd> ad, const KindSettings& settings,
                      PaidValue paid, double now, std::function<void(const Reward&)> onReward) {
    ad_ = std::move(ad);
    rewarding_ = dynamic_cast<RewardingAd*>(ad_.get());
    onReward_ = std::move(onReward);
    reward_ = settings.reward;
    shownAt_ = now;
    duration_ = std::max(0.0, settings.duration);
    // Needs duration_ first, as the upper bound: with a duration of 5, a reward set for 30 falls
    // due at 5 and so can still be earned.
    rewardAfter_ = std::clamp(settings.RewardAfter(), 0.0, duration_);
    granted_ = false;
    hold_ = Time::Hold();
    overlay_.ShowFullScreen(ad_->GetKind(), ad_->UnitId(), [this] { Close(); });
    // Fills in the labels at once. It must not close: with a duration of 0 that would empty ad_
    // before the events below are posted with it.
    Tick(now, false);

    post_(Raising(ad_, [](Ad& a, const PaidValue&) { Full(a).onOpening.Raise(); }));
    post_(Raising(ad_, [](Ad& a, const PaidValue&) { Full(a).onPresented.Raise(); }));
    post_(Raising(ad_, [](Ad& a, const PaidValue&) { a.onImpression.Raise(); }));
    post_(Raising(
        ad_, [](Ad& a, const PaidValue& value) { a.onPaid.Raise(value); }, std::move(paid)));
}

void Presenter::Tick(double now, bool closeAtEnd) {
    if (!ad_) return;
    const double elapsed = now - shownAt_;
    // Stands before the end check, so a reward due at the very end is posted before Close lets go
    // of the advertisement. The event carries its own copies of the reward and the callback, since
    // Close clears onReward_.
    if (rewarding_ && !granted_ && elapsed + kSlack >= rewardAfter_) {
        granted_ = true;
        post_(EventOf(ad_, [reward = reward_, onReward = onReward_](FullScreenAd& a) {
            static_cast<RewardingAd&>(a).onRewardEarned.Raise(reward);
            if (onReward) onReward(reward);
        }));
    }
    const bool ended = elapsed + kSlack >= duration_;
    if (ended && closeAtEnd) {
        Close();
        return;
    }
    using S = Overlay::Status;
    S status = S::EndsIn;
    int statusSeconds = WholeSecondsLeft(duration_ - elapsed);
    if (rewarding_) {
        status = granted_ ? S::RewardEarned : S::RewardIn;
        statusSeconds = WholeSecondsLeft(rewardAfter_ - elapsed);
    } else if (ended) {
        status = S::Finished;
    }
    // A duration of 0 counts as complete, which avoids dividing by it.
    const float progress = duration_ > 0 ? float(std::min(1.0, elapsed / duration_)) : 1.0f;
    overlay_.UpdateFullScreen(WholeSecondsLeft(duration_ - elapsed), progress, status,
                              statusSeconds);
}

void Presenter::Close() {
    if (!ad_) return;
    // Moving it out ends the showing at once, so a second Close returns early, while `self` keeps
    // the advertisement for the two events.
    std::shared_ptr<FullScreenAd> self = std::move(ad_);
    rewarding_ = nullptr;
    onReward_ = nullptr;
    overlay_.HideFullScreen();
    hold_.Release();
    post_(Raising(self, [](Ad& a, const PaidValue&) { Full(a).onClosed.Raise(); }));
    post_(Raising(self, [](Ad& a, const PaidValue&) { Full(a).onDismissed.Raise(); }));
}

}  // namespace Engine::Ads
