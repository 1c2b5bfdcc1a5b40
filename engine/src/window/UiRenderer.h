#pragma once
// The UI overlay: every graphic of the active canvases, back to front, in screen pixels.
// Images are procedural sprites drawn by a distance-field shader; labels are glyph quads
// over the text atlas.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "window/GlProgram.h"
#include "window/TextAtlas.h"

namespace Engine::ui {
class Graphic;
class Image;
class Text;
}  // namespace Engine::ui

namespace Engine::Desktop {

// One textured or shaped quad corner: screen pixels and the shape's own 0..1 coordinates.
struct UiVertex {
    float x, y, u, v;
};

class UiRenderer {
  public:
    UiRenderer(bool gles, std::unique_ptr<TextAtlas> text);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Over whatever the bound framebuffer holds.
    void Draw(int width, int height);
    TextAtlas* Text() { return text_.get(); }
    int LastDrawCalls() const { return drawCalls_; }

  private:
    struct Uniforms {
        GLint screen, shape, size, radius, color, color2, bevel, fill, fillMethod, fillInvert,
            fillStart, fillDirection, thickness, shadow, shadowOffset, shadowBlur, atlas;
    };
    // Laid-out glyphs of one label, kept while nothing that shapes them changes. The text
    // itself is compared too, since object ids can come back after a runtime reset.
    struct CachedText {
        uint64_t version = 0;
        std::string text;
        PixelRect box;
        float pixelSize = 0;
        int alignment = -1;
        bool wrap = false, bold = false;
        int atlasResets = -1;  // the atlas's quads point into: a reset moves every glyph
        int lastUsed = 0;
        std::vector<GlyphQuad> quads;
    };

    void DrawImage(ui::Image& image, Color tint, bool isButton, bool pressed, bool disabled);
    void DrawText(ui::Text& text, Color tint);
    void Stream(const UiVertex* vertices, size_t count);

    GlProgram program_;
    Uniforms u_{};
    std::unique_ptr<TextAtlas> text_;
    GLuint vao_ = 0, vbo_ = 0;
    size_t vboCapacity_ = 0;
    std::vector<ui::Graphic*> graphics_;
    std::unordered_map<uint32_t, CachedText> texts_;  // by object slot
    std::vector<UiVertex> vertices_;
    int frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace Engine::Desktop
