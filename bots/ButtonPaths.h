#pragma once
// The buttons a player presses between games, by where they sit on the screen.

#include <string_view>

namespace Bots::Buttons {

constexpr std::string_view kHide = "Canvas/MenuHud/BtnHide";
constexpr std::string_view kSeek = "Canvas/MenuHud/BtnSeek";
// The end-of-game screen's main button: "Next" after a win, "Restart" after a loss.
constexpr std::string_view kGoOn = "Canvas/EndGameHud/BtnRestart";
constexpr std::string_view kCloseLevels = "Canvas/LevelsMenu/Window/Card/BtnClose";
constexpr std::string_view kCloseAdvertisement = "AdsOverlay/FullScreen/Close";

constexpr std::string_view kAll[] = {kHide, kSeek, kGoOn, kCloseLevels, kCloseAdvertisement};

}  // namespace Bots::Buttons
