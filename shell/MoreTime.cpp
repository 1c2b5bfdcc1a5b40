#include "shell/MoreTime.h"

#include <string>

#include "ads/AdsController.h"
#include "ads/AmountText.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/ads/FullScreenAd.h"
#include "game/states/GamePlayHideState.h"
#include "game/states/GamePlaySeekState.h"
#include "shell/LevelManager.h"
#include "shell/MyGameManager.h"
#include "shell/MyReferenceMenu.h"
#include "ui/GameHudMediator.h"

namespace Game {

void MoreTime::Awake() {
    obj = this;
    button = GetGameObject().GetComponent<Engine::ui::Button>();
}

void MoreTime::MoreTimeNow() {
    // One advertisement per press: the button stays off until the player leaves the screen.
    if (Engine::ui::Button* b = button.Get()) b->SetInteractable(false);
    Log::Info("MoreTime");
    ShowReward();
}

void MoreTime::ShowReward() {
    AdsController* ads = AdsController::obj.Get();
    if (!ads) return;
    // A handler left on an advertisement that was never watched to its end would continue
    // the game twice when that one pays at last.
    Unsubscribe();
    if (ads->rewardedAd) {
        _listened = ads->rewardedAd;
        Engine::Ref<MoreTime> self(this);
        _token = ads->rewardedAd->onRewardEarned.Add([self](const Engine::Ads::Reward& reward) {
            if (MoreTime* more = self.Get()) more->HandleUserEarnedReward(reward);
        });
    }
    ads->UserChoseToWatchRewardAd();
}

void MoreTime::Unsubscribe() {
    if (auto ad = _listened.lock()) ad->onRewardEarned.Remove(_token);
    _listened.reset();
    _token = 0;
}

void MoreTime::HandleUserEarnedReward(const Engine::Ads::Reward& reward) {
    Log::Info({"HandleRewardedAdRewarded event received for ", AmountText(reward.amount).View(),
               " ", reward.type});
    // The controller has usually put a fresh advertisement in place of this one already:
    // then the handler stays on the spent one, which pays no more.
    if (const AdsController* ads = AdsController::obj.Get())
        if (ads->rewardedAd && ads->rewardedAd == _listened.lock()) Unsubscribe();

    // A game left meanwhile has nothing to go on with.
    const std::shared_ptr<UI::GameHudMediator> hud = UI::GameHudMediator::obj.lock();
    const MyGameManager* modes = MyGameManager::obj.Get();
    if (!hud || !modes) return;
    if (modes->enummMode == MyGameManager::EnumMode::seek) {
        if (!States::GamePlaySeekState::obj) return;
        Log::Info("GamePlaySeekState");
        States::GamePlaySeekState::obj->Refresh();
    } else {
        if (!States::GamePlayHideState::obj) return;
        Log::Info("GamePlayHideState");
        States::GamePlayHideState::obj->Refresh();
    }
    hud->Continue();
    if (MyReferenceMenu* menu = MyReferenceMenu::obj.Get()) menu->ShowGamePlay();
    Log::Info("REwardSucces");
}

void MoreTime::ShowMenuHome() {
    if (LevelManager* menu = LevelManager::obj.Get()) menu->showMenu = true;
}

}  // namespace Game
