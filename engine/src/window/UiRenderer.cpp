/*
 * Paints the user interface as screen-pixel triangles through one shader program, one graphic at a
 * time in the order the canvases hand them over. Draw sets the blend state and screen size, works
 * out a button's tint and state for each graphic, then passes it to the image or the text path.
 * Both paths set uniforms and end in Stream, which uploads vertices to one shared buffer and
 * issues the draw call. Uniforms persist between those calls, so each path must set whatever the
 * other may have left behind. Labels also go through a cache of laid-out glyphs that is tied to
 * the atlas's reset count.
 */
#include "window/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "window/Shaders.h"

namespace Engine::Desktop {
namespace {

int ShapeOf(ui::SpriteKind kind) {
    using K = ui::SpriteKind;
    // There is no default label, so a compiler with switch warnings on can point at a newly added
    // kind that has no shape here.
    switch (kind) {
        case K::Rect:
            return Shaders::Rect;
        case K::RoundedRect:
            return Shaders::RoundedRect;
        case K::Circle:
            return Shaders::Ellipse;
        case K::Ring:
            return Shaders::Ring;
        case K::Arrow:
            return Shaders::Arrow;
        case K::Coin:
            return Shaders::Coin;
        case K::Lock:
            return Shaders::Lock;
        case K::Cage:
            return Shaders::Cage;
        case K::Person:
            return Shaders::Person;
        case K::Star:
            return Shaders::Star;
        case K::Home:
            return Shaders::Home;
        case K::Restart:
            return Shaders::Restart;
        case K::Clock:
            return Shaders::Clock;
    }
    // A value outside the listed kinds still draws, as a rounded rectangle.
    return Shaders::RoundedRect;
}

// Shapes with a solid outline that reads well with a soft drop shadow.
bool CastsShadow(int shape) {
    return shape == Shaders::RoundedRect || shape == Shaders::Ellipse || shape == Shaders::Coin;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Moves each channel 70% of the way to the colour's luminance and keeps alpha. Pure red (1, 0, 0)
// has luminance 0.299 and becomes about (0.51, 0.21, 0.21), so a trace of the hue remains.
Color Greyed(Color c) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {c.r + (l - c.r) * 0.7f, c.g + (l - c.g) * 0.7f, c.b + (l - c.b) * 0.7f, c.a};
}

uint64_t Key(ObjectId id) {
    return (uint64_t(id.generation) << 32) | id.index;
}

// The button that tints `g`: one on its own object, or on its parent (a label or icon
// inside a button).
ui::Button* TintingButton(ui::Graphic& g) {
    // Being on a button is not enough: the button must name this graphic as its target. Otherwise
    // the search goes on to the direct parent, and no further up.
    if (auto* b = g.GetComponent<ui::Button>(); b && b->TargetGraphic() == &g) return b;
    if (Transform* p = g.GetTransform().Parent())
        if (auto* b = p->GetGameObject().GetComponent<ui::Button>(); b && b->TargetGraphic() == &g)
            return b;
    // Null makes Draw use a white tint, which leaves the graphic's own colour unchanged.
    return nullptr;
}

HAlign HorizontalOf(ui::TextAnchor a) {
    using A = ui::TextAnchor;
    if (a == A::UpperLeft || a == A::MiddleLeft || a == A::LowerLeft) return HAlign::Left;
    if (a == A::UpperRight || a == A::MiddleRight || a == A::LowerRight) return HAlign::Right;
    // What is left after the left and right anchors is the centre column.
    return HAlign::Center;
}

VAlign VerticalOf(ui::TextAnchor a) {
    using A = ui::TextAnchor;
    if (a == A::UpperLeft || a == A::UpperCenter || a == A::UpperRight) return VAlign::Top;
    if (a == A::LowerLeft || a == A::LowerCenter || a == A::LowerRight) return VAlign::Bottom;
    return VAlign::Middle;
}

}  // namespace

// Needs a current GL context, since the program is built in the initialiser list and the buffers
// in the body.
UiRenderer::UiRenderer(bool gles, std::unique_ptr<TextAtlas> text)
    : program_("ui", gles, Shaders::kUiVertex, Shaders::kUiFragment), text_(std::move(text)) {
    const GLuint id = program_.Id();
    auto loc = [&](const char* n) { return glGetUniformLocation(id, n); };
    // Filled by position, so this list must keep the exact field order of Uniforms. Swapping two
    // entries would still compile and send values to the wrong uniform.
    u_ = {loc("u_screen"),     loc("u_shape"),      loc("u_size"),         loc("u_radius"),
          loc("u_color"),      loc("u_color2"),     loc("u_bevel"),        loc("u_fill"),
          loc("u_fillMethod"), loc("u_fillInvert"), loc("u_fillStart"),    loc("u_fillDirection"),
          loc("u_thickness"),  loc("u_shadow"),     loc("u_shadowOffset"), loc("u_shadowBlur"),
          loc("u_atlas")};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this moment, so vbo_ has to be bound first.
    // Attribute 0 reads x, y at offset 0 and attribute 1 reads u, v at offset 8 of a 16-byte
    // vertex.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glBindVertexArray(0);
}

// The context that made these objects must still be current here. The program and the atlas are
// members and go after this body.
UiRenderer::~UiRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Draws with whatever program and uniforms the caller has set, so those must be in place before
// the call.
void UiRenderer::Stream(const UiVertex* v, size_t count) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = count * sizeof(UiVertex);
    // The buffer only grows, at least doubling, so slowly lengthening labels don't reallocate each
    // time. One quad takes 96 bytes; a later label of 10 glyphs needs 960 and gets exactly that,
    // and one of 11 then needs 1056 and gets 1920.
    if (bytes > vboCapacity_) {
        vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), v);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(count));
    ++drawCalls_;
}

void UiRenderer::DrawImage(ui::Image& image, Color tint, bool isButton, bool pressed,
                           bool disabled) {
    ui::UIRect* rect = image.Rect();
    if (!rect) return;
    Vec3 c[4];
    rect->GetWorldCorners(c);  // lower-left, upper-left, upper-right, lower-right
    // The rect's edges become two unit axes plus a pixel width and height, so a rotated rect is
    // drawn rotated while the shader still gets its true size.
    const Vec2 origin{c[0].x, c[0].y};
    Vec2 ex{c[3].x - c[0].x, c[3].y - c[0].y};
    Vec2 ey{c[1].x - c[0].x, c[1].y - c[0].y};
    const float w = ex.Length(), h = ey.Length();
    // Skips rects too small to see and keeps the divisions below away from zero.
    if (w < 0.5f || h < 0.5f) return;
    ex = ex / w;
    ey = ey / h;
    const Vec2 refSize = rect->Size();
    // Pixels per unit of the rect's own size: a rect 200 units wide that covers 300 pixels gives
    // 1.5. Corner radius and shadow distances are multiplied by it.
    const float scale = refSize.x > 0 ? w / refSize.x : 1.0f;

    Color color = Multiply(image.GetColor(), tint);
    if (disabled) color = Greyed(color);
    if (color.a <= 0.002f) return;
    const int shape = ShapeOf(image.Sprite());

    // Buttons stand on a lip that a press pushes them down into.
    float bevel = 0, shadow = 0, shadowY = 0, blur = 0;
    if (isButton && shape == Shaders::RoundedRect) {
        bevel = std::clamp(h * 0.07f, 3.0f, 10.0f * scale);
        if (pressed) bevel *= 0.3f;
    }
    // Tested on the tinted colour, so an image that fades to 0.9 alpha or lower loses its shadow
    // in one step.
    if (CastsShadow(shape) && color.a > 0.9f) {
        shadow = isButton ? 0.28f : 0.18f;
        shadowY = -(pressed ? 1.5f : 4.0f) * scale;
        blur = 5.0f * scale;
    }
    // Room around the rect for the shadow.
    const float margin = shadow > 0 ? std::fabs(shadowY) + blur * 2 : 1.0f;

    // The program must be in use before the uniforms below, as glUniform calls act on the current
    // program.
    program_.Use();
    glUniform1i(u_.shape, shape);
    glUniform2f(u_.size, w, h);
    glUniform1f(u_.radius, image.CornerRadius() * scale);
    SetUniform(u_.color, color);
    SetUniform(u_.color2, Color::Clear());
    glUniform1f(u_.bevel, bevel);
    glUniform1f(u_.thickness, image.Thickness());
    glUniform1f(u_.shadow, shadow);
    glUniform2f(u_.shadowOffset, 0, shadowY);
    glUniform1f(u_.shadowBlur, blur);
    // These defaults are sent for unfilled images too, which clears a fill mode left by the image
    // drawn before.
    int method = Shaders::FillNone, invert = 0;
    float start = 0, direction = 1;
    if (image.Type() == ui::ImageType::Filled) {
        switch (image.GetFillMethod()) {
            case ui::FillMethod::Horizontal:
                method = Shaders::FillHorizontal;
                invert = image.FillOrigin() == 1;
                break;
            case ui::FillMethod::Vertical:
                method = Shaders::FillVertical;
                invert = image.FillOrigin() == 1;
                break;
            case ui::FillMethod::Radial360: {
                method = Shaders::FillRadial;
                // Origins bottom, right, top, left as clockwise angles from the top.
                const float angles[4] = {kPi, kPi * 0.5f, 0, kPi * 1.5f};
                // The clamp keeps the index inside the table: origin 1 picks the right side at
                // half pi, and an origin of 7 is treated as 3, the left.
                start = angles[std::clamp(image.FillOrigin(), 0, 3)];
                direction = image.FillClockwise() ? 1.0f : -1.0f;
                break;
            }
        }
    }
    glUniform1i(u_.fillMethod, method);
    glUniform1i(u_.fillInvert, invert);
    glUniform1f(u_.fillStart, start);
    glUniform1f(u_.fillDirection, direction);
    glUniform1f(u_.fill, image.FillAmount());

    // The quad is widened by the margin, yet 0..1 still spans the rect itself. An unpressed button
    // at scale 1 has a shadow 4 pixels down with blur 5, so its margin is 4 + 5 * 2 = 14; at 200
    // pixels wide, u runs from -0.07 to 1.07.
    const float mu = margin / w, mv = margin / h;
    auto corner = [&](float u, float v) {
        const Vec2 p = origin + ex * (u * w) + ey * (v * h);
        return UiVertex{p.x, p.y, u, v};
    };
    const UiVertex a = corner(-mu, -mv), b = corner(1 + mu, -mv), d = corner(1 + mu, 1 + mv),
                   e = corner(-mu, 1 + mv);
    const UiVertex quad[6] = {a, b, d, a, d, e};
    Stream(quad, 6);
}

void UiRenderer::DrawText(ui::Text& label, Color tint) {
    ui::UIRect* rect = label.Rect();
    if (!rect || !text_ || label.GetText().empty()) return;
    const Color color = Multiply(label.GetColor(), tint);
    if (color.a <= 0.002f) return;
    Vec3 c[4];
    rect->GetWorldCorners(c);
    const float h = Vec2{c[1].x - c[0].x, c[1].y - c[0].y}.Length();
    const Vec2 refSize = rect->Size();
    const float scale = refSize.y > 0 ? h / refSize.y : 1.0f;
    // Text is laid out in the upright bounding box of the corners, so a label in a rotated rect
    // stays level.
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vec3& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const PixelRect box{minX, minY, maxX - minX, maxY - minY};
    const float pixelSize = float(label.FontSize()) * scale;
    if (pixelSize < 1) return;

    CachedText& cached = texts_[Key(label.Id())];
    // Labels that returned above don't refresh this, so an entry for one that stays hidden ages
    // out in Draw.
    cached.lastUsed = frame_;
    const int alignment = int(label.Alignment());
    // Floats are compared exactly on purpose of reuse: quads hold absolute pixels, so the smallest
    // move or resize needs a new layout. A new entry always misses, because its reset count starts
    // at -1 and the atlas's at 0.
    if (cached.atlasResets != text_->Resets() || cached.version != label.Version() ||
        cached.pixelSize != pixelSize || cached.box.x != box.x || cached.box.y != box.y ||
        cached.box.w != box.w || cached.box.h != box.h || cached.alignment != alignment ||
        cached.wrap != label.WrapLines() || cached.bold != label.Bold() ||
        cached.text != label.GetText()) {
        TextStyle style;
        style.pixelSize = pixelSize;
        style.bold = label.Bold();
        style.h = HorizontalOf(label.Alignment());
        style.v = VerticalOf(label.Alignment());
        style.wrap = label.WrapLines();
        style.shrinkToFit = false;  // overflowing text is drawn
        const int resets = text_->Resets();
        text_->Layout(label.GetText(), style, box, cached.quads);
        // The atlas filled up under this label: its first glyphs were placed in the old one.
        if (text_->Resets() != resets) text_->Layout(label.GetText(), style, box, cached.quads);
        // Read after the layout, which may itself reset the atlas. Storing the count from before
        // would make the entry miss again on the next frame.
        cached.atlasResets = text_->Resets();
        cached.version = label.Version();
        cached.text = label.GetText();
        cached.pixelSize = pixelSize;
        cached.box = box;
        cached.alignment = alignment;
        cached.wrap = label.WrapLines();
        cached.bold = label.Bold();
    }
    if (cached.quads.empty()) return;

    program_.Use();
    // Only the uniforms that would disturb text are reset here; a fill or shadow left by the
    // previous image would otherwise still apply.
    glUniform1i(u_.shape, Shaders::Text);
    glUniform1i(u_.fillMethod, Shaders::FillNone);
    glUniform1f(u_.shadow, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, text_->Texture());
    glUniform1i(u_.atlas, 0);
    // Light labels get a soft dark drop so they read over any background.
    const float luminance = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    const int passes = luminance > 0.7f ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool drop = passes == 2 && pass == 0;
        // With y pointing up, a negative offset moves the copy down: 1.8 pixels for 30-pixel text,
        // and never less than 1, which is what 10-pixel text gets.
        const float dy = drop ? -std::max(1.0f, pixelSize * 0.06f) : 0.0f;
        vertices_.clear();
        for (const GlyphQuad& q : cached.quads) {
            // Atlas v0 is the glyph's top while y0 is its bottom, so the two are paired crosswise;
            // pairing them directly would turn glyphs upside down.
            const UiVertex a{q.x0, q.y0 + dy, q.u0, q.v1}, b{q.x1, q.y0 + dy, q.u1, q.v1},
                d{q.x1, q.y1 + dy, q.u1, q.v0}, e{q.x0, q.y1 + dy, q.u0, q.v0};
            vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
        }
        // The drop's alpha follows the label's, so both fade out together.
        SetUniform(u_.color, drop ? Color{0.05f, 0.05f, 0.15f, color.a * 0.35f} : color);
        Stream(vertices_.data(), vertices_.size());
    }
}

void UiRenderer::Draw(int width, int height) {
    drawCalls_ = 0;
    // Advanced before any label is drawn, so lastUsed and the cleanup below count in the same
    // frame number.
    ++frame_;
    ui::Canvas::CollectGraphics(graphics_);
    if (!graphics_.empty()) {
        // With no depth test, the order of graphics_ alone decides what covers what. Depth testing
        // and culling stay off afterwards, so later 3D drawing must enable them itself.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // This blend expects colours already multiplied by their alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        program_.Use();
        glUniform2f(u_.screen, float(width), float(height));
        for (ui::Graphic* g : graphics_) {
            Color tint = Color::White();
            bool isButton = false, pressed = false, disabled = false;
            if (ui::Button* b = TintingButton(*g)) {
                tint = b->CurrentTint();
                isButton = true;
                pressed = b->IsPressed();
                disabled = !b->Interactable();
            }
            if (auto* image = dynamic_cast<ui::Image*>(g))
                DrawImage(*image, tint, isButton, pressed, disabled);
            else if (auto* label = dynamic_cast<ui::Text*>(g))
                DrawText(*label, tint);
        }
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
    // Runs even when nothing was drawn. A label last used in frame 1 survives the sweep at frame
    // 120, being 119 frames old, and goes at frame 240.
    if (frame_ % 120 == 0)
        std::erase_if(texts_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > 120; });
}

}  // namespace Engine::Desktop
