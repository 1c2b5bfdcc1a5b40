#pragma once
// The 3D pass: every active renderer of the loaded scenes through the main camera, with
// blob shadows under characters, translucent floor overlays and particles.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"
#include "window/CharacterModel.h"
#include "window/GlProgram.h"
#include "window/GpuMesh.h"
#include "window/MeshCache.h"

namespace Engine {
class Renderer;
class ParticleSystem;
}  // namespace Engine

namespace Engine::Desktop {

struct SceneLight {
    Vec3 towardsLight = Vec3{0.3f, 1.0f, -0.45f}.Normalized();
    Vec3 color{0.5f, 0.48f, 0.45f};
    Vec3 skyAmbient{0.5f, 0.52f, 0.6f};
    Vec3 groundAmbient{0.32f, 0.3f, 0.36f};
};

class SceneRenderer {
  public:
    explicit SceneRenderer(bool gles);
    // Into the bound framebuffer; clears it with the camera's background colour.
    void Draw(int width, int height);
    // Draw calls issued in the last Draw (tests and benchmarks).
    int LastDrawCalls() const { return drawCalls_; }
    const MeshCache& Meshes() const { return meshes_; }

  private:
    enum class ItemKind { Mesh, Character };
    struct Item {
        ItemKind kind;
        const GpuMesh* mesh = nullptr;  // ItemKind::Mesh
        bool derivedNormals = false;
        int pose = -1;  // ItemKind::Character: index into poses_
        const Material* material = nullptr;
        bool firstMaterial = true;
        Matrix4x4 model;
        int queue = 2000;
        float depth = 0;  // distance from the camera, for back-to-front sorting
        bool transparent = false;
        int stencil = 1;  // marks the renderer's pixels for its outline
        int order = 0;    // position in the scene walk
    };
    struct Shadow {
        Vec3 centre;
        float radius;
    };
    struct Uniforms {
        GLint model, viewProj, normalMatrix, inflate, color, color2, mode, pattern, flatNormals,
            lightDir, lightColor, skyAmbient, groundAmbient, cameraPos, rim, specular, grey;
    };

    void Collect(uint32_t cullingMask, Vec3 cameraPos);
    void AddMeshItems(const Renderer& r, const Mesh& mesh, const Matrix4x4& model, Vec3 cameraPos);
    void AddCharacter(const Renderer& r, ModelKind kind, Vec3 cameraPos);
    void AddMaterialItems(const Renderer& r, Item item);
    void DrawItem(const Item& item);
    void DrawCharacter(const Item& item, const Material& m, bool outline);
    void SetMaterialState(const Material& m, bool transparent);
    void DrawShadows();
    void DrawParticles(Vec3 camRight, Vec3 camUp);
    void SetModel(const Matrix4x4& model);
    int NextStencil();

    GlProgram program_;
    Uniforms u_{};
    SceneLight light_;
    MeshCache meshes_;
    GpuMesh sphere_, quadXZ_, particles_;
    std::vector<Renderer*> renderers_;
    std::vector<ParticleSystem*> systems_;
    std::vector<Item> items_;
    std::vector<Shadow> shadows_;
    std::vector<CharacterPose> poses_;
    std::vector<GpuVertex> particleVertices_;
    std::vector<uint32_t> particleIndices_;
    size_t posesUsed_ = 0;
    int stencilCounter_ = 0;
    int drawCalls_ = 0;
};

}  // namespace Engine::Desktop
