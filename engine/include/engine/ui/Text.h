#pragma once
// A text label drawn inside its rectangle. Not a raycast target by default, so labels on
// buttons let presses through to the button.
//
// The renderer may rely on: FontSize() is in reference pixels (scaled by the canvas like
// everything else); lines break at '\n' and, with WrapLines(), at spaces where a line would
// leave the rectangle; overflowing text is drawn, not clipped. Version() grows whenever
// the text, size or boldness changes (cache key for laid-out glyphs).

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace Engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
  public:
    Text() : Graphic(false) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool WrapLines() const { return wrap_; }
    void SetWrapLines(bool wrap) { wrap_ = wrap; }
    uint64_t Version() const { return version_; }

    std::unique_ptr<Component> Clone() const override;

  private:
    std::string text_;
    int fontSize_ = 28;
    bool bold_ = false;
    bool wrap_ = true;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    uint64_t version_ = 1;
};

}  // namespace Engine::ui
