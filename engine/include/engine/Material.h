#pragma once
// Surface settings shared by renderers through std::shared_ptr<Material>: editing a shared
// material changes every renderer that holds it; copy it (Material copy = *other) to give
// one renderer its own.
//
// The renderer may rely on: the fields below are plain data read every frame (no dirty
// flag); `shader` selects one of the procedural programs the renderer knows; `texture`
// selects a procedural pattern that multiplies `color` (uv space 0..1).

#include <string>
#include <utility>

#include "engine/Math.h"

namespace Engine {

enum class ShaderKind {
    Lit,         // diffuse colour with the scene light
    Unlit,       // flat colour
    Outline,     // inverted hull drawn around the mesh, `outlineWidth` world units thick
    RadarFloor,  // translucent overlay lying on the floor; never writes depth
    Character    // procedural character body (skinned renderers)
};

enum class TextureKind {
    None,
    FadeAlongV,  // alpha 1 at v = 0 down to 0 at v = 1
    RadialFade,  // alpha 1 at uv (0.5, 0.5) down to 0 at distance 0.5
    Checker      // 8 × 8 light/dark squares
};

struct Material {
    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::White();
    // Second colour of shaders that blend two (RadarFloor: far edge; Character: details).
    Color secondaryColor = Color::White();
    TextureKind texture = TextureKind::None;
    float outlineWidth = 0.04f;
    // Drawn after opaque geometry, blended by alpha, without writing depth.
    bool transparent = false;
    bool doubleSided = false;
    // Draw order; negative picks the default from `transparent` (2000 opaque, 3000
    // transparent). Lower queues draw first.
    int renderQueue = -1;

    Material() = default;
    Material(std::string name_, ShaderKind shader_, Color color_)
        : name(std::move(name_)), shader(shader_), color(color_) {}

    int RenderQueue() const { return renderQueue >= 0 ? renderQueue : (transparent ? 3000 : 2000); }
};

}  // namespace Engine
