#pragma once
// Text through SDL_ttf: glyphs are rasterised once per font and pixel size into one
// alpha atlas texture, and labels are laid out as quads over it.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine::Desktop {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float pixelSize = 24;
    bool bold = false;
    HAlign h = HAlign::Center;
    VAlign v = VAlign::Middle;
    bool wrap = false;        // break lines at spaces to fit the box width
    bool shrinkToFit = true;  // a line wider than the box is drawn smaller instead of spilling
    float lineSpacing = 1.0f;
};

// Screen pixels, origin bottom-left.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, y up
    float u0, v0, u1, v1;  // atlas coordinates, v0 at the glyph's top
};

class TextAtlas {
  public:
    // Needs a current GL context. Throws std::runtime_error naming the font file when it
    // cannot be opened.
    TextAtlas(std::string regularFont, std::string boldFont);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // Appends the quads of `text` laid out in `box` to `out` (cleared first).
    void Layout(std::string_view utf8, const TextStyle& style, PixelRect box,
                std::vector<GlyphQuad>& out);
    // Width and height of the text block in pixels, unwrapped.
    Vec2 Measure(std::string_view utf8, float pixelSize, bool bold);
    GLuint Texture() const { return texture_; }
    int AtlasSize() const { return kAtlasSize; }
    // How many times the atlas filled up and started over (for tests and tuning).
    int Resets() const { return resets_; }

  private:
    static constexpr int kAtlasSize = 1024;
    struct Glyph {
        bool present = false;
        float advance = 0;
        int bx = 0, by = 0, w = 0, h = 0;  // bitmap offset from the pen (y up to its top) and size
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    struct Font {
        TTF_Font* font = nullptr;
        int size = 0;
        bool bold = false;
        float ascent = 0, descent = 0, lineSkip = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;
    };
    struct Line {
        size_t begin, end;  // byte range
        float width;
    };

    Font& GetFont(int pixelSize, bool bold);
    const Glyph& GetGlyph(Font& font, uint32_t codepoint);
    bool Pack(int w, int h, int& x, int& y);
    void ResetAtlas();
    float LineWidth(Font& font, std::string_view text);
    void BreakLines(Font& font, std::string_view text, float maxWidth, bool wrap);

    std::string regularPath_, boldPath_;
    std::vector<std::unique_ptr<Font>> fonts_;
    GLuint texture_ = 0;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    int resets_ = 0;
    std::vector<Line> lines_;  // reused between layouts
    std::vector<uint8_t> scratch_;
};

}  // namespace Engine::Desktop
