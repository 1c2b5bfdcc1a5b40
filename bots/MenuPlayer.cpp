/*
 * Turns the panel on top into at most one button press per call, held back by a think time after
 * each panel change and by a retry gap.
 */
#include "bots/MenuPlayer.h"

#include "bots/ButtonPaths.h"

namespace Bots {
namespace {
// A press that did not take (the screen stayed) is tried again after this long.
constexpr float kRetry = 2.0f;
}  // namespace

std::string_view MenuPlayer::Press(const ScreenView& now) {
    if (now.panel != panel_) {
        panel_ = now.panel;
        panelSince_ = now.time;
    }
    // lastPress_ starts far in the past, so the first press waits for thinkTime_ alone.
    if (now.time - panelSince_ < thinkTime_ || now.time - lastPress_ < kRetry) return {};
    std::string_view wanted;
    switch (now.panel) {
        case Panel::Menu:
            wanted = role_ == Role::Hide ? Buttons::kHide : Buttons::kSeek;
            break;
        case Panel::EndOfGame:
            wanted = Buttons::kGoOn;
            break;
        case Panel::LevelWindow:
            wanted = Buttons::kCloseLevels;
            break;
        case Panel::Advertisement:
            wanted = Buttons::kCloseAdvertisement;
            break;
        case Panel::Game:
        case Panel::None:
            return {};
    }
    // Leaving before the stamp lets a missing button be tried again next frame.
    if (!now.HasButton(wanted)) return {};
    lastPress_ = now.time;
    return wanted;
}

}  // namespace Bots
