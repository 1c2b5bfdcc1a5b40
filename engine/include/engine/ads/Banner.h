#pragma once
// A banner: a strip of its size at the top or bottom of the screen, drawn over the game
// once loaded. The newest loaded banner takes the strip; it goes when that banner is
// destroyed, fails a reload, or is dropped by the game.

#include <memory>
#include <string_view>

#include "engine/ads/Ad.h"

namespace Engine::Ads {

class Banner final : public Ad {
    struct Private {};
    friend struct AdAccess;

  public:
    static std::shared_ptr<Banner> Create(std::string_view unitId, Size size = Size::Standard(),
                                          Position position = Position::Bottom);
    Banner(Private, std::string_view unitId, Size size, Position position);

    Size GetSize() const { return size_; }
    Position GetPosition() const { return position_; }

  private:
    Size size_;
    Position position_;
};

}  // namespace Engine::Ads
