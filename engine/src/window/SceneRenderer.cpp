/*
 * Draws the active renderers and particle systems through the main camera with a single shader
 * program. Collect turns the renderers into a sorted list with one item per material, and Draw
 * walks it in passes: opaque items, blob shadows, translucent items, then particles. Mesh geometry
 * comes from the MeshCache, while characters are posed anew each frame and drawn as scaled copies
 * of one sphere. The passes share GL state and the stencil buffer, so their order matters. The
 * caller binds the framebuffer and sets the viewport beforehand.
 */
#include "window/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/Time.h"
#include "window/Procedural.h"
#include "window/Shaders.h"

namespace Engine::Desktop {
namespace {

const Color kEyeWhite{0.98f, 0.98f, 0.97f};
const Color kPupil{0.1f, 0.1f, 0.14f};
const Color kCheek{1.0f, 0.56f, 0.62f};
constexpr float kShadowAlpha = 0.34f;

// Inverse transpose of the upper 3 × 3, column-major, for normals under non-uniform scale.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    const float a = m.m[0][0], b = m.m[1][0], c = m.m[2][0];
    const float d = m.m[0][1], e = m.m[1][1], f = m.m[2][1];
    const float g = m.m[0][2], h = m.m[1][2], i = m.m[2][2];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    // A model scaled to zero along an axis has no inverse; the result is then all zeros instead of
    // infinities.
    const float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // Cofactor matrix / det is the inverse transpose; store it column-major.
    out[0] = A * k;
    out[1] = B * k;
    out[2] = C * k;
    out[3] = -(b * i - c * h) * k;
    out[4] = (a * i - c * g) * k;
    out[5] = -(a * h - b * g) * k;
    out[6] = (b * f - c * e) * k;
    out[7] = -(a * f - c * d) * k;
    out[8] = (a * e - b * d) * k;
}

int PatternOf(TextureKind t) {
    switch (t) {
        case TextureKind::FadeAlongV:
            return Shaders::FadeAlongV;
        case TextureKind::RadialFade:
            return Shaders::RadialFade;
        case TextureKind::Checker:
            return Shaders::Checker;
        default:
            return Shaders::PatternNone;
    }
}

// The radar floor is blended even when its material is not marked transparent.
bool IsTransparent(const Material& m) {
    return m.transparent || m.shader == ShaderKind::RadarFloor;
}

Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Animator* FindAnimator(const GameObject& go) {
    // The object's own animator wins, then that of the nearest ancestor.
    if (auto* a = go.GetComponent<Animator>()) return a;
    for (Transform* p = go.GetTransform().Parent(); p; p = p->Parent())
        if (auto* a = p->GetGameObject().GetComponent<Animator>()) return a;
    return nullptr;
}

}  // namespace

SceneRenderer::SceneRenderer(bool gles)
    : program_("scene", gles, Shaders::kSceneVertex, Shaders::kSceneFragment) {
    const GLuint id = program_.Id();
    // A name the linked program does not use gives -1, which glUniform calls ignore.
    auto loc = [&](const char* n) { return glGetUniformLocation(id, n); };
    // Filled by position, so this list must keep the order of the members of u_.
    u_ = {loc("u_model"),         loc("u_viewProj"),  loc("u_normalMatrix"), loc("u_inflate"),
          loc("u_color"),         loc("u_color2"),    loc("u_mode"),         loc("u_pattern"),
          loc("u_flatNormals"),   loc("u_lightDir"),  loc("u_lightColor"),   loc("u_skyAmbient"),
          loc("u_groundAmbient"), loc("u_cameraPos"), loc("u_rim"),          loc("u_specular"),
          loc("u_grey")};
    // Every body part is drawn with this one mesh, so its detail sets the cost of a character: 315
    // vertices and 560 triangles per part.
    const MeshData sphere = MakeSphere(20, 14);
    sphere_.Upload(sphere.vertices, sphere.indices);
    const MeshData quad = MakeQuadXZ();
    quadXZ_.Upload(quad.vertices, quad.indices);
}

int SceneRenderer::NextStencil() {
    // Cycles through 1 to 255, because 0 is the cleared value and the buffer has 8 bits. The 256th
    // renderer of a frame gets 1 again.
    return stencilCounter_++ % 255 + 1;
}

void SceneRenderer::SetModel(const Matrix4x4& model) {
    // Both matrices are sent together so that they describe the same model. The program must be in
    // use.
    SetUniform(u_.model, model);
    float n[9];
    NormalMatrix(model, n);
    glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, n);
}

void SceneRenderer::AddMeshItems(const Renderer& r, const Mesh& mesh, const Matrix4x4& model,
                                 Vec3 cameraPos) {
    if (!mesh.IsDrawable() || mesh.VertexCount() == 0 || mesh.Triangles().empty()) return;
    // The item keeps a pointer into this entry. Later inserts do not move it, and Draw calls the
    // cache's BeginFrame, which may erase entries, before the list is filled.
    const MeshCache::Entry& entry = meshes_.Get(mesh);
    Item item{};
    item.kind = ItemKind::Mesh;
    item.mesh = &entry.gpu;
    item.derivedNormals = entry.derivedNormals;
    item.model = model;
    // Sorted by the centre of the bounds, since a mesh's origin can lie far from what is seen.
    item.depth = Vec3::Distance(cameraPos, r.WorldBounds().center);
    AddMaterialItems(r, item);
}

void SceneRenderer::AddMaterialItems(const Renderer& r, Item item) {
    // One stencil id for all of a renderer's materials: an outline pass masks its body.
    item.stencil = NextStencil();
    item.firstMaterial = true;
    for (const auto& m : r.Materials()) {
        // An empty slot is skipped without using up firstMaterial, so the flag goes to the first
        // material present.
        if (!m) continue;
        item.material = m.get();
        item.queue = m->RenderQueue();
        item.transparent = IsTransparent(*m);
        items_.push_back(item);
        item.firstMaterial = false;
    }
}

void SceneRenderer::AddCharacter(const Renderer& r, ModelKind kind, Vec3 cameraPos) {
    PoseInput pose;
    pose.clock = Time::time();
    // Depends only on the renderer's index, so it is the same each frame: index 100 gives 3 *
    // 0.618 = 1.854.
    pose.phase = float(r.Id().index % 97) * 0.618f;
    // Without an animator or layers, the pose kind keeps its default.
    if (const Animator* a = FindAnimator(r.GetGameObject()); a && a->layerCount() > 0) {
        const AnimatorPose p = a->Pose();
        pose.kind = PoseOfState(p.stateHash);
        if (pose.kind == PoseKind::Died) {
            const AnimatorStateInfo info = a->GetCurrentStateInfo(0);
            // Turns the normalised time into seconds: 0.5 of a 2 second state is 1. A state
            // without length counts as 10 seconds old.
            pose.secondsInState = info.length > 0 ? info.normalizedTime * info.length : 10.0f;
        }
    }
    // Poses stay allocated between frames and are refilled; the pool grows only when a frame needs
    // more than any before it. Items hold an index, which growth cannot invalidate.
    if (posesUsed_ == poses_.size()) poses_.emplace_back();
    const int index = int(posesUsed_++);
    CharacterPose& cp = poses_[index];
    const Bounds bounds = r.LocalBounds();
    BuildCharacter(kind, pose, bounds.Size(), cp);

    const Transform& t = r.GetTransform();
    const Matrix4x4& model = t.LocalToWorld();
    const Vec3 scale = t.LossyScale();
    const Vec3 base = t.Position();
    // Raised by 0.02 to clear the floor. The radius follows the wider horizontal side: a size of 1
    // × 0.6 at scale 2 gives 0.85 * 2 = 1.7, times the pose's shadowScale.
    shadows_.push_back(
        {{base.x, base.y + 0.02f, base.z},
         0.85f * std::max(bounds.Size().x * scale.x, bounds.Size().z * scale.z) * cp.shadowScale});
    Item item{};
    item.kind = ItemKind::Character;
    item.pose = index;
    item.model = model;
    item.depth = Vec3::Distance(cameraPos, base);
    AddMaterialItems(r, item);
}

void SceneRenderer::Collect(uint32_t cullingMask, Vec3 cameraPos) {
    // Clearing keeps the capacity, so a steady scene allocates little here.
    items_.clear();
    shadows_.clear();
    posesUsed_ = 0;
    stencilCounter_ = 0;
    Renderer::CollectActive(renderers_);
    for (Renderer* r : renderers_) {
        const int layer = r->GetGameObject().Layer();
        // The mask has bits for layers 0 to 31 only; a layer outside that range is drawn
        // regardless, which also avoids an invalid shift.
        if (layer >= 0 && layer < 32 && !(cullingMask & (1u << layer))) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            if (auto mesh = mr->DrawnMesh())
                AddMeshItems(*r, *mesh, r->GetTransform().LocalToWorld(), cameraPos);
        } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            // A model kind takes precedence over the shared mesh, which is used only when there is
            // none.
            if (sr->Model() != ModelKind::None)
                AddCharacter(*r, sr->Model(), cameraPos);
            else if (sr->SharedMesh())
                AddMeshItems(*r, *sr->SharedMesh(), r->GetTransform().LocalToWorld(), cameraPos);
        }
    }
    // Opaque by queue; translucent by queue, then far to near; ties keep the scene order (a
    // renderer's materials in list order). std::sort with the order as the last key, since
    // stable_sort would take a buffer from the heap every frame.
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i].order = int(i);
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.queue != b.queue) return a.queue < b.queue;
        // Of two translucent items in the same queue at depths 4 and 9, the one at 9 is drawn
        // first and the nearer blends over it.
        if (a.transparent && a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
}

// Sets each switch in both directions, so nothing carries over from the item drawn before.
void SceneRenderer::SetMaterialState(const Material& m, bool transparent) {
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    if (transparent) {
        glEnable(GL_BLEND);
        // This blend takes the source colour as already multiplied by its alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent surfaces are still tested against depth, but do not hide what is drawn
        // behind them later.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    if (m.shader == ShaderKind::RadarFloor) {
        // Lies on the floor: pulled towards the camera so it never flickers into it.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

void SceneRenderer::DrawItem(const Item& item) {
    const Material& m = *item.material;
    const bool outline = m.shader == ShaderKind::Outline;
    SetMaterialState(m, item.transparent);
    glUniform1f(u_.inflate, 0);
    glUniform1f(u_.grey, 0);
    glUniform1f(u_.rim, 0);
    glUniform1f(u_.specular, 0.12f);
    glUniform1i(u_.pattern, PatternOf(m.texture));
    glUniform1i(u_.flatNormals, item.derivedNormals ? 1 : 0);
    Color color = m.color;
    // An opaque material's alpha is ignored.
    if (!item.transparent) color.a = 1;
    SetUniform(u_.color, color);
    SetUniform(u_.color2, m.secondaryColor);
    // Each renderer marks its pixels in the stencil buffer; an outline is a slightly larger
    // copy drawn only outside them, so it follows the silhouette and never crosses the body.
    glStencilFunc(outline ? GL_NOTEQUAL : GL_ALWAYS, item.stencil, 0xff);
    // A body writes its id where it passes the depth test; an outline leaves the buffer unchanged.
    // The body must therefore be drawn first, which the sort ensures within a queue when its
    // material is listed first. Pixels of a neighbour with another id do not stop the outline.
    glStencilOp(GL_KEEP, GL_KEEP, outline ? GL_KEEP : GL_REPLACE);
    if (outline) {
        // Overrides the culling chosen by SetMaterialState, so it has to come after that call.
        glDisable(GL_CULL_FACE);
        glUniform1i(u_.mode, Shaders::Unlit);
        glUniform1f(u_.inflate, m.outlineWidth);
        glUniform1i(u_.pattern, Shaders::PatternNone);
    } else if (m.shader == ShaderKind::Unlit) {
        glUniform1i(u_.mode, Shaders::Unlit);
    } else if (m.shader == ShaderKind::RadarFloor) {
        glUniform1i(u_.mode, Shaders::FloorOverlay);
    } else {
        glUniform1i(u_.mode, Shaders::Lit);
    }
    if (item.kind == ItemKind::Character) {
        // Character parts set their own matrices and may replace the colour, so the common state
        // above must be in place first.
        DrawCharacter(item, m, outline);
        return;
    }
    SetModel(item.model);
    item.mesh->Draw();
    ++drawCalls_;
}

void SceneRenderer::DrawCharacter(const Item& item, const Material& m, bool outline) {
    const CharacterPose& pose = poses_[item.pose];
    // These replace values DrawItem has just set: parts use the sphere's own normals and no
    // texture pattern.
    glUniform1f(u_.grey, pose.grey);
    glUniform1i(u_.flatNormals, 0);
    glUniform1i(u_.pattern, Shaders::PatternNone);
    if (!outline) {
        glUniform1f(u_.rim, 0.22f);
        glUniform1f(u_.specular, 0.25f);
    }
    const float alpha = item.transparent ? m.color.a : 1.0f;
    for (const BodyPart& part : pose.parts) {
        if (outline && !part.outlined) continue;
        if (!outline) {
            Color c = m.color;
            // The first material colours each part by its role. Further ones lay their plain
            // colour over the outlined parts.
            if (item.firstMaterial) {
                switch (part.color) {
                    case PartColor::Detail:
                        c = m.secondaryColor;
                        break;
                    case PartColor::Dark:
                        c = Shade(m.color, 0.62f);
                        break;
                    case PartColor::EyeWhite:
                        c = kEyeWhite;
                        break;
                    case PartColor::Pupil:
                        c = kPupil;
                        break;
                    case PartColor::Cheek:
                        c = kCheek;
                        break;
                    default:
                        break;
                }
            } else if (!part.outlined) {
                continue;  // a further material covers the silhouette only
            }
            // Fixed colours such as the eyes take the material's alpha too, so a translucent
            // character fades as a whole.
            c.a = alpha;
            SetUniform(u_.color, c);
        }
        // The part is placed within the character first, then the character in the world.
        SetModel(item.model * part.local);
        sphere_.Draw();
        ++drawCalls_;
    }
}

void SceneRenderer::DrawShadows() {
    if (shadows_.empty()) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Overlapping shadows must not block each other or the translucent items that follow.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glUniform1i(u_.mode, Shaders::BlobShadow);
    glUniform1f(u_.inflate, 0);
    SetUniform(u_.color, Color{0, 0, 0, kShadowAlpha});
    for (const Shadow& s : shadows_) {
        // The quad is 1 wide, so the scale is the diameter: radius 1.7 gives 3.4. A y scale of 1
        // keeps the matrix invertible.
        SetModel(Matrix4x4::TRS(s.centre, Quaternion::Identity(), {s.radius * 2, 1, s.radius * 2}));
        quadXZ_.Draw();
        ++drawCalls_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::DrawParticles(Vec3 right, Vec3 up) {
    ParticleSystem::CollectActive(systems_);
    if (systems_.empty()) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUniform1f(u_.inflate, 0);
    glUniform1f(u_.grey, 0);
    glUniform1i(u_.pattern, Shaders::PatternNone);
    // The corners are computed in world space below, so the model matrix is the identity.
    SetModel(Matrix4x4{});
    SetUniform(u_.color, Color::White());
    for (ParticleSystem* ps : systems_) {
        const auto particles = ps->Particles();
        if (particles.empty()) continue;
        const ParticleSettings& s = ps->settings;
        // One mesh serves all systems in turn, so each must be uploaded and drawn before the next
        // one refills these vectors.
        particleVertices_.clear();
        particleIndices_.clear();
        for (const Particle& p : particles) {
            Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            // A spark that hardly moves has no usable direction and remains a square facing the
            // camera.
            if (s.sprite == ParticleSprite::Spark && p.velocity.SqrLength() > 1e-6f) {
                // Stretched along its flight as seen on screen.
                const Vec3 along = p.velocity.Normalized();
                // Perpendicular to both the flight and the viewing axis, so the streak turns its
                // flat side to the camera. A size of 0.1 gives a streak 0.24 long and 0.05 wide.
                const Vec3 side = Vec3::Cross(along, Vec3::Cross(right, up)).Normalized();
                u = along * (p.size * 1.2f);
                r = side * (p.size * 0.25f);
            }
            const auto base = uint32_t(particleVertices_.size());
            const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                     p.position - r + u};
            const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k)
                particleVertices_.push_back({corners[k], {}, uvs[k], p.color});
            particleIndices_.insert(particleIndices_.end(),
                                    {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        particles_.Upload(particleVertices_, particleIndices_);
        // Additive particles leave the background at full strength and only brighten it.
        glBlendFunc(GL_ONE, s.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        // The soft disc also serves sparks and any sprite kind not named below.
        int mode = Shaders::SoftDisc;
        if (s.sprite == ParticleSprite::Disc) mode = Shaders::HardDisc;
        if (s.sprite == ParticleSprite::Square) mode = Shaders::Unlit;
        glUniform1i(u_.mode, mode);
        particles_.Draw();
        ++drawCalls_;
    }
}

void SceneRenderer::Draw(int width, int height) {
    drawCalls_ = 0;
    meshes_.BeginFrame();
    Camera* camera = Camera::Main();
    const Color bg = camera ? camera->BackgroundColor() : Color::Hex(0x3a4660);
    glClearColor(bg.r, bg.g, bg.b, 1);
    // glClear obeys the write masks, so depth and stencil must be writable before it.
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Without a main camera, the frame is just the background colour.
    if (!camera) return;

    const float aspect = float(width) / float(std::max(1, height));
    // Applied right to left: world to camera, then projection.
    const Matrix4x4 viewProj = camera->ProjectionMatrix(aspect) * camera->WorldToCameraMatrix();
    const Transform& ct = camera->GetTransform();
    const Vec3 cameraPos = ct.Position();
    Collect(camera->CullingMask(), cameraPos);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a second material pass over the same geometry at equal depth.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_STENCIL_TEST);
    glFrontFace(GL_CW);  // the engine's front faces wind clockwise
    program_.Use();
    SetUniform(u_.viewProj, viewProj);
    SetUniform(u_.lightDir, light_.towardsLight);
    SetUniform(u_.lightColor, light_.color);
    SetUniform(u_.skyAmbient, light_.skyAmbient);
    SetUniform(u_.groundAmbient, light_.groundAmbient);
    SetUniform(u_.cameraPos, cameraPos);

    size_t i = 0;
    // The sort put the opaque items first, so i stops at the first translucent one and the later
    // loop continues from there.
    for (; i < items_.size() && !items_[i].transparent; ++i)
        DrawItem(items_[i]);
    // Shadows must not overwrite the ids left by the bodies, which translucent outlines still
    // compare against.
    glStencilFunc(GL_ALWAYS, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Drawn after the opaque items so that shadows darken the floor, and before the translucent
    // ones so that those blend on top.
    DrawShadows();
    for (; i < items_.size(); ++i)
        DrawItem(items_[i]);
    glStencilFunc(GL_ALWAYS, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    DrawParticles(ct.Right(), ct.Up());

    // Puts the state back for whatever draws next; the depth mask matters most, as the translucent
    // passes leave it off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

}  // namespace Engine::Desktop
