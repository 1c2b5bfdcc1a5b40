#pragma once
// Position, rotation and scale of an object relative to its parent, and the hierarchy.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Transform final : public Component {
  public:
    Transform* Parent() const { return parent_; }
    // Keeps the world pose when `worldPositionStays`, as engines do by default.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return children_.at(index); }
    const std::vector<Transform*>& Children() const { return children_; }
    // Position among the siblings (the scene's roots for a root object).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& ancestor) const;
    // Child by slash-separated path of names, e.g. "Panel/Button"; null when missing.
    Transform* Find(std::string_view path) const;

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quaternion LocalRotation() const { return Spun(), localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 LocalEulerAngles() const { return LocalRotation().EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    // A transform's own turn leaves its position as it was: only a move makes it again.
    Vec3 Position() const {
        if (moved_) Place();
        const Matrix4x4& m = localToWorld_;
        return {m.m[3][0], m.m[3][1], m.m[3][2]};
    }
    void SetPosition(Vec3 p);
    // Kept until the pose turns: a read between turns (most are) is a copy.
    Quaternion Rotation() const { return rotationDirty_ ? MakeRotation() : worldRotation_; }
    void SetRotation(Quaternion q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // Scale as seen in the world, ignoring skew.
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().MultiplyPoint(world); }
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    const Matrix4x4& LocalToWorld() const {
        if (turned_ || moved_) Recompute();
        return localToWorld_;
    }
    const Matrix4x4& WorldToLocal() const;

    // Rotates about the local axes by Euler degrees (z, x, y order), as a per-frame spin.
    // The same turn again is only counted: the products are made, in order, when something
    // reads the rotation (a headless game never reads a spinning coin's).
    void Rotate(Vec3 eulerDegrees);
    void LookAt(Vec3 worldPoint);

    // Grows whenever this transform's world pose changes (its own or an ancestor's move),
    // so that colliders and renderers can sync lazily without callbacks.
    uint64_t WorldVersion() const { return Seen(), worldVersion_; }
    // Grows whenever the world rotation or scale changes, not for a move alone: what was
    // worked out from the world axes stays good while it holds.
    uint64_t BasisVersion() const { return Seen(), basisVersion_; }

    Transform() = default;
    ~Transform() override;

  private:
    friend class GameObject;
    friend struct ChangedTransforms;
    friend struct ColliderBody;
    // What a change made stale: the matrix's translation (a move; any change of a parent),
    // its axes (a turn or a scale of this transform or a parent), or both.
    static constexpr unsigned char kMoved = 1, kTurned = 2;
    void Changed(unsigned char what);
    void SetLocal(Vec3 local, bool underIdentity);  // SetLocalPosition, the parent known
    void Mark(unsigned char what);                  // Changed without the children
    void MarkBelow(unsigned char what);
    void MarkChildren(unsigned char below);
    // A second mark of the same kind, before anything has looked (no version read, no stale
    // flag made again, no take from the changed list), changes nothing anyone can tell: a
    // walk down passes over what is still fresh from the last one. Fresh bits are the kinds
    // of mark (kMoved, kTurned) a transform holds; dropping them is always safe.
    void Seen() const {
        if (fresh_) Unfresh();
    }
    void Unfresh() const;  // drops this one's fresh bits and its ancestors' childrenFresh_
    void ChildrenChanged();
    // Applies the counted turns; while any are counted the axes and rotation stand stale.
    void Spun() const {
        if (spins_) Spin();
    }
    void Spin() const;
    void Recompute() const;
    void Place() const;                         // the translation alone
    Quaternion MakeRotation() const;            // the world rotation made again
    void Carry(const Matrix4x4& parent) const;  // under a local part that only moves
    // The world axes are this transform's own rotation and scale (nothing above turns or
    // scales it), so they stand square.
    bool OwnAxes() const { return LocalToWorld(), ownAxes_; }
    void AddChild(Transform& child);
    void DetachFromParent();
    static constexpr size_t kChildRoom = 8;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    mutable Quaternion localRotation_;
    Vec3 localScale_{1, 1, 1};
    mutable Matrix4x4 localToWorld_;
    // World rotation and inverse matrix, kept like the matrix until the pose changes.
    mutable Quaternion worldRotation_;
    mutable Matrix4x4 worldToLocal_;
    // The matrix's axes and its translation are made again apart: a move keeps the axes,
    // and a transform's own turn its translation. Side by side, so that a mark sets what a
    // turn (all four) or a move (the last two) makes stale in one store.
    mutable bool turned_ = true;
    mutable bool rotationDirty_ = true;
    mutable bool moved_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool localIdentity_ = false;  // no local rotation and unit scale
    mutable bool ownAxes_ = false;
    mutable bool identity_ = false;  // the world matrix is the identity
    mutable unsigned char fresh_ = 0;
    mutable unsigned char childrenFresh_ = 0;  // what every transform below holds fresh
    mutable uint32_t spins_ = 0;               // turns by spin_ counted, not yet applied
    Quaternion spin_;                          // the turn of spinDegrees_
    Vec3 spinDegrees_{NAN, NAN, NAN};          // the angles of the last Rotate (none yet)
    uint64_t worldVersion_ = 1;
    uint64_t basisVersion_ = 1;
    // Systems keeping a copy of this world pose learn of changes from a list, not a scan.
    uint16_t watchers_ = 0;
    uint32_t listedAt_ = 0;      // 1 + index in the changed list; 0 = not listed
    void* watchData_ = nullptr;  // what the watcher keeps for this transform
};

}  // namespace Engine
