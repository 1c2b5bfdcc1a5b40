/*
 * Builds a copy of an image field by field, with the shared settings going through
 * CopyGraphicSettings; a field added later must be copied here by hand.
 */
#include "engine/ui/Image.h"

namespace Engine::ui {

std::unique_ptr<Component> Image::Clone() const {
    auto copy = std::make_unique<Image>();
    CopyGraphicSettings(*copy);
    copy->sprite_ = sprite_;
    copy->type_ = type_;
    copy->fillMethod_ = fillMethod_;
    copy->fillOrigin_ = fillOrigin_;
    copy->fillClockwise_ = fillClockwise_;
    copy->fillAmount_ = fillAmount_;
    copy->cornerRadius_ = cornerRadius_;
    copy->thickness_ = thickness_;
    return copy;
}

}  // namespace Engine::ui
