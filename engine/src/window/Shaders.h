#pragma once
// GLSL sources without a #version line (see GlProgram). Kept to what GLSL 3.30 core and
// GLSL ES 3.00 both accept.

namespace Engine::Desktop::Shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// Scene fragment modes (u_mode).
enum SceneMode : int {
    Lit = 0,
    Unlit = 1,
    BlobShadow = 2,
    SoftDisc = 3,
    FloorOverlay = 4,
    HardDisc = 5
};
// Procedural patterns over uv (u_pattern), as Engine::TextureKind.
enum ScenePattern : int { PatternNone = 0, FadeAlongV = 1, RadialFade = 2, Checker = 3 };

// UI shapes (u_shape).
enum UiShape : int {
    Rect = 0,
    RoundedRect = 1,
    Circle = 2,
    Ring = 3,
    Arrow = 4,
    Coin = 5,
    Lock = 6,
    Cage = 7,
    Person = 8,
    Text = 9,
    Star = 11,
    Home = 12,
    Restart = 13,
    Ellipse = 14,
    Clock = 15,
};

// Image fill methods (u_fillMethod).
enum UiFill : int { FillNone = 0, FillHorizontal = 1, FillVertical = 2, FillRadial = 3 };

}  // namespace Engine::Desktop::Shaders
