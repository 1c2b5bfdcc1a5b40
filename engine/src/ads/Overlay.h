#pragma once
// The placeholders on screen: a canvas above every other in the kept scene, with the
// banner strip and the full-screen cover. Built from the engine's own UI, so the window
// draws it, presses and scripted clicks reach its close button, and headless runs have the
// same objects. Built when first needed.

#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/ads/AdTypes.h"

namespace Engine {
class GameObject;
}
namespace Engine::ui {
class Button;
class Image;
class Text;
}  // namespace Engine::ui

namespace Engine::Ads {

class Overlay {
  public:
    static constexpr int kSortingOrder = 30000;

    void ShowBanner(Size size, Position position, const std::string& unitId);
    void HideBanner();
    bool BannerShown() const;

    // The line under the countdown.
    enum class Status { EndsIn, RewardIn, RewardEarned, Finished };

    void ShowFullScreen(Kind kind, const std::string& unitId, std::function<void()> onClose);
    // `secondsLeft` of the advertisement, `progress` 0..1 of it, and the status with its
    // seconds; labels are rewritten only when what they show changes.
    void UpdateFullScreen(int secondsLeft, float progress, Status status, int statusSeconds);
    void HideFullScreen();
    bool FullScreenShown() const;

  private:
    void Ensure();

    Ref<GameObject> root_, banner_, fullScreen_;
    Ref<ui::Text> bannerUnit_, kind_, unit_, countdown_, status_;
    Ref<ui::Image> progress_;
    Ref<ui::Button> close_;
    int shownSeconds_ = -1;
    Status shownStatus_ = Status::EndsIn;
    int shownStatusSeconds_ = -1;
};

}  // namespace Engine::Ads
