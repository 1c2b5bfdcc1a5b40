/*
 * Text settings whose setters raise version_ only on a real change, so code comparing versions
 * sees no needless updates; Clone does not carry version_ over.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace Engine::ui {

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ++version_;
}

void Text::SetFontSize(int size) {
    // Clamped before the comparison, so asking for 0 when the size is 1 changes nothing.
    size = std::max(1, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    ++version_;
}

void Text::SetBold(bool bold) {
    if (bold == bold_) return;
    bold_ = bold;
    ++version_;
}

std::unique_ptr<Component> Text::Clone() const {
    auto copy = std::make_unique<Text>();
    CopyGraphicSettings(*copy);
    copy->text_ = text_;
    copy->fontSize_ = fontSize_;
    copy->bold_ = bold_;
    copy->wrap_ = wrap_;
    copy->alignment_ = alignment_;
    return copy;
}

}  // namespace Engine::ui
