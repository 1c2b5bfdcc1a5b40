#pragma once
// The advertising service: a stand-in for a mobile advertising network, run by the engine.
// It initialises, reports the app's foreground/background changes, and serves banners and
// full-screen advertisements (Banner.h, FullScreenAd.h) as its settings say (AdSettings.h).
// Loads are answered on a worker thread; every completion and event reaches the game on
// the main thread, at the start of a frame, through one queue, in the order of the times
// they fall due (ties in the order asked), so a headless run repeats exactly.
//
// Shown advertisements are placeholders over the game: a full-screen cover marked
// "Advertisement" with the kind, a countdown and a close button at kCloseButtonPath; a
// loaded banner is a strip at its edge of the screen. While a full-screen advertisement
// is up the game's time scale is 0, as a phone pauses a game under one: game time, physics,
// tweens on game time and delayed calls stand still, and presses land on the cover.

#include <functional>
#include <string_view>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdSettings.h"
#include "engine/ads/AdTypes.h"

namespace Engine::Ads {

class Service {
  public:
    static constexpr std::string_view kCloseButtonPath = "AdsOverlay/FullScreen/Close";
    static constexpr std::string_view kBannerPath = "AdsOverlay/Banner";

    // The behaviour of every load asked for from now on; restarts the network's random
    // source. Until the first call the defaults of Settings apply.
    static void Configure(const Settings& settings);
    static const Settings& CurrentSettings();

    // `onComplete` follows after the settings' initialisation latency.
    static void Initialize(std::function<void()> onComplete);
    static bool IsInitialized();

    // Raised when the app leaves or regains the foreground (the engine's pause
    // notification: a window's focus and minimise, or a script's "app" events); a repeat of
    // the same state is not raised again. Full-screen advertisements are not such a change.
    static Event<AppState>& AppStateChanged();

    // Whether a shown advertisement closes itself at the end of its duration (the default,
    // for headless runs) or stays, finished, until the player closes it (a window).
    static void SetCloseAtEnd(bool close);
    static bool IsShowingFullScreen();
};

}  // namespace Engine::Ads
