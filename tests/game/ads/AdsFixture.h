#pragma once
// The real shell over the engine's advertising service with scripted settings, and what a
// player would see of the advertisements.

#include <gtest/gtest.h>

#include <string>

#include "../play/PlayFixture.h"
#include "ads/AdsController.h"
#include "ads/AppOpenAdManager.h"
#include "engine/AppEvents.h"
#include "engine/Find.h"
#include "engine/ads/Service.h"
#include "engine/ui/ClickByPath.h"
#include "engine/ui/Text.h"
#include "shell/ShowMain.h"
#include "ui/GameHud.h"

namespace AdsGameTest {

using Engine::Ads::Service;
using TestSupport::GameHarness;

class AdsGame : public TestSupport::PlayFixture {
  protected:
    static constexpr const char* kMoreTime = "Canvas/EndGameHud/BtnMoreTime";

    // Every kind filled 1 s after it is asked for (the service is up 0.5 s after start),
    // shown for 3 s; a rewarded one pays at its end.
    static Engine::Ads::Settings Network() {
        Engine::Ads::Settings s;
        s.seed = 1;
        s.initLatency = 0.5;
        for (Engine::Ads::KindSettings& kind : s.kinds) {
            kind.fill = 1;
            kind.latency = Engine::Ads::Range::Fixed(1);
            kind.duration = 3;
        }
        return s;
    }
    static Engine::Ads::KindSettings& AppOpenOf(Engine::Ads::Settings& s) {
        return s.For(Engine::Ads::Kind::AppOpen);
    }
    // The shell up to the menu of level 1 over that network.
    void Start(const Engine::Ads::Settings& settings, int removeAds = 0) {
        Service::Configure(settings);
        if (removeAds) Engine::Preferences::SetInt(Game::AdsController::kRemoveAdsKey, removeAds);
        StartOn(1);
    }

    static Game::AdsController& Ads() { return *Game::AdsController::obj; }
    static Game::AppOpenAdManager& AppOpen() { return Game::AppOpenAdManager::Instance(); }
    static bool CoverUp() {
        const Game::ShowMain* cover = Game::ShowMain::obj.Get();
        return cover && cover->GetGameObject().ActiveSelf();
    }
    static bool AdShowing() { return Service::IsShowingFullScreen(); }
    static bool BannerShown() {
        const Engine::GameObject* strip = Engine::FindByPath(Service::kBannerPath);
        return strip && strip->ActiveInHierarchy();
    }
    static void CloseAd() { ASSERT_TRUE(Engine::ui::ClickButtonByPath(Service::kCloseButtonPath)); }
    // The app leaves the foreground and comes back, as a window losing and regaining focus.
    void ReturnToForeground() {
        Engine::AppEvents::NotifyPause(true);
        game.Frames(1);
        Engine::AppEvents::NotifyPause(false);
        game.Frames(1);
    }
    // Frames until the current rewarded advertisement has loaded, `seconds` at most.
    bool RewardedReady(float seconds = 3) {
        return RunUntil([] { return Ads().rewardedAd && Ads().rewardedAd->IsLoaded(); }, seconds);
    }
    static std::string TimeLeft() {
        Engine::Transform* label = View().GameHud->GetTransform().Find("TimeLeft/TxtTimeLeft");
        return label ? label->GetGameObject().GetComponent<Engine::ui::Text>()->GetText() : "";
    }
};

}  // namespace AdsGameTest
