/*
 * Holds the GLSL for two programs, one for the 3D scene and one for UI shapes and text. In each
 * pair the vertex stage hands its results to the fragment stage through outputs whose names must
 * match the inputs there. Both fragment stages write premultiplied colour, rgb already multiplied
 * by alpha, so ordinary transparency needs the blend factors ONE and ONE_MINUS_SRC_ALPHA. Modes,
 * patterns, shapes and fill methods are compared as bare numbers, so a value changed in the enums
 * of Shaders.h must be changed in these strings as well.
 */
#include "window/Shaders.h"

namespace Engine::Desktop::Shaders {

// Moves vertices to world space and pushes them out by u_inflate only after the model matrix, so
// an outline keeps its width whatever the object's scale: 0.02 stays 0.02 on a model scaled by 3.
// The length test keeps normalize from dividing by zero on meshes without normals. Such a vertex
// keeps a zero normal, which has two effects: it is not moved by the inflation, and the fragment
// stage sees the short normal and derives one from the surface. Normals are normalised here
// because u_normalMatrix may change their length.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform float u_inflate;  // outline hull: pushed out along the normal, world units
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec3 n = vec3(0.0);
    if (dot(a_normal, a_normal) > 1e-8) n = normalize(u_normalMatrix * a_normal);
    vec4 world = u_model * vec4(a_position, 1.0);
    world.xyz += n * u_inflate;
    v_world = world.xyz;
    v_normal = n;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

// Modes 2, 3 and 5 return early, so patterns, lighting and greying never touch them. Mode 5
// divides by fwidth to get an edge about one pixel wide at any size. Only mode 0 is lit; the
// others reaching the end keep their flat colour. A normal shorter than 0.5 (squared, 0.25) counts
// as missing: the cross product of the position's screen derivatives replaces it, flipped towards
// the eye because its sign is not dependable. Ambient blends by n.y, from ground at -1 to sky at
// 1. Full grey squeezes brightness into 0.1 to 0.9, so white becomes 0.9.
const char* const kSceneFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_color;
uniform vec4 u_color2;      // second colour of two-colour modes
uniform int u_mode;         // see SceneMode
uniform int u_pattern;      // see ScenePattern
uniform int u_flatNormals;  // 1: light with normals derived from the surface
uniform vec3 u_lightDir;    // towards the light
uniform vec3 u_lightColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform vec3 u_cameraPos;
uniform float u_rim;
uniform float u_specular;
uniform float u_grey;       // 0 full colour .. 1 grey
out vec4 fragColor;

vec3 Grey(vec3 c, float amount) {
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    return mix(c, vec3(l) * 0.8 + 0.1, amount);
}

void main() {
    float radial = length(v_uv - 0.5) * 2.0;  // 0 at the centre, 1 at the inscribed circle
    vec4 base = u_color * v_color;
    if (u_mode == 2) {
        float a = 1.0 - smoothstep(0.45, 1.0, radial);
        fragColor = vec4(0.0, 0.0, 0.0, a * base.a);
        return;
    }
    if (u_mode == 3 || u_mode == 5) {
        float a = u_mode == 3 ? 1.0 - smoothstep(0.35, 1.0, radial)
                              : clamp((1.0 - radial) / max(fwidth(radial), 1e-4), 0.0, 1.0);
        vec3 c = base.rgb * (u_mode == 3 ? 1.0 + 0.3 * (1.0 - radial) : 1.0);
        fragColor = vec4(c * a * base.a, a * base.a);
        return;
    }
    if (u_mode == 4) {
        // Floor overlay: the first colour at the origin of the fade, the second at its end.
        float t = u_pattern == 2 ? clamp(radial, 0.0, 1.0) : clamp(v_uv.y, 0.0, 1.0);
        base = mix(u_color, u_color2, t) * v_color;
    }
    if (u_pattern == 1) {
        base.a *= 1.0 - clamp(v_uv.y, 0.0, 1.0);
    } else if (u_pattern == 2) {
        base.a *= 1.0 - clamp(radial, 0.0, 1.0);
    } else if (u_pattern == 3) {
        vec2 cell = floor(v_uv * 8.0);
        base.rgb *= mix(0.86, 1.0, mod(cell.x + cell.y, 2.0));
    }
    vec3 c = base.rgb;
    if (u_mode == 0) {
        vec3 toEye = normalize(u_cameraPos - v_world);
        vec3 n;
        if (u_flatNormals == 1 || dot(v_normal, v_normal) < 0.25) {
            n = normalize(cross(dFdx(v_world), dFdy(v_world)));
            if (dot(n, toEye) < 0.0) n = -n;
        } else {
            n = normalize(v_normal);
        }
        float diffuse = max(dot(n, u_lightDir), 0.0);
        vec3 ambient = mix(u_groundAmbient, u_skyAmbient, 0.5 + 0.5 * n.y);
        float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * u_rim;
        // A small soft highlight makes rounded and shiny things read as plastic toys.
        float highlight = pow(max(dot(n, normalize(u_lightDir + toEye)), 0.0), 28.0) * u_specular;
        c = c * (ambient + u_lightColor * diffuse) + vec3(rim + highlight);
    }
    c = Grey(c, u_grey);
    fragColor = vec4(c * base.a, base.a);
}
)";

// Maps pixels to clip space with y pointing up, so no flip is needed: on a screen 800 wide, x =
// 200 gives 200 / 800 * 2 - 1 = -0.5. The uv is passed on unclamped, since the fragment stage
// turns it back into a pixel offset from the rect's centre and must be able to reach points
// outside the rect, where a drop shadow falls.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;  // pixels, origin bottom-left
layout(location = 1) in vec2 a_uv;        // 0..1 across the rect (beyond it in the margin)
uniform vec2 u_screen;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are signed distances in pixels, negative inside, with p measured from the rect's centre
// and y up. min joins two shapes and max with a negated one cuts it out. Cover makes a one-pixel
// soft edge: -0.5 gives 1, 0 gives 0.5, 0.5 gives 0. Over stacks layers, later ones on top. The
// fill trims the body before the shadow goes under it, so the shadow stays whole. With start 0 and
// clockwise direction, a point straight right has t = 0.25. Shape 9 reads v_uv as atlas
// coordinates, so it has no silhouette to shadow.
const char* const kUiFragment = R"(
in vec2 v_uv;
uniform int u_shape;
uniform vec2 u_size;        // rect size, pixels
uniform float u_radius;     // corner radius, pixels
uniform vec4 u_color;
uniform vec4 u_color2;      // detail colour; alpha 0: a darker shade of u_color
uniform float u_bevel;      // lip under a button face, pixels
uniform float u_fill;
uniform int u_fillMethod;   // 0 none, 1 horizontal, 2 vertical, 3 radial
uniform int u_fillInvert;   // linear fills: grow from the right / top
uniform float u_fillStart;  // radial fill: angle of the origin, radians clockwise from the top
uniform float u_fillDirection;  // radial fill: 1 clockwise, -1 counter-clockwise
uniform float u_thickness;  // ring width, fraction of the radius
uniform float u_shadow;     // drop shadow alpha
uniform vec2 u_shadowOffset;
uniform float u_shadowBlur;
uniform sampler2D u_atlas;
out vec4 fragColor;

float Box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}
float Tri(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float Star(vec2 p, float r, float rf) {
    vec2 k1 = vec2(0.809016994, -0.587785252);
    vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float Cover(float d) { return clamp(0.5 - d, 0.0, 1.0); }
vec4 Over(vec4 dst, vec3 c, float a) { return vec4(c * a, a) + dst * (1.0 - a); }

vec3 Detail() { return u_color2.a > 0.0 ? u_color2.rgb : u_color.rgb * 0.62; }

// Outer silhouette of a shape, for its drop shadow.
float Silhouette(vec2 p) {
    vec2 h = u_size * 0.5;
    float m = min(h.x, h.y);
    if (u_shape == 1 || u_shape == 7) return Box(p, h, min(u_radius, m));
    if (u_shape == 2 || u_shape == 3 || u_shape == 5 || u_shape == 15) return length(p) - m;
    if (u_shape == 14) return (length(p / h) - 1.0) * m;
    return Box(p, h, 0.0);
}

vec4 Paint(vec2 p) {
    vec2 h = u_size * 0.5;
    float m = min(h.x, h.y);
    vec3 c = u_color.rgb;
    vec4 o = vec4(0.0);
    if (u_shape == 0) {
        o = Over(o, c, Cover(Box(p, h, 0.0)));
    } else if (u_shape == 1) {
        float r = min(u_radius, m);
        float lip = min(u_bevel, h.y);
        float shade = mix(0.94, 1.05, clamp(p.y / u_size.y + 0.5, 0.0, 1.0));
        if (lip > 0.0) {
            o = Over(o, c * 0.7, Cover(Box(p, h, r)));
            vec2 fc = vec2(0.0, lip * 0.5);
            o = Over(o, c * shade, Cover(Box(p - fc, h - vec2(0.0, lip * 0.5), r)));
            // a soft gloss along the top of the face
            float gloss = Cover(Box(p - vec2(0.0, h.y - r * 0.55), vec2(h.x - r * 0.9, r * 0.18), r * 0.18));
            o = Over(o, vec3(1.0), gloss * 0.18);
        } else {
            o = Over(o, c * shade, Cover(Box(p, h, r)));
        }
    } else if (u_shape == 2) {
        o = Over(o, c, Cover(length(p) - m));
    } else if (u_shape == 14) {
        o = Over(o, c, Cover((length(p / h) - 1.0) * m));
    } else if (u_shape == 3) {
        o = Over(o, c, Cover(abs(length(p) - m * (1.0 - u_thickness * 0.5)) - m * u_thickness * 0.5));
    } else if (u_shape == 4) {
        float head = Tri(p, vec2(0.0, h.y), vec2(-h.x, h.y * 0.05), vec2(h.x, h.y * 0.05));
        float shaft = Box(p - vec2(0.0, -h.y * 0.45), vec2(h.x * 0.34, h.y * 0.55), h.x * 0.1);
        o = Over(o, c, Cover(min(head, shaft) - 0.5));
    } else if (u_shape == 5) {
        o = Over(o, Detail(), Cover(length(p) - m));
        o = Over(o, c, Cover(length(p - vec2(0.0, m * 0.06)) - m * 0.9));
        o = Over(o, c * 0.86, Cover(length(p) - m * 0.66));
        float bar = Box(p, vec2(m * 0.13, m * 0.36), m * 0.12);
        o = Over(o, mix(c, vec3(1.0), 0.45), Cover(bar));
        o = Over(o, vec3(1.0), Cover(length(p - vec2(-m * 0.42, m * 0.42)) - m * 0.1) * 0.6);
    } else if (u_shape == 6) {
        vec2 bodyC = vec2(0.0, -h.y * 0.28);
        vec2 bodyH = vec2(h.x * 0.8, h.y * 0.5);
        float t = m * 0.17;
        float arc = abs(length(p - vec2(0.0, h.y * 0.22)) - h.x * 0.46) - t;
        arc = max(arc, -(p.y - h.y * 0.22));
        float legs = min(Box(p - vec2(-h.x * 0.46, h.y * 0.1), vec2(t, h.y * 0.14), 0.0),
                         Box(p - vec2(h.x * 0.46, h.y * 0.1), vec2(t, h.y * 0.14), 0.0));
        o = Over(o, Detail(), Cover(min(arc, legs)));
        o = Over(o, c, Cover(Box(p - bodyC, bodyH, m * 0.22)));
        float hole = min(length(p - bodyC - vec2(0.0, h.y * 0.08)) - m * 0.15,
                         Box(p - bodyC - vec2(0.0, -h.y * 0.12), vec2(m * 0.06, h.y * 0.16), m * 0.05));
        o = Over(o, Detail(), Cover(hole));
    } else if (u_shape == 7) {
        float t = max(2.0, m * 0.1);
        float r = min(u_radius, m * 0.5);
        float frame = abs(Box(p, h - t, r)) - t;
        float bars = 1e5;
        for (int i = -1; i <= 1; ++i)
            bars = min(bars, Box(p - vec2(float(i) * h.x * 0.5, 0.0), vec2(t * 0.75, h.y), 0.0));
        bars = max(bars, Box(p, h - t, r));
        float top = Box(p - vec2(0.0, h.y - t * 1.5), vec2(h.x, t * 1.5), t);
        o = Over(o, c, Cover(min(min(frame, bars), top)));
    } else if (u_shape == 8) {
        float head = length(p - vec2(0.0, h.y * 0.38)) - m * 0.36;
        float body = Box(p - vec2(0.0, -h.y * 0.62), vec2(h.x * 0.78, h.y * 0.52), h.x * 0.6);
        body = max(body, -(p.y + h.y));
        o = Over(o, c, Cover(min(head, body)));
    } else if (u_shape == 9) {
        o = vec4(c, 1.0) * texture(u_atlas, v_uv).r;
        return o * u_color.a;
    } else if (u_shape == 15) {
        float face = length(p) - m;
        o = Over(o, Detail(), Cover(face));
        o = Over(o, mix(c, vec3(1.0), 0.82), Cover(face + m * 0.16));
        float hands = min(Segment(p, vec2(0.0), vec2(0.0, m * 0.58), m * 0.07),
                          Segment(p, vec2(0.0), vec2(m * 0.4, 0.0), m * 0.07));
        o = Over(o, Detail(), Cover(min(hands, length(p) - m * 0.11)));
    } else if (u_shape == 11) {
        o = Over(o, c, Cover(Star(p, m, 0.45) - m * 0.06));
    } else if (u_shape == 12) {
        float roof = Tri(p, vec2(0.0, h.y), vec2(-h.x, h.y * 0.05), vec2(h.x, h.y * 0.05));
        float walls = Box(p - vec2(0.0, -h.y * 0.45), vec2(h.x * 0.66, h.y * 0.55), m * 0.06);
        float door = Box(p - vec2(0.0, -h.y * 0.62), vec2(h.x * 0.18, h.y * 0.38), m * 0.05);
        o = Over(o, c, Cover(max(min(roof - 0.5, walls), -door)));
    } else if (u_shape == 13) {
        float ringR = m * 0.62, t = m * 0.15;
        float ring = abs(length(p) - ringR) - t;
        // open in the upper-left quarter; the arrow head at the top end points on round
        ring = max(ring, -Box(p - vec2(-ringR * 0.5, ringR * 0.75), vec2(ringR * 0.5, ringR * 0.6), 0.0));
        float head = Tri(p, vec2(-t * 2.2, ringR), vec2(t * 0.4, ringR + t * 2.3),
                         vec2(t * 0.4, ringR - t * 2.3));
        o = Over(o, c, Cover(min(ring, head - 0.5)));
    }
    return o * u_color.a;
}

void main() {
    vec2 p = (v_uv - 0.5) * u_size;
    vec4 body = Paint(p);
    if (u_fillMethod != 0) {
        float t;
        if (u_fillMethod == 1) t = v_uv.x;
        else if (u_fillMethod == 2) t = v_uv.y;
        else t = fract((atan(p.x, p.y) - u_fillStart) * u_fillDirection / 6.28318530718 + 2.0);
        if (u_fillMethod != 3 && u_fillInvert == 1) t = 1.0 - t;
        body *= u_fill >= 1.0 ? 1.0 : step(t, u_fill - 1e-4);
    }
    if (u_shadow > 0.0 && u_shape != 9) {
        float d = Silhouette(p - u_shadowOffset);
        float a = (1.0 - smoothstep(-u_shadowBlur, u_shadowBlur, d)) * u_shadow * u_color.a;
        body = body + vec4(0.0, 0.0, 0.0, a) * (1.0 - body.a);
    }
    fragColor = body;
}
)";

}  // namespace Engine::Desktop::Shaders
