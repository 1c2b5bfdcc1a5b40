#pragma once
// A character. Characters are procedural: `Model()` names the body the renderer builds, and
// the pose follows the animator state of the character (the renderer reads Animator::Pose()
// from an Animator on this object or, failing that, the nearest ancestor; state names
// "Idle", "Walk" and "Died" have their own poses, anything else draws idle).
//
// The renderer may rely on: the first material colours the body (its `color`); further
// materials draw over the same body in order (an Outline material outlines it). With
// ModelKind::None the shared mesh, if any, is drawn as a MeshRenderer would draw it.
// The body stands on the local origin, faces local +z and is LocalBounds() tall.

#include <memory>

#include "engine/Mesh.h"
#include "engine/Renderer.h"

namespace Engine {

enum class ModelKind {
    None,          // draw SharedMesh()
    HiderBody,     // small round character
    SeekerBody,    // taller character
    AltSeekerBody  // the alternative seeker model
};

class SkinnedMeshRenderer final : public Renderer {
  public:
    ModelKind Model() const { return model_; }
    void SetModel(ModelKind model) { model_ = model; }
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // Default: 0.8 wide and deep, 1.8 tall, standing on the origin.
    Bounds LocalBounds() const override { return localBounds_; }
    void SetLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }

    std::unique_ptr<Component> Clone() const override;

  private:
    ModelKind model_ = ModelKind::None;
    std::shared_ptr<Mesh> mesh_;
    Bounds localBounds_{{0, 0.9f, 0}, {0.4f, 0.9f, 0.4f}};
};

}  // namespace Engine
