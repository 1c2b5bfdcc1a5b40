/*
 * Rasterises glyphs with SDL_ttf into one single-channel texture and turns strings into positioned
 * quads. Measure and Layout pick a font by rounded size and weight, BreakLines fills the shared
 * lines_, and GetGlyph serves each character from the font's cache or draws it into the atlas on
 * first use. All fonts share the texture and its packing cursor, so when room runs out everything
 * is dropped at once and quads laid out earlier no longer match the texture. A current GL context
 * is needed from construction to destruction.
 */
#include "window/TextAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine::Desktop {
namespace {

// Decodes one code point and advances `i`; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto c = uint8_t(s[i++]);
    if (c < 0x80) return c;
    // The number of continuation bytes follows from the lead byte; -1 marks a continuation byte
    // with no lead before it.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask strips the length bits of the lead byte. For C3 A9, extra is 1 and the mask 0x1F,
    // leaving 3; then 3 << 6 | 0x29 gives U+00E9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts on it and a valid character
        // after a cut-off sequence is kept.
        if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (uint8_t(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

TextAtlas::TextAtlas(std::string regularFont, std::string boldFont)
    : regularPath_(std::move(regularFont)), boldPath_(std::move(boldFont)) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
    // Fail now rather than on the first label. A constructor that throws runs no
    // destructor: a font already open is closed here.
    try {
        GetFont(24, false);
        GetFont(24, true);
    } catch (...) {
        for (auto& f : fonts_)
            if (f->font) TTF_CloseFont(f->font);
        throw;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    scratch_.assign(size_t(kAtlasSize) * kAtlasSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 scratch_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

TextAtlas::~TextAtlas() {
    for (auto& f : fonts_)
        if (f->font) TTF_CloseFont(f->font);
    if (texture_) glDeleteTextures(1, &texture_);
}

// Opens a font on first request and keeps it until the atlas is destroyed. Each entry is its own
// heap object, so a returned reference stays valid when fonts_ grows. Throws if the file cannot be
// opened.
TextAtlas::Font& TextAtlas::GetFont(int size, bool bold) {
    for (auto& f : fonts_)
        if (f->size == size && f->bold == bold) return *f;
    const std::string& path = bold ? boldPath_ : regularPath_;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) throw std::runtime_error("text: cannot open font " + path + ": " + TTF_GetError());
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    auto f = std::make_unique<Font>();
    f->font = font;
    f->size = size;
    f->bold = bold;
    f->ascent = float(TTF_FontAscent(font));
    // SDL_ttf gives the descent as a negative number, so the height of a line is ascent - descent:
    // 20 - (-5) = 25.
    f->descent = float(TTF_FontDescent(font));
    f->lineSkip = float(TTF_FontLineSkip(font));
    fonts_.push_back(std::move(f));
    return *fonts_.back();
}

// Fills shelves from left to right and starts a new one below the tallest glyph when a row is
// full. The one-texel gap keeps linear filtering from picking up a neighbour: a glyph 10 wide at x
// = 1 covers 1 to 10 and the next starts at 12.
bool TextAtlas::Pack(int w, int h, int& x, int& y) {
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

// Every font's cache must go, since they all point into the same texture. This also ends the life
// of Glyph references returned earlier, while the Font objects themselves remain.
void TextAtlas::ResetAtlas() {
    for (auto& f : fonts_)
        f->glyphs.clear();
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    ++resets_;
    std::fill(scratch_.begin(), scratch_.end(), uint8_t(0));
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                    scratch_.data());
}

// The returned reference holds only until the atlas is reset, which a later call for another
// character can cause.
const TextAtlas::Glyph& TextAtlas::GetGlyph(Font& font, uint32_t cp) {
    if (auto it = font.glyphs.find(cp); it != font.glyphs.end()) return it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphIsProvided32(font.font, cp) &&
        TTF_GlyphMetrics32(font.font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        g.advance = float(advance);
        SDL_Surface* raw = TTF_RenderGlyph32_Blended(font.font, cp, SDL_Color{255, 255, 255, 255});
        // After the conversion each pixel is one 32-bit value with alpha in its top byte, which
        // the lambda below relies on.
        SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (s) {
            // Crop to the inked pixels; the surface's baseline sits at the font's ascent row.
            int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
            SDL_LockSurface(s);
            auto alpha = [&](int x, int y) {
                const auto* row = static_cast<const uint32_t*>(s->pixels) + y * (s->pitch / 4);
                return uint8_t(row[x] >> 24);
            };
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x)
                    if (alpha(x, y)) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
            // A glyph without ink, such as a space, leaves x1 at -1: it takes no atlas room and
            // keeps only its advance.
            if (x1 >= x0) {
                g.w = x1 - x0 + 1;
                g.h = y1 - y0 + 1;
                int ax = 0, ay = 0;
                if (!Pack(g.w, g.h, ax, ay)) {
                    SDL_UnlockSurface(s);
                    SDL_FreeSurface(s);
                    ResetAtlas();
                    // The atlas is empty now, so the glyph is rendered and packed afresh; the
                    // surface had to be freed first because the retry makes its own.
                    return GetGlyph(font, cp);
                }
                std::vector<uint8_t> bits(size_t(g.w) * g.h);
                for (int y = 0; y < g.h; ++y)
                    for (int x = 0; x < g.w; ++x)
                        bits[y * g.w + x] = alpha(x0 + x, y0 + y);
                glBindTexture(GL_TEXTURE_2D, texture_);
                // Rows are tightly packed bytes. Under GL's default alignment of 4, a glyph 5 wide
                // would be read as 8 bytes a row and come out skewed.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, g.w, g.h, GL_RED, GL_UNSIGNED_BYTE,
                                bits.data());
                g.bx = minx;
                // Height of the ink's top row above the baseline: with an ascent of 20 and ink
                // starting at row 6, it is 14.
                g.by = int(font.ascent) - y0;
                g.u0 = float(ax) / kAtlasSize;
                g.v0 = float(ay) / kAtlasSize;
                g.u1 = float(ax + g.w) / kAtlasSize;
                g.v1 = float(ay + g.h) / kAtlasSize;
                g.present = true;
            }
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
    } else if (cp != '?') {
        // A missing character reads as '?', as in the font's own fallback.
        const Glyph q = GetGlyph(font, '?');
        // Stored under the missing character's own code point, so the next lookup hits at once;
        // both entries share one place in the atlas.
        return font.glyphs.emplace(cp, q).first->second;
    }
    return font.glyphs.emplace(cp, g).first->second;
}

// Adds advances and kerning just as Layout does, so that right and centred alignment agree with
// the drawn text. It draws uncached glyphs into the atlas on the way.
float TextAtlas::LineWidth(Font& font, std::string_view text) {
    float w = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodepoint(text, i);
        if (prev) w += float(TTF_GetFontKerningSizeGlyphs32(font.font, prev, cp));
        w += GetGlyph(font, cp).advance;
        prev = cp;
    }
    return w;
}

// Stores byte ranges into `text`, with widths, in lines_. Empty text still gives one line, and a
// trailing newline gives an empty last one, so lines_.size() - 1 cannot underflow.
void TextAtlas::BreakLines(Font& font, std::string_view text, float maxWidth, bool wrap) {
    lines_.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        size_t lineStart = start;
        if (wrap && maxWidth > 0) {
            // Greedy: take words while they fit; a word longer than the box gets a line alone.
            size_t lastBreak = std::string_view::npos;
            for (size_t i = lineStart; i <= end; ++i) {
                if (i < end && text[i] != ' ') continue;
                const float w = LineWidth(font, text.substr(lineStart, i - lineStart));
                // With room for five equal-width characters, "aa bb cc" fits up to index 5 and
                // fails at 8, so bytes 0 to 5 become a line and the scan restarts at 6, dropping
                // the space.
                if (w > maxWidth && lastBreak != std::string_view::npos) {
                    lines_.push_back(
                        {lineStart, lastBreak,
                         LineWidth(font, text.substr(lineStart, lastBreak - lineStart))});
                    lineStart = lastBreak + 1;
                    lastBreak = std::string_view::npos;
                    // The loop's own increment brings i back to lineStart.
                    i = lineStart - 1;
                    continue;
                }
                lastBreak = i;
            }
        }
        lines_.push_back(
            {lineStart, end, LineWidth(font, text.substr(lineStart, end - lineStart))});
        start = end + 1;
    }
}

Vec2 TextAtlas::Measure(std::string_view text, float pixelSize, bool bold) {
    Font& font = GetFont(std::clamp(int(std::lround(pixelSize)), 4, 256), bold);
    BreakLines(font, text, 0, false);
    float w = 0;
    for (const Line& l : lines_)
        w = std::max(w, l.width);
    // Line skips lie between lines only; the last line adds its ink height. Two lines with skip
    // 30, ascent 22 and descent -6 measure 30 + 28 = 58.
    return {w, font.lineSkip * float(lines_.size() - 1) + font.ascent - font.descent};
}

void TextAtlas::Layout(std::string_view text, const TextStyle& style, PixelRect box,
                       std::vector<GlyphQuad>& out) {
    out.clear();
    if (text.empty() || style.pixelSize <= 0) return;
    int size = std::clamp(int(std::lround(style.pixelSize)), 4, 256);
    Font* font = &GetFont(size, style.bold);
    BreakLines(*font, text, box.w, style.wrap);
    if (style.shrinkToFit && !style.wrap && box.w > 0) {
        float widest = 0;
        for (const Line& l : lines_)
            widest = std::max(widest, l.width);
        if (widest > box.w) {
            // Scales the size by the overflow and rounds down: 40 pixels in a box 150 wide with a
            // widest line of 200 becomes 30. At the floor of 4 the text may still overflow.
            size = std::max(4, int(std::floor(size * box.w / widest)));
            font = &GetFont(size, style.bold);
            BreakLines(*font, text, box.w, false);
        }
    }
    const float skip = font->lineSkip * style.lineSpacing;
    const float inkHeight = font->ascent - font->descent;  // one line, ascender to descender
    const float blockHeight = skip * float(lines_.size() - 1) + inkHeight;
    float top;
    switch (style.v) {
        case VAlign::Top:
            top = box.y + box.h;
            break;
        case VAlign::Bottom:
            top = box.y + blockHeight;
            break;
        default:
            // Centres the block with y up: a box from 0 to 100 and a block of 40 put the top at 70
            // and the bottom at 30.
            top = box.y + (box.h + blockHeight) * 0.5f;
            break;
    }
    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        float x;
        switch (style.h) {
            case HAlign::Left:
                x = box.x;
                break;
            case HAlign::Right:
                x = box.x + box.w - line.width;
                break;
            default:
                x = box.x + (box.w - line.width) * 0.5f;
                break;
        }
        // Whole-pixel positions keep texels lined up with screen pixels, so linear filtering does
        // not blur the text. Advances and kerning are whole numbers too, so x stays on the grid.
        x = std::round(x);
        const float baseline = std::round(top - font->ascent - skip * float(li));
        uint32_t prev = 0;
        const std::string_view s = text.substr(line.begin, line.end - line.begin);
        for (size_t i = 0; i < s.size();) {
            const uint32_t cp = NextCodepoint(s, i);
            if (prev) x += float(TTF_GetFontKerningSizeGlyphs32(font->font, prev, cp));
            const Glyph& g = GetGlyph(*font, cp);
            if (g.present) {
                const float gx = x + float(g.bx), gy = baseline + float(g.by);
                // The y values run from bottom to top but v0 is the glyph's top row, so v0 belongs
                // to the upper edge, gy.
                out.push_back({gx, gy - float(g.h), gx + float(g.w), gy, g.u0, g.v0, g.u1, g.v1});
            }
            x += g.advance;
            prev = cp;
        }
    }
}

}  // namespace Engine::Desktop
